// What the renderers of both OpenGL ES drivers are built on: a context of their own on the window.
#pragma once

#include "base/support/vector.h"
#include "render/gl/draw_state.h"
#include "render/gl/functions.h"
#include "render/renderer.h"

namespace kiv::render::gl {

// One framebuffer object serves all target textures of a size.
struct FramebufferEntry {
  int w;
  int h;
  GLuint name;
};

// The base of each driver's data.
struct RenderData : Functions {
  using Functions::Functions;

  // Hands each pending error to `visit`. A lost context may never run out of them.
  template <class Visit>
  void drainErrors(Visit visit) const {
    constexpr int kMaxErrors = 32;
    GLenum error = GL_NO_ERROR;
    for (int i = 0; i < kMaxErrors && (error = glGetError()) != GL_NO_ERROR; ++i) visit(error);
  }

  KIV_GLContext context = nullptr;  // Null once the window is gone.
  bool debug = false;               // Errors are reported, so activation drops those that others have left.
  bool has_blend_minmax = false;
  bool has_framebuffer_object = false;
  GLuint window_framebuffer = 0;
  Vector<FramebufferEntry> framebuffers;
  DrawState state;
};

template <class Data = RenderData>
Data& dataOf(const KIV_Renderer* renderer) {
  return static_cast<Data&>(*static_cast<RenderData*>(renderer->driver_data));
}

struct Version {
  int major;
  int minor;
};

// What sets a driver apart when a renderer is created.
struct Dialect {
  const KIV_RenderDriver* driver;
  const KIV_RenderOps* ops;
  Version version;  // Asked for, unless the application has asked for one that the driver accepts.
  bool (*accepts)(Version version);
  // Both run with the new context current. The first gives null when there is no memory, the second 0 or -1.
  RenderData* (*makeData)();
  int (*start)(KIV_Renderer* renderer);
};

// Rebuilds the window if it has to, and after a failure puts it and the GL attributes back as they were.
KIV_Renderer* createRenderer(KIV_Window* window, uint32_t flags, const Dialect& dialect);

// Makes the renderer's context current. After a failure, which sets the error text, no GL call may be made: it would
// reach another context, or a library that is gone.
[[nodiscard]] bool activateRenderer(KIV_Renderer* renderer);

// The end of DestroyRenderer: the framebuffer objects if the context is `active`, the context, and both records.
template <class Data>
void destroyRenderer(KIV_Renderer* renderer, bool active) {
  Data& data = dataOf<Data>(renderer);
  if (active) {
    for (const FramebufferEntry& entry : data.framebuffers) data.glDeleteFramebuffers(1, &entry.name);
  }
  KIV_GL_DeleteContext(data.context);
  destroy(&data);
  destroy(renderer);
}

// These are operations as they stand.
void windowEvent(KIV_Renderer* renderer, const KIV_WindowEvent* event);
int getOutputSize(KIV_Renderer* renderer, int* w, int* h);
int renderPresent(KIV_Renderer* renderer);
int setVSync(KIV_Renderer* renderer, int vsync);
void deleteContext(KIV_Renderer* renderer);

}  // namespace kiv::render::gl
