// Commands under ES 2: their vertices, and drawing them with as few calls as possible.
#include <bit>
#include <cstddef>
#include <optional>
#include <utility>

#include "KIV_hints.h"
#include "KIV_yuv.h"
#include "render/gl/vertices.h"
#include "render/opengles2/driver.h"
#include "render/texture.h"
#include "surface/format.h"
#include "surface/yuv/planes.h"

using namespace kiv::render;
using kiv::yuv::Layout;
using kiv::yuv::layoutOf;
using Kind = KIV_RenderCommandKind;
using Draw = KIV_RenderCommand::Draw;
using Shader = GLES2_ShaderKind;

namespace {

// The colour stays four bytes, which GL turns into floats itself. A vertex thus takes 12 bytes,
// and a textured one 20.
struct SolidVertex {
  KIV_FPoint position;
  KIV_Color color;
};

struct TexturedVertex {
  SolidVertex solid;
  KIV_FPoint uv;
};

// GL takes the first byte for red. In these textures it is blue, so what goes into or out of them is exchanged.
bool storesBlueFirst(const KIV_Texture* texture) {
  // No texture counts as red first, which covers a renderer without a target.
  return texture && (texture->format == KIV_PIXELFORMAT_ARGB8888 || texture->format == KIV_PIXELFORMAT_RGB888);
}

// On the whole word: taking a colour apart at every vertex would be the dearest step of queueing a sprite.
KIV_Color exchangedIf(bool exchange, KIV_Color color) {
  constexpr uint32_t kRedAndBlue = 0x00FF00FF;
  const auto word = std::bit_cast<uint32_t>(color);
  // Swaps bytes 0 and 2 and keeps the others. The bytes 11 22 33 44 (hex) make the little-endian
  // word 0x44332211; the mask leaves 0x00330011, the rotation makes it 0x00110033, and with the
  // rest 0x44002200 the result is 0x44112233, or 33 22 11 44 in memory.
  return std::bit_cast<KIV_Color>(exchange ? (word & ~kRedAndBlue) | std::rotl(word & kRedAndBlue, 16) : word);
}

auto inColorOf(const KIV_Renderer* renderer, const KIV_RenderCommand* command) {
  // Worked out once for the whole command. It depends on the target at queueing time, so the same
  // target must be set when the queue runs.
  const KIV_Color color = exchangedIf(storesBlueFirst(renderer->target), command->draw.color);
  return [color](KIV_FPoint at) { return SolidVertex{at, color}; };
}

std::optional<Shader> yuvShaderFor(const KIV_Texture& texture) {
  // By conversion mode.
  static constexpr Shader kPlanar[] = {Shader::kYuvJpeg, Shader::kYuvBt601, Shader::kYuvBt709};
  static constexpr Shader kNv12[] = {Shader::kNv12Jpeg, Shader::kNv12Bt601, Shader::kNv12Bt709};
  // The first entry is the same as in kNv12, so the hint makes a difference only for modes 1 and
  // 2.
  static constexpr Shader kNv12Rg[] = {Shader::kNv12Jpeg, Shader::kNv12RgBt601, Shader::kNv12RgBt709};
  static constexpr Shader kNv21[] = {Shader::kNv21Jpeg, Shader::kNv21Bt601, Shader::kNv21Bt709};

  const int mode = KIV_GetYUVConversionModeForResolution(texture.w, texture.h);
  // The mode is an index into the tables. They are equally long, so checking it against one of
  // them covers all four.
  if (mode < 0 || mode >= std::ssize(kPlanar)) {
    kiv::fail("Unsupported YUV conversion mode: %d\n", mode);
    return std::nullopt;
  }
  if (layoutOf(texture.format) == Layout::kPlanar) return kPlanar[mode];
  if (texture.format == KIV_PIXELFORMAT_NV21) return kNv21[mode];
  return KIV_GetHintBoolean("KIV_RENDER_OPENGL_NV12_RG_SHADER", KIV_FALSE) ? kNv12Rg[mode] : kNv12[mode];
}

std::optional<Shader> shaderFor(const KIV_Texture* texture, bool target_is_blue_first) {
  if (!texture) return Shader::kSolid;
  // Asked before isFourCC, so that an external texture cannot be taken for a YUV one.
  if (texture->format == KIV_PIXELFORMAT_EXTERNAL_OES) return Shader::kExternal;
  if (kiv::isFourCC(texture->format)) return yuvShaderFor(*texture);
  // Only a difference in order needs an exchange. From a blue-first texture to a blue-first target
  // the bytes already fit, just as between two that are red first.
  const bool exchange = storesBlueFirst(texture) != target_is_blue_first;
  if (kiv::hasAlpha(texture->format)) return exchange ? Shader::kTextureExchanged : Shader::kTexture;
  return exchange ? Shader::kTextureExchangedOpaque : Shader::kTextureOpaque;
}

void setProjection(GLES2_RenderData& data) {
  const KIV_Rect& viewport = data.state.viewport();
  // An empty viewport would divide by zero, so the previous matrix stays.
  if (viewport.w == 0 || viewport.h == 0) return;
  const float down = data.state.drawsToWindow() ? -1 : 1;
  GLES2_Matrix& matrix = data.projection;
  // Elements 0 and 5 scale, 12 and 13 shift. In a window of 640 by 480, x = 640 becomes 2 - 1 = 1,
  // y = 0 becomes 1, the top, and y = 480 becomes -2 + 1 = -1. For a target down is 1, so y = 0
  // becomes -1 and the rows are stored from the first one on.
  matrix[0] = 2.0f / viewport.w;
  matrix[5] = down * 2.0f / viewport.h;
  matrix[12] = -1;
  matrix[13] = -down;
  matrix[15] = 1;
}

// `textured` must say which layout the vertices were queued in, as it decides both the stride and
// whether texture coordinates are read.
void pointAtVertices(GLES2_RenderData& data, const uint8_t* vertices, bool textured) {
  if (std::exchange(data.texturing, textured) != textured) {
    (textured ? data.glEnableVertexAttribArray : data.glDisableVertexAttribArray)(kGles2TexCoord);
  }
  const GLsizei stride = textured ? sizeof(TexturedVertex) : sizeof(SolidVertex);
  data.glVertexAttribPointer(kGles2Position, 2, GL_FLOAT, GL_FALSE, stride, vertices);
  // GL_TRUE has GL scale the bytes, so that 255 arrives in the shader as 1.0.
  data.glVertexAttribPointer(kGles2Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                             vertices + offsetof(SolidVertex, color));
  if (!textured) return;
  data.glVertexAttribPointer(kGles2TexCoord, 2, GL_FLOAT, GL_FALSE, stride, vertices + offsetof(TexturedVertex, uv));
}

// A line between two points is drawn as GL_LINES, so that neighbouring ones can share a call.
// Longer ones need a strip, and strips cannot be joined: GL would connect the end of one to the
// start of the next.
GLenum primitiveOf(const KIV_RenderCommand& command) {
  if (command.kind == Kind::kDrawLines) return command.draw.count > 2 ? GL_LINE_STRIP : GL_LINES;
  return command.kind == Kind::kDrawPoints ? GL_POINTS : GL_TRIANGLES;
}

// Whether one call can draw both. The vertices of neighbouring commands follow one another in the pool.
bool continues(const KIV_RenderCommand* next, const KIV_RenderCommand& command) {
  // Colours are not compared, since every vertex carries its own. A viewport or clip command in
  // between differs in kind and so ends the run.
  return next && next->kind == command.kind && next->draw.texture == command.draw.texture &&
         next->draw.blend == command.draw.blend && primitiveOf(command) != GL_LINE_STRIP &&
         primitiveOf(*next) != GL_LINE_STRIP;
}

// Draws a command with those that continue it, and returns the last of them. Without a program they are skipped.
const KIV_RenderCommand* drawRun(GLES2_RenderData& data, const KIV_RenderCommand& first, const uint8_t* pool,
                                 bool target_is_blue_first) {
  const Draw& draw = first.draw;
  size_t count = draw.count;
  const KIV_RenderCommand* last = &first;
  // Three neighbouring quads of 6 vertices each, with the same texture and blend mode, add up to
  // one call with 18.
  for (; continues(last->next, first); last = last->next) count += last->next->draw.count;

  // Comes before the program is selected, because GLES2_SelectProgram sends data.projection to the
  // program.
  if (data.state.applyView(data)) setProjection(data);
  const std::optional<Shader> shader = shaderFor(draw.texture, target_is_blue_first);
  if (!shader || GLES2_SelectProgram(data, *shader, target_is_blue_first) < 0) return last;
  data.state.applyBlendMode(data, draw.blend);
  // A draw without a texture leaves the planes bound, so a later one with the same texture need
  // not bind them again.
  if (draw.texture && draw.texture != data.state.texture) GLES2_BindPlanes(data, draw.texture);
  pointAtVertices(data, pool + draw.first, draw.texture != nullptr);
  // The vertices of the whole run start at pool + draw.first, where the attributes already point;
  // hence the 0.
  data.glDrawArrays(primitiveOf(first), 0, static_cast<GLsizei>(count));
  return last;
}

// `color_of` takes a vertex's index.
template <class ColorOf>
int queueColored(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture, const Geometry& geometry,
                 ColorOf color_of) {
  // The index is that of the vertex, not of the corner, so corners that share a vertex also share
  // its colour.
  const auto solid = [color_of](KIV_FPoint at, int index) { return SolidVertex{at, color_of(index)}; };
  if (!texture) return gl::queueTriangles(renderer, command, geometry, solid);
  const auto textured = [solid, uvs = geometry.uvs](KIV_FPoint at, int index) {
    return TexturedVertex{solid(at, index), uvs[index]};
  };
  return gl::queueTriangles(renderer, command, geometry, textured);
}

}  // namespace

