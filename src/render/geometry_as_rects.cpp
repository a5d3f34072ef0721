// Finds the upright rectangles among triangles. User interfaces are made of little else.
#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <utility>

#include "render/drawing.h"
#include "render/renderer.h"
#include "render/texture.h"

using namespace kiv::render;
using kiv::saturate;

namespace {

using Triangle = std::array<int32_t, 3>;

// The vertices at two ends of a rectangle.
struct Diagonal {
  // These are vertex numbers, not positions, so colour and texture coordinates can be looked up by
  // them as well.
  int top_left;
  int bottom_right;

  bool has(int vertex) const { return vertex == top_left || vertex == bottom_right; }
};

bool contains(const Triangle& triangle, int vertex) { return std::ranges::find(triangle, vertex) != triangle.end(); }

// Not a full order: of 0, 1 and 1, 0 neither is above and left of the other, so a false result
// does not mean that the reverse holds.
bool isAboveLeftOrAt(KIV_FPoint a, KIV_FPoint b) { return a.x <= b.x && a.y <= b.y; }

// Makes a negative extent positive, and tells whether it was negative.
bool turnAround(int& start, int& extent) {
  // A start of 48 with an extent of -32 becomes 16 and 32, the same span read from its other end.
  if (extent >= 0) return false;
  start += extent;
  extent = -extent;
  return true;
}

// Walks the triangles in order and holds one back until the next shows whether the two form a
// rectangle. What they form goes through the public copy and fill calls; the rest is queued as
// single triangles. It keeps a reference to the geometry, which must outlive it.
class RectFinder {
 public:
  RectFinder(KIV_Renderer* renderer, KIV_Texture* texture, const Geometry& geometry)
      : renderer_(renderer), texture_(texture), geometry_(geometry) {}

  // Of triangles A, B, C and D where only A and B match, A and B become one rectangle, C is drawn
  // once D fails to match it, and D is drawn at the end. The drawing order is thus kept, which
  // blending needs. The first failure ends the walk, and what was drawn before it stays.
  int draw() {
    std::optional<Triangle> held;
    for (int corner = 0; corner < geometry_.cornerCount(); corner += 3) {
      Triangle current = {geometry_.vertexAt(corner), geometry_.vertexAt(corner + 1), geometry_.vertexAt(corner + 2)};
      if (!held) {
        held = current;
        continue;
      }
      if (!geometry_.indices) {
        // rectangleOf compares vertices by number, so repeats take the number of their twin. If
        // vertices 3 and 4 equal 0 and 2, the triangle 3 4 5 becomes 0 2 5. The new numbers stay
        // valid when this triangle is held next, as they name equal vertices.
        for (int32_t& vertex : current) vertex = KIV_MatchPreviousVertex(*held, vertex);
      }
      if (const std::optional<Diagonal> diagonal = rectangleOf(*held, current)) {
        if (drawRectangle(*diagonal) < 0) return kiv::failed();
        held.reset();
      } else {
        if (drawTriangle(*held) < 0) return kiv::failed();
        // The current triangle was not drawn, so it may still pair with the one after it.
        held = current;
      }
    }
    return held ? drawTriangle(*held) : 0;
  }

 private:
  bool sameColor(int a, int b) const {
    // Compares the four channels at once, as one 32-bit number.
    return std::bit_cast<uint32_t>(geometry_.colors[a]) == std::bit_cast<uint32_t>(geometry_.colors[b]);
  }

  // Whether `vertex` has the x and u of one vertex, the y and v of another, and their colour.
  bool isAt(int vertex, int column, int row) const {
    const auto matches = [&](const Strided<KIV_FPoint>& points) {
      return coincide(points[vertex], {points[column].x, points[row].y});
    };
    return matches(geometry_.positions) && (!texture_ || matches(geometry_.uvs)) && sameColor(vertex, column) &&
           sameColor(vertex, row);
  }

  // Without indices, triangles share a vertex by repeating it.
  int KIV_MatchPreviousVertex(const Triangle& held, int vertex) const {
    for (const int earlier : held) {
      // With the same vertex as column and row, this asks for an equal position, colour and, with
      // a texture, equal texture coordinates.
      if (isAt(vertex, earlier, earlier)) return earlier;
    }
    return vertex;
  }

  Diagonal extremesOf(const Triangle& triangle) const {
    const Strided<KIV_FPoint>& at = geometry_.positions;
    // For 0, 0 then 10, 0 then 10, 10 the ends become the first and the third. For a triangle
    // whose corners have no clear order the result depends on their sequence, which does no harm,
    // because rectangleOf checks the ends before they are used.
    Diagonal ends = {triangle[0], triangle[0]};
    for (const int vertex : {triangle[1], triangle[2]}) {
      if (!isAboveLeftOrAt(at[ends.top_left], at[vertex])) ends.top_left = vertex;
      if (!isAboveLeftOrAt(at[vertex], at[ends.bottom_right])) ends.bottom_right = vertex;
    }
    return ends;
  }

