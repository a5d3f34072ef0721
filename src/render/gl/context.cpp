/*
 * Creates a renderer with an ES context of its own on a window, and makes that context current
 * again for later work. Creation uses the window as it stands if it already suits, and otherwise
 * rebuilds it first. Presenting and changing the swap interval go through activateRenderer, which
 * refuses once deleteContext has left a null handle.
 */
#include "render/gl/context.h"

#include <optional>
#include <utility>

#include "base/support/scope.h"
#include "video/window.h"

namespace kiv::render::gl {
namespace {

struct Request {
  int profile;
  Version version;
};

// All three values or nothing: createRenderer needs the full set to put the attributes back after
// a failure.
std::optional<Request> currentRequest() {
  Request request{};
  const bool known = KIV_GL_GetAttribute(KIV_GLATTRIBUTE_PROFILE_MASK, &request.profile) == 0 &&
                     KIV_GL_GetAttribute(KIV_GLATTRIBUTE_MAJOR_VERSION, &request.version.major) == 0 &&
                     KIV_GL_GetAttribute(KIV_GLATTRIBUTE_MINOR_VERSION, &request.version.minor) == 0;
  return known ? std::optional(request) : std::nullopt;
}

// The attributes are set first, so that they are in force when the window is rebuilt and when a
// context is made on it.
int rebuildWindow(KIV_Window* window, KIV_WindowFlags flags, Request request) {
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_PROFILE_MASK, request.profile);
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_MAJOR_VERSION, request.version.major);
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_MINOR_VERSION, request.version.minor);
  return KIV_RecreateWindowWithFlags(window, flags);
}

// Records the interval in force, not the one asked for, so a refused request leaves the flag off.
// Any interval but 0 counts, a negative one included.
void recordSwapInterval(KIV_RendererInfo& info) {
  info.flags &= ~KIV_RENDERER_PRESENTVSYNC;
  if (KIV_GL_GetSwapInterval() != 0) info.flags |= KIV_RENDERER_PRESENTVSYNC;
}

int start(KIV_Renderer* renderer, uint32_t flags, const Dialect& dialect) {
  RenderData& data = dataOf(renderer);
  // This comes before the first GL call, since a required pointer may still be null here.
  if (const char* name = data.missingFunction()) {
    deleteContext(renderer);  // Now the destruction calls nothing.
    return fail("The GL library has no %s", name);
  }
  data.has_blend_minmax = KIV_GL_ExtensionSupported("GL_EXT_blend_minmax");
  // One missing function of the five rules out target textures altogether.
  data.has_framebuffer_object = data.glBindFramebuffer && data.glCheckFramebufferStatus && data.glDeleteFramebuffers &&
                                data.glFramebufferTexture2D && data.glGenFramebuffers;

  KIV_RendererInfo& info = renderer->info;
  KIV_GL_SetSwapInterval(flags & KIV_RENDERER_PRESENTVSYNC ? 1 : 0);
  recordSwapInterval(info);
  info.max_texture_width = info.max_texture_height = data.integer(GL_MAX_TEXTURE_SIZE);
  if (data.has_framebuffer_object) {
    info.flags |= KIV_RENDERER_TARGETTEXTURE;
    // The window's framebuffer is not 0 on every platform, so the name bound now is kept for the
    // way back from a target texture.
    data.window_framebuffer = data.integer(GL_FRAMEBUFFER_BINDING);
  }
  return dialect.start(renderer);
}

KIV_Renderer* createOnGlWindow(KIV_Window* window, uint32_t flags, const Dialect& dialect) {
  KIV_GLContext context = KIV_GL_CreateContext(window);
  if (!context) return nullptr;
  // This covers the early returns below. Once it is dismissed, the context belongs to the
  // renderer's data and DestroyRenderer has to delete it.
  ScopeExit drop_context([&] {
    const KeepError reason;
    KIV_GL_DeleteContext(context);
  });
  if (KIV_GL_MakeCurrent(window, context) < 0) return nullptr;

  auto renderer = make<KIV_Renderer>();
  RenderData* data = renderer ? dialect.makeData() : nullptr;
  if (!data) return outOfMemory();
  drop_context.dismiss();
  data->context = context;
  renderer->driver_data = data;
  renderer->ops = *dialect.ops;
  renderer->info = dialect.driver->info;
  renderer->window = window;
  if (start(renderer.get(), flags, dialect) == 0) return renderer.release();

  const KeepError reason;
  // The driver's own DestroyRenderer takes over the half-started renderer, which is why data, ops
  // and window are filled in before start runs.
  dialect.ops->DestroyRenderer(renderer.release());
  return nullptr;
}

}  // namespace

KIV_Renderer* createRenderer(KIV_Window* window, uint32_t flags, const Dialect& dialect) {
  const std::optional<Request> before = currentRequest();
  if (!before) return nullptr;
  const KIV_WindowFlags window_flags = KIV_GetWindowFlags(window);
  // Nothing has been changed on this path, so a failure needs no restoring.
  if ((window_flags & KIV_WINDOW_OPENGL) && before->profile == KIV_GLPROFILE_ES && dialect.accepts(before->version)) {
    return createOnGlWindow(window, flags, dialect);
  }

  const KIV_WindowFlags gl_flags = (window_flags & ~(KIV_WINDOW_VULKAN | KIV_WINDOW_METAL)) | KIV_WINDOW_OPENGL;
  const video::KnownWindow known(*window);
  if (rebuildWindow(window, gl_flags, {KIV_GLPROFILE_ES, dialect.version}) == 0) {
    if (KIV_Renderer* renderer = createOnGlWindow(window, flags, dialect)) return renderer;
  }
  const KeepError reason;
  // A failed rebuild may have cost the window itself, so it is touched again only if it still
  // exists.
  if (known.isLive()) rebuildWindow(window, window_flags, *before);
  return nullptr;
}

bool activateRenderer(KIV_Renderer* renderer) {
  RenderData& data = dataOf(renderer);
  if (!data.context) {
    lostWindow();
    return false;
  }
  if (KIV_GL_GetCurrentContext() != data.context) {
    // While another context was current, the program in use is no longer certain. It is forgotten
    // before the switch, so this holds even if the switch fails.
    data.state.program = 0;
    if (KIV_GL_MakeCurrent(renderer->window, data.context) < 0) return false;
  }
  if (data.debug) data.drainErrors([](GLenum) {});
  return true;
}

// This runs on whichever thread pushes the event, which must not take the context.
void windowEvent(KIV_Renderer* renderer, const KIV_WindowEvent* event) {
  if (event->event == KIV_WINDOWEVENT_MINIMIZED) dataOf(renderer).glFinish();
}

int getOutputSize(KIV_Renderer* renderer, int* w, int* h) {
  if (!renderer->window) return lostWindow();
  KIV_GL_GetDrawableSize(renderer->window, w, h);
  return 0;
}

int renderPresent(KIV_Renderer* renderer) {
  return activateRenderer(renderer) ? KIV_SwapWindowChecked(renderer->window) : failed();
}

int setVSync(KIV_Renderer* renderer, int vsync) {
  if (!activateRenderer(renderer)) return failed();
  const int result = KIV_GL_SetSwapInterval(vsync);
  // After a failure the flag keeps describing the interval that was set before.
  if (result == 0) recordSwapInterval(renderer->info);
  return result;
}

// The GL library may go with the window. The handle of a context that outlived it could later name another.
void deleteContext(KIV_Renderer* renderer) { KIV_GL_DeleteContext(std::exchange(dataOf(renderer).context, nullptr)); }

}  // namespace kiv::render::gl
