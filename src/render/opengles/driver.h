// The "opengles" render driver: the fixed-function pipeline of OpenGL ES 1.1.
#pragma once

#include <GLES/gl.h>

#include <optional>

#include "render/gl/context.h"

struct GLES1_RenderData : kiv::render::gl::RenderData {
  GLES1_RenderData() : RenderData("OES") {}

  void setArrayEnabled(GLenum array, bool enabled) const {
    (enabled ? glEnableClientState : glDisableClientState)(array);
  }

  void setTexturing(bool enabled) {
    setEnabled(GL_TEXTURE_2D, enabled);
    texturing = enabled;
  }

  KIV_GL_REQUIRED(glColor4f);
  KIV_GL_REQUIRED(glColorPointer);
  KIV_GL_REQUIRED(glDisableClientState);
  KIV_GL_REQUIRED(glEnableClientState);
  KIV_GL_REQUIRED(glLoadIdentity);
  KIV_GL_REQUIRED(glMatrixMode);
  KIV_GL_REQUIRED(glOrthof);
  KIV_GL_REQUIRED(glTexCoordPointer);
  KIV_GL_REQUIRED(glVertexPointer);

  // More of the shadow of the GL state.
  bool texturing = false;
  bool has_texcoord_array = false;  // Work on a texture switches texturing but leaves the array, so they can differ.
  std::optional<uint32_t> draw_colour;
};

// The operations, as KIV_RenderOps describes them.
int GLES1_CreateTexture(KIV_Renderer* renderer, KIV_Texture* texture);
int GLES1_UpdateTexture(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, kiv::render::Plane pixels);
void GLES1_SetTextureScaleMode(KIV_Renderer* renderer, KIV_Texture* texture, KIV_ScaleMode mode);
int GLES1_BindTexture(KIV_Renderer* renderer, KIV_Texture* texture, float* width_scale, float* height_scale);
int GLES1_UnbindTexture(KIV_Renderer* renderer, KIV_Texture* texture);

int GLES1_QueueDrawPoints(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points);
int GLES1_QueueDrawLines(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points);
int GLES1_QueueGeometry(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                        const kiv::render::Geometry& geometry);
int GLES1_RunCommandQueue(KIV_Renderer* renderer, KIV_RenderCommand* first, void* vertices, size_t bytes);
