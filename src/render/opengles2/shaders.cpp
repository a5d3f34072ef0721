/*
 * Builds the GLSL of the driver from fixed pieces. The vertex shader is a single text; the
 * fragment kinds share one body, whose conditional blocks are steered by macros defined in the
 * pieces before it. A table indexed by kind picks the macros for sampling and for colour
 * conversion, while the precision taken from a hint settles the qualifiers. The order of the
 * pieces matters, because the body relies on what the earlier ones define.
 */
#include "render/opengles2/shaders.h"

#include <iterator>

#include "KIV_hints.h"
#include "base/support/text.h"

using Kind = GLES2_ShaderKind;
using Precision = GLES2_TexCoordPrecision;

namespace {

constexpr const char* kVertexText = R"(
uniform mat4 u_projection;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying vec4 v_color;
varying vec2 v_texCoord;

void main() {
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
  gl_PointSize = 1.0;
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

// A variant defines either TEXEL, the colour in terms of `texel`, or CHROMA, the two samples; without both it is solid.
constexpr const char* kFragmentText = R"(
#ifndef SAMPLER
#define SAMPLER sampler2D
#endif
uniform SAMPLER u_texture;
uniform sampler2D u_texture_u;
uniform sampler2D u_texture_v;
uniform bool u_exchange;
varying mediump vec4 v_color;
varying KIV_TEXCOORD_PRECISION vec2 v_texCoord;

void main() {
#if defined(CHROMA)
  mediump vec3 yuv = vec3(texture2D(u_texture, v_texCoord).r, CHROMA);
  yuv += vec3(LUMA_OFFSET, -0.501960814, -0.501960814);
  lowp vec3 rgb = TO_RGB * yuv;
  mediump vec4 color = vec4(rgb, 1.0);
#elif defined(TEXEL)
  mediump vec4 texel = texture2D(u_texture, v_texCoord);
  mediump vec4 color = TEXEL;
#else
  mediump vec4 color = vec4(1.0);
#endif
#if defined(CHROMA) || defined(EXTERNAL)
  if (u_exchange) color = color.bgra;
#endif
  gl_FragColor = color * v_color;
}
)";

constexpr const char* kPlanar =
    "#define CHROMA texture2D(u_texture_u, v_texCoord).r, texture2D(u_texture_v, v_texCoord).r\n";
// A luminance and alpha texel shows its first byte in r and its second in a. NV12 stores U first,
// so `.ra` yields U, V.
constexpr const char* kNv12 = "#define CHROMA texture2D(u_texture_u, v_texCoord).ra\n";
constexpr const char* kNv12Rg = "#define CHROMA texture2D(u_texture_u, v_texCoord).rg\n";
// V is stored first here; the reversed swizzle restores the U, V order that the matrices expect.
constexpr const char* kNv21 = "#define CHROMA texture2D(u_texture_u, v_texCoord).ar\n";

// The matrices are by columns: what Y, U and V each add to red, green and blue.
constexpr const char* kJpeg =
    "#define LUMA_OFFSET 0.0\n"
    "#define TO_RGB mat3(1.0, 1.0, 1.0,  0.0, -0.3441, 1.772,  1.402, -0.7141, 0.0)\n";
// Video range: with neutral chroma a luma byte of 16 becomes 0.0, and one of 235 becomes (0.9216 -
// 0.0627) * 1.1644, about 1.0.
constexpr const char* kBt601 =
    "#define LUMA_OFFSET -0.0627451017\n"
    "#define TO_RGB mat3(1.1644, 1.1644, 1.1644,  0.0, -0.3918, 2.0172,  1.596, -0.813, 0.0)\n";
constexpr const char* kBt709 =
    "#define LUMA_OFFSET -0.0627451017\n"
    "#define TO_RGB mat3(1.1644, 1.1644, 1.1644,  0.0, -0.2132, 2.1124,  1.7927, -0.5329, 0.0)\n";

struct Variant {
  const char* sampling = "";
  const char* standard = "";
};

// In the order of the kinds, from kSolid on.
constexpr Variant kVariants[] = {
    {},
    {"#define TEXEL texel\n"},
    {"#define TEXEL texel.bgra\n"},
    {"#define TEXEL vec4(texel.rgb, 1.0)\n"},
    {"#define TEXEL vec4(texel.bgr, 1.0)\n"},
    {kPlanar, kJpeg},
    {kPlanar, kBt601},
    {kPlanar, kBt709},
    {kNv12, kJpeg},
    {kNv12, kBt601},
    {kNv12Rg, kBt601},
    {kNv12, kBt709},
    {kNv12Rg, kBt709},
    {kNv21, kJpeg},
    {kNv21, kBt601},
    {kNv21, kBt709},
    {"#define TEXEL texel\n#define EXTERNAL\n#define SAMPLER samplerExternalOES\n"},
};
// Catches a missing or surplus row, but not rows in the wrong order.
static_assert(std::size(kVariants) == kGles2ShaderKinds - 1);

const char* GLES2_GetShaderPrologue(Kind kind) {
  return kind == Kind::kExternal ? "#extension GL_OES_EGL_image_external : require\n\n" : "";
}

const char* GLES2_GetShaderInclude(Precision precision) {
  switch (precision) {
    case Precision::kBestAvailable:
      // ES 2 makes highp optional in fragment shaders, and this macro exists only where it is
      // supported. They also lack a default float precision, hence the `precision` statement.
      return "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
             "#define KIV_TEXCOORD_PRECISION highp\n"
             "#else\n"
             "#define KIV_TEXCOORD_PRECISION mediump\n"
             "#endif\n"
             "precision mediump float;\n";
    case Precision::kMedium: return "#define KIV_TEXCOORD_PRECISION mediump\nprecision mediump float;\n";
    case Precision::kHigh: return "#define KIV_TEXCOORD_PRECISION highp\nprecision mediump float;\n";
    // Erases the qualifiers from the text that follows, so the fragment shader states no precision
    // at all.
    default: return "#define mediump\n#define highp\n#define lowp\n#define KIV_TEXCOORD_PRECISION\n";
  }
}

}  // namespace

// The hint must match exactly; any other text gives kBestAvailable.
Precision GLES2_GetTexCoordPrecision() {
  const std::string_view hint = kiv::viewOf(KIV_GetHint("KIV_RENDER_OPENGLES2_TEXCOORD_PRECISION"));
  if (hint == "undefined") return Precision::kUndefined;
  if (hint == "high") return Precision::kHigh;
  return hint == "medium" ? Precision::kMedium : Precision::kBestAvailable;
}

// `#extension` has to precede the `precision` statement, so the prologue comes first, and the body
// comes last. The pointers refer to string literals, so there is nothing to free.
std::array<const char*, 5> GLES2_GetShaderSource(Kind kind, Precision precision) {
  if (kind == Kind::kVertex) return {"", "", "", "", kVertexText};
  // The vertex kind has no row, hence the shift by one: kNv12Bt601 is 10 and uses row 9.
  const Variant& variant = kVariants[static_cast<size_t>(kind) - 1];
  return {GLES2_GetShaderPrologue(kind), GLES2_GetShaderInclude(precision), variant.sampling, variant.standard,
          kFragmentText};
}