int GLES2_QueueDrawPoints(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points) {
  return gl::queuePoints(renderer, command, points, inColorOf(renderer, command));
}

int GLES2_QueueDrawLines(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points) {
  return gl::queueLines(renderer, command, points, inColorOf(renderer, command));
}

int GLES2_QueueGeometry(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                        const Geometry& geometry) {
  // Vertex colours are put into the target's byte order here, before they enter the pool, so
  // drawing can use them as they are.
  const bool exchange = storesBlueFirst(renderer->target);
  // The core's own shapes give every corner one colour, which is then fetched and exchanged once.
  if (geometry.colors.stride == 0) {
    const KIV_Color color = exchangedIf(exchange, geometry.colors[0]);
    return queueColored(renderer, command, texture, geometry, [color](int /*index*/) { return color; });
  }
  return queueColored(renderer, command, texture, geometry,
                      [colors = geometry.colors, exchange](int index) { return exchangedIf(exchange, colors[index]); });
}

int GLES2_RunCommandQueue(KIV_Renderer* renderer, KIV_RenderCommand* first, void* vertices, size_t /*bytes*/) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES2_RenderData>(renderer);
  const auto* pool = static_cast<const uint8_t*>(vertices);
  // One answer serves the whole queue, as the target stays the same while it runs.
  const bool blue_first = storesBlueFirst(renderer->target);
  data.state.aimAt(*renderer);
  for (const KIV_RenderCommand* command = first; command; command = command->next) {
    switch (command->kind) {
      case Kind::kSetViewport: data.state.setViewport(command->viewport.rect); break;
      case Kind::kSetClipRect: data.state.setClip(command->clip); break;
      // A clear does not pass through a shader, so its colour has to be exchanged here.
      case Kind::kClear: data.state.clear(data, exchangedIf(blue_first, command->color.color)); break;
      case Kind::kDrawPoints:
      case Kind::kDrawLines:
      // drawRun returns the last command it has dealt with, so the loop's own step leads to the
      // first one after the run. Without the assignment, the joined commands would be drawn a
      // second time.
      case Kind::kGeometry: command = drawRun(data, *command, pool, blue_first); break;
      default: break;
    }
  }
  return data.checkErrors("generic");
}
