// The "opengles2" render driver: OpenGL ES 2 with built-in shaders.
#pragma once

#include <array>

#include "render/gl/context.h"
#include "render/opengles2/programs.h"

struct GLES2_RenderData : kiv::render::gl::RenderData {
  GLES2_RenderData() : RenderData(nullptr) {}

  // With a debug context, reports each pending GL error and is then -1. Otherwise 0, without asking GL.
  int checkErrors(const char* prefix, const char* function = __builtin_FUNCTION(), int line = __builtin_LINE()) const;

  KIV_GL_REQUIRED(glActiveTexture);
  KIV_GL_REQUIRED(glAttachShader);
  KIV_GL_REQUIRED(glBindAttribLocation);
  KIV_GL_REQUIRED(glCompileShader);
  KIV_GL_REQUIRED(glCreateProgram);
  KIV_GL_REQUIRED(glCreateShader);
  KIV_GL_REQUIRED(glDeleteProgram);
  KIV_GL_REQUIRED(glDeleteShader);
  KIV_GL_REQUIRED(glDisableVertexAttribArray);
  KIV_GL_REQUIRED(glEnableVertexAttribArray);
  KIV_GL_REQUIRED(glGetProgramiv);
  KIV_GL_REQUIRED(glGetShaderInfoLog);
  KIV_GL_REQUIRED(glGetShaderiv);
  KIV_GL_REQUIRED(glGetUniformLocation);
  KIV_GL_REQUIRED(glLinkProgram);
  KIV_GL_REQUIRED(glShaderSource);
  KIV_GL_REQUIRED(glUniform1i);
  KIV_GL_REQUIRED(glUniformMatrix4fv);
  KIV_GL_REQUIRED(glUseProgram);
  KIV_GL_REQUIRED(glVertexAttribPointer);

  GLES2_TexCoordPrecision texcoord_precision = GLES2_GetTexCoordPrecision();
  std::array<GLuint, kGles2ShaderKinds> shaders{};  // 0 while not compiled.
  GLES2_ProgramCache programs{};

  // More of the shadow of the GL state.
  bool texturing = false;  // The array of texture coordinates is enabled.
  GLES2_Matrix projection{};
};

// Binds every plane to its unit, and leaves unit 0 active.
void GLES2_BindPlanes(GLES2_RenderData& data, const KIV_Texture* texture);

// The operations, as KIV_RenderOps describes them.
int GLES2_CreateTexture(KIV_Renderer* renderer, KIV_Texture* texture);
int GLES2_UpdateTexture(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, kiv::render::Plane pixels);
int GLES2_UpdateTextureYUV(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, kiv::render::Plane y,
                           kiv::render::Plane u, kiv::render::Plane v);
int GLES2_UpdateTextureNV(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, kiv::render::Plane y,
                          kiv::render::Plane uv);
void GLES2_SetTextureScaleMode(KIV_Renderer* renderer, KIV_Texture* texture, KIV_ScaleMode mode);
int GLES2_BindTexture(KIV_Renderer* renderer, KIV_Texture* texture, float* width_scale, float* height_scale);
int GLES2_UnbindTexture(KIV_Renderer* renderer, KIV_Texture* texture);

int GLES2_QueueDrawPoints(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points);
int GLES2_QueueDrawLines(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points);
int GLES2_QueueGeometry(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                        const kiv::render::Geometry& geometry);
int GLES2_RunCommandQueue(KIV_Renderer* renderer, KIV_RenderCommand* first, void* vertices, size_t bytes);
