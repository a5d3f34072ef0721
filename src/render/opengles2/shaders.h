// The GLSL of the ES 2 driver.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The numbers appear in error texts. Every fragment shader ends by multiplying with the vertex colour.
enum class GLES2_ShaderKind : uint8_t {
  kVertex,
  kSolid,
  kTexture,
  kTextureExchanged,  // Red with blue.
  kTextureOpaque,
  kTextureExchangedOpaque,
  kYuvJpeg,
  kYuvBt601,
  kYuvBt709,
  kNv12Jpeg,
  kNv12Bt601,
  kNv12RgBt601,  // Chroma in red and green, rather than in luminance and alpha.
  kNv12Bt709,
  kNv12RgBt709,
  kNv21Jpeg,
  kNv21Bt601,
  kNv21Bt709,
  kExternal,
};
inline constexpr size_t kGles2ShaderKinds = static_cast<size_t>(GLES2_ShaderKind::kExternal) + 1;

// Of texture coordinates in the fragment shaders.
enum class GLES2_TexCoordPrecision : uint8_t { kBestAvailable, kMedium, kHigh, kUndefined };

GLES2_TexCoordPrecision GLES2_GetTexCoordPrecision();

// The source of a shader, in pieces, some of them empty.
std::array<const char*, 5> GLES2_GetShaderSource(GLES2_ShaderKind kind, GLES2_TexCoordPrecision precision);
