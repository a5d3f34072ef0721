/*
 * Takes triangles from the application, checks them and passes them on. KIV_RenderGeometry views
 * its array of whole vertices as three strided arrays and hands them to KIV_RenderGeometryRaw,
 * which does the checking for both. The checks run from cheap to costly: pointers and counts
 * first, then each texture coordinate and index. Drivers count on these checks when they read the
 * arrays.
 */
#include "render/geometry.h"

#include "render/drawing.h"
#include "render/renderer.h"
#include "render/texture.h"

using namespace kiv::render;

namespace {

// Looks at pointers and counts, not at what the arrays hold. It must come before checkIndices,
// which reads indices by the size approved here.
int checkShape(const Geometry& geometry, bool textured) {
  if (!geometry.positions.first) return kiv::invalidParameter("xy");
  if (!geometry.colors.first) return kiv::invalidParameter("color");
  if (textured && !geometry.uvs.first) return kiv::invalidParameter("uv");
  // Without indices each three vertices form a triangle, so 6 pass and 7 do not. The index count
  // and size are then ignored.
  if (!geometry.indices) return geometry.vertex_count % 3 == 0 ? 0 : kiv::invalidParameter("num_vertices");
  if (geometry.index_count < 0 || geometry.index_count % 3 != 0) return kiv::invalidParameter("num_indices");
  const int size = geometry.index_size;
  return size == 1 || size == 2 || size == 4 ? 0 : kiv::invalidParameter("size_indices");
}

int checkTextureCoordinates(const Geometry& geometry) {
  for (int vertex = 0; vertex < geometry.vertex_count; ++vertex) {
    const auto [u, v] = geometry.uvs[vertex];
    // Asks whether the value is inside, not outside, so that NaN, which fails every comparison, is
    // refused too.
    if (u >= 0 && u <= 1 && v >= 0 && v <= 1) continue;
    return kiv::fail("Values of 'uv' out of bounds %f %f at %d/%d", u, v, vertex, geometry.vertex_count);
  }
  return 0;
}

int checkIndices(const Geometry& geometry) {
  for (int corner = 0; corner < geometry.index_count; ++corner) {
    const int vertex = geometry.vertexAt(corner);
    // With 4 vertices, 0 to 3 are valid. Four-byte indices are signed, so the lower bound matters.
    if (vertex < 0 || vertex >= geometry.vertex_count) return kiv::fail("Values of 'indices' out of bounds");
  }
  return 0;
}

}  // namespace

int KIV_RenderGeometryRaw(KIV_Renderer* renderer, KIV_Texture* texture, const float* xy, int xy_stride,
                          const KIV_Color* color, int color_stride, const float* uv, int uv_stride, int num_vertices,
                          const void* indices, int num_indices, int size_indices) {
  if (!enter(renderer)) return kiv::failed();
  if (!renderer->ops.QueueGeometry) return kiv::unsupported();
  if (texture && !validate(texture, renderer)) return kiv::failed();
  const Geometry geometry = {.positions = {xy, xy_stride},
                             .colors = {color, color_stride},
                             .uvs = {uv, uv_stride},
                             .vertex_count = num_vertices,
                             .indices = indices,
                             .index_count = num_indices,
                             .index_size = size_indices,
                             .scale = renderer->view.scale};
  if (checkShape(geometry, texture != nullptr) < 0) return kiv::failed();
  // Too few vertices, a negative count among them, succeed without drawing. A hidden window also
  // ends here, after errors of shape were reported but before the arrays are scanned.
  if (num_vertices < 3 || renderer->hidden) return 0;
  if (texture && checkTextureCoordinates(geometry) < 0) return kiv::failed();
  if (indices && checkIndices(geometry) < 0) return kiv::failed();

  KIV_Texture* drawn = texture ? texture->drawn() : nullptr;
  // No finishCall here, because the callee finishes each fill, copy and triangle itself.
  if (renderer->info.flags & KIV_RENDERER_SOFTWARE) return KIV_SoftGeometryAsRects(renderer, drawn, geometry);
  return finishCall(renderer, KIV_QueueGeometryCommand(renderer, drawn, geometry));
}

int KIV_RenderGeometry(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Vertex* vertices, int num_vertices,
                       const int* indices, int num_indices) {
  if (!enter(renderer)) return kiv::failed();
  // Must precede the member addresses below, which mean nothing for a null array.
  if (!vertices) return kiv::invalidParameter("vertices");
  constexpr int kStride = sizeof(KIV_Vertex);
  // All three views step by a whole vertex of 20 bytes, so the colour of vertex 2 lies 40 bytes
  // past the first colour.
  return KIV_RenderGeometryRaw(renderer, texture, &vertices->position.x, kStride, &vertices->color, kStride,
                               &vertices->tex_coord.x, kStride, num_vertices, indices, num_indices, sizeof(int));
}
