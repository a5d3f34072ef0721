// Compiled shaders, and the few programs that are kept linked.
#pragma once

#include <GLES2/gl2.h>

#include <array>

#include "render/opengles2/shaders.h"

struct GLES2_RenderData;

enum GLES2_Attribute : GLuint { kGles2Position, kGles2Color, kGles2TexCoord };

using GLES2_Matrix = std::array<float, 16>;  // By columns.

struct GLES2_ProgramCacheEntry {
  GLuint program = 0;  // 0 in a free entry.
  GLES2_ShaderKind fragment_kind = GLES2_ShaderKind::kVertex;
  GLint projection_location = -1;
  GLint exchange_location = -1;
  // What the program's uniforms hold.
  GLES2_Matrix projection{};
  bool exchange = false;
};

using GLES2_ProgramCache = std::array<GLES2_ProgramCacheEntry, 8>;  // The most recently used first.

// The shader object of a kind, compiled if it is not yet; or 0 with the error text set.
GLuint GLES2_CompileShader(GLES2_RenderData& data, GLES2_ShaderKind kind);

// Puts the program with this fragment shader to use, with the current projection. `exchange` has a YUV or external
// shader exchange red and blue. 0 or -1.
int GLES2_SelectProgram(GLES2_RenderData& data, GLES2_ShaderKind kind, bool exchange);

void GLES2_DeletePrograms(GLES2_RenderData& data);
