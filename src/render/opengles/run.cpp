// Commands under ES 1: their vertices, and drawing them.
#include <bit>
#include <cstddef>
#include <utility>

#include "render/gl/texture.h"
#include "render/gl/vertices.h"
#include "render/opengles/driver.h"

using namespace kiv::render;
using Kind = KIV_RenderCommandKind;
using Draw = KIV_RenderCommand::Draw;

namespace {

// Points and lines have only a position.
struct SolidVertex {
  KIV_FPoint position;
  gl::FloatColor color;
};

// The solid part comes first, so position and colour have the same offsets in both layouts and
// only the stride differs.
struct TexturedVertex {
  SolidVertex solid;
  KIV_FPoint uv;
};

// Points and lines have one colour per command, which glColor4f sets, so their vertices are bare
// positions without gaps.
constexpr auto kBarePosition = [](KIV_FPoint at) { return at; };

// Makes one unit one pixel, with y running downwards. GL counts window rows from the bottom, so
// for the window bottom and top are swapped: a viewport of 640 by 480 gives glOrthof(0, 640, 480,
// 0, 0, 1) there, but glOrthof(0, 640, 0, 480, 0, 1) for a target.
void setProjection(const GLES1_RenderData& data) {
  const auto w = static_cast<float>(data.state.viewport().w);
  const auto h = static_cast<float>(data.state.viewport().h);
  const bool turned = data.state.drawsToWindow();
  data.glMatrixMode(GL_PROJECTION);
  data.glLoadIdentity();
  // glOrthof raises an error when two opposite sides are equal, so an empty viewport keeps the
  // identity.
  if (w != 0 && h != 0) data.glOrthof(0, w, turned ? h : 0, turned ? 0 : h, 0, 1);
  data.glMatrixMode(GL_MODELVIEW);
}

// Brings GL in line with a draw and touches only what differs from the shadow. The projection
// depends on the viewport and on what is drawn to, so it is rebuilt when applyView says that the
// view has changed.
void GLES1_SetDrawState(GLES1_RenderData& data, const Draw& draw) {
  if (data.state.applyView(data)) setProjection(data);
  data.state.applyBlendMode(data, draw.blend);
  const bool textured = draw.texture != nullptr;
  if (data.texturing != textured) data.setTexturing(textured);
  if (std::exchange(data.has_texcoord_array, textured) != textured) {
    data.setArrayEnabled(GL_TEXTURE_COORD_ARRAY, textured);
  }
}

void drawInOneColor(GLES1_RenderData& data, GLenum primitive, const Draw& draw, const uint8_t* pool) {
  // The four bytes are compared as one word. An empty draw_colour differs from every word, so the
  // colour is sent again after drawTriangles has reset it.
  if (const auto word = std::bit_cast<uint32_t>(draw.color); std::exchange(data.draw_colour, word) != word) {
    const auto [r, g, b, a] = gl::toFloat(draw.color);
    data.glColor4f(r, g, b, a);
  }
  GLES1_SetDrawState(data, draw);
  // draw.first is an offset in bytes. The pointer already stands at the first vertex, which is why
  // glDrawArrays starts at 0.
  data.glVertexPointer(2, GL_FLOAT, 0, pool + draw.first);
  data.glDrawArrays(primitive, 0, static_cast<GLsizei>(draw.count));
}

// The layout read here must be the one that GLES1_QueueGeometry wrote; both choose it by whether
// there is a texture.
void drawTriangles(GLES1_RenderData& data, const Draw& draw, const uint8_t* pool) {
  const uint8_t* vertices = pool + draw.first;
  const GLsizei stride = draw.texture ? sizeof(TexturedVertex) : sizeof(SolidVertex);
  GLES1_SetDrawState(data, draw);
  if (draw.texture) {
    // The bind is skipped if the shadow already names this texture. So code that binds another one
    // must record it in data.state.texture, as bind in texture.cpp does.
    if (std::exchange(data.state.texture, draw.texture) != draw.texture) {
      data.glBindTexture(GL_TEXTURE_2D, gl::dataOf(draw.texture).planes[0]);
    }
    data.glTexCoordPointer(2, GL_FLOAT, stride, vertices + offsetof(TexturedVertex, uv));
  }
  // The colour array is on for this one call. Left on, it would override the colour that
  // drawInOneColor sets with glColor4f.
  data.glEnableClientState(GL_COLOR_ARRAY);
  data.glVertexPointer(2, GL_FLOAT, stride, vertices);
  data.glColorPointer(4, GL_FLOAT, stride, vertices + offsetof(SolidVertex, color));
  data.glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.count));
  data.glDisableClientState(GL_COLOR_ARRAY);
  data.draw_colour.reset();  // Drawing from a colour array leaves the current colour undefined.
}

}  // namespace

int GLES1_QueueDrawPoints(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points) {
  return gl::queuePoints(renderer, command, points, kBarePosition);
}

int GLES1_QueueDrawLines(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FPoint> points) {
  return gl::queueLines(renderer, command, points, kBarePosition);
}

int GLES1_QueueGeometry(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                        const Geometry& geometry) {
  const auto solid = [colors = geometry.colors](KIV_FPoint at, int index) {
    return SolidVertex{at, gl::toFloat(colors[index])};
  };
  if (!texture) return gl::queueTriangles(renderer, command, geometry, solid);
  // The image covers only a part of its storage, so coordinates that run from 0 to 1 over the
  // image are shrunk to that part. With used_w at 0.78125, a u of 0.5 becomes 0.390625. The
  // scaling is fixed at queueing time.
  const KIV_FPoint used = {gl::dataOf(texture).used_w, gl::dataOf(texture).used_h};
  const auto textured = [solid, uvs = geometry.uvs, used](KIV_FPoint at, int index) {
    return TexturedVertex{solid(at, index), {uvs[index].x * used.x, uvs[index].y * used.y}};
  };
  return gl::queueTriangles(renderer, command, geometry, textured);
}

int GLES1_RunCommandQueue(KIV_Renderer* renderer, KIV_RenderCommand* first, void* vertices, size_t /*bytes*/) {
  if (!gl::activateRenderer(renderer)) return kiv::failed();
  auto& data = gl::dataOf<GLES1_RenderData>(renderer);
  const auto* pool = static_cast<const uint8_t*>(vertices);
  data.state.aimAt(*renderer);
  for (const KIV_RenderCommand* command = first; command; command = command->next) {
    // Viewport and clip are only noted in the state; they reach GL through applyView at the next
    // draw.
    switch (command->kind) {
      case Kind::kSetViewport: data.state.setViewport(command->viewport.rect); break;
      case Kind::kSetClipRect: data.state.setClip(command->clip); break;
      case Kind::kClear: data.state.clear(data, command->color.color); break;
      case Kind::kDrawPoints: drawInOneColor(data, GL_POINTS, command->draw, pool); break;
      case Kind::kDrawLines: drawInOneColor(data, GL_LINE_STRIP, command->draw, pool); break;
      case Kind::kGeometry: drawTriangles(data, command->draw, pool); break;
      default: break;
    }
  }
  return 0;
}