  // The two must share the falling diagonal, and have one of the other corners each.
  std::optional<Diagonal> rectangleOf(const Triangle& held, const Triangle& current) const {
    // Triangles 0 1 2 and 0 2 3 share 0 and 2. Three shared vertices would be the same triangle
    // again, and fewer leave no common edge.
    if (std::ranges::count_if(held, [&](int vertex) { return contains(current, vertex); }) != 2) return std::nullopt;
    const Diagonal ends = extremesOf(current);
    if (!contains(held, ends.top_left) || !contains(held, ends.bottom_right)) return std::nullopt;

    const auto on_diagonal = [&](int vertex) { return ends.has(vertex); };
    const auto one = std::ranges::find_if_not(current, on_diagonal);
    const auto other = std::ranges::find_if_not(held, on_diagonal);
    // A triangle that repeats a vertex, such as 0 2 2, may have no corner off the diagonal.
    if (one == current.end() || other == held.end()) return std::nullopt;
    // The top right corner takes its column from the bottom right end and its row from the top
    // left one; the bottom left corner does the reverse. Both must also match the colour of both
    // ends, so a rectangle found here has a single colour.
    const auto complete = [&](int top_right, int bottom_left) {
      return isAt(top_right, ends.bottom_right, ends.top_left) && isAt(bottom_left, ends.top_left, ends.bottom_right);
    };
    // Either triangle may hold the top right corner, so both ways are tried.
    if (complete(*one, *other) || complete(*other, *one)) return ends;
    return std::nullopt;
  }

  int drawTriangle(const Triangle& triangle) const {
    Geometry single = geometry_;
    // The vertex arrays stay the caller's; only the indices are replaced. Their size must be set
    // too, since the caller's may have been 1 or 2 bytes or absent.
    single.indices = triangle.data();
    single.index_count = static_cast<int>(triangle.size());
    single.index_size = sizeof triangle[0];
    return finishCall(renderer_, KIV_QueueGeometryCommand(renderer_, texture_, single));
  }

  int drawRectangle(Diagonal ends) const {
    const KIV_FPoint first = geometry_.positions[ends.top_left];
    const KIV_FPoint last = geometry_.positions[ends.bottom_right];
    const KIV_FRect area = {first.x, first.y, last.x - first.x, last.y - first.y};
    // Any corner would do, as rectangleOf found all four to have the same colour.
    const KIV_Color color = geometry_.colors[ends.top_left];
    const KIV_Rect source = texture_ ? texelsOf(ends) : KIV_Rect{};
    // Texture coordinates that span no whole texel in one direction leave nothing to copy, so the
    // area is filled with the vertex colour instead.
    if (source.w != 0 && source.h != 0) return copy(source, area, color);
    return area.w != 0 && area.h != 0 ? fill(area, color) : 0;
  }

  // An extent is negative where the texture is mirrored.
  KIV_Rect texelsOf(Diagonal ends) const {
    const KIV_FPoint first = geometry_.uvs[ends.top_left];
    const KIV_FPoint last = geometry_.uvs[ends.bottom_right];
    // With a width of 64, u from 0.25 to 0.75 gives x 16 and w 32. Mirrored, from 0.75 to 0.25, it
    // gives x 48 and w -32, which copy turns around.
    const int x = saturate<int>(first.x * texture_->w);
    const int y = saturate<int>(first.y * texture_->h);
    return {x, y, saturate<int>(last.x * texture_->w - x), saturate<int>(last.y * texture_->h - y)};
  }

  int copy(KIV_Rect source, const KIV_FRect& area, KIV_Color color) const {
    KIV_FlipMode flip = KIV_FLIP_NONE;
    if (turnAround(source.x, source.w)) flip |= KIV_FLIP_HORIZONTAL;
    if (turnAround(source.y, source.h)) flip |= KIV_FLIP_VERTICAL;
    // A copy takes its colour from the texture, so the vertex colour is lent to it for this call
    // and the old modulation put back, also after a failure.
    const KIV_Color modulation = std::exchange(texture_->modulation, color);
    // At angle 0 an unmirrored copy goes on to KIV_RenderCopyF; a mirrored one needs the flip.
    const int result = KIV_RenderCopyExF(renderer_, texture_, &source, &area, 0, nullptr, flip);
    texture_->modulation = modulation;
    return result;
  }

  // With a texture, its one texel is taken to be white, and the texture's blend mode holds.
  int fill(const KIV_FRect& area, KIV_Color color) const {
    // The fill call reads colour and blend mode from the renderer, so both are lent for the call
    // and restored whatever its result.
    const KIV_BlendMode mode = texture_ ? texture_->blend_mode : renderer_->draw_blend_mode;
    const KIV_Color draw_color = std::exchange(renderer_->draw_color, color);
    const KIV_BlendMode blend_mode = std::exchange(renderer_->draw_blend_mode, mode);
    const int result = KIV_RenderFillRectF(renderer_, &area);
    renderer_->draw_color = draw_color;
    renderer_->draw_blend_mode = blend_mode;
    return result;
  }

  KIV_Renderer* renderer_;
  KIV_Texture* texture_;
  const Geometry& geometry_;
};

}  // namespace

int KIV_SoftGeometryAsRects(KIV_Renderer* renderer, KIV_Texture* texture, const Geometry& geometry) {
  return RectFinder(renderer, texture, geometry).draw();
}
