// The "software" render driver. Its output and all its textures are surfaces.
#include "render/driver.h"

#include <algorithm>

#include "KIV_hints.h"
#include "base/support/text.h"
#include "render/renderer.h"
#include "render/rows.h"
#include "render/software/commands.h"
#include "render/software/triangle.h"
#include "surface/format.h"

using namespace kiv::render;
using namespace kiv::render::software;

namespace {

// A window's surface is not kept here: a resize or the application can take it away at any time.
struct SoftRenderer_RenderData {
  // Borrowed: destroying the renderer does not free it. Null for a window renderer.
  KIV_Surface* own_surface = nullptr;  // Of a surface renderer.
  // Borrowed from the texture's driver_data. Null while drawing goes to the output.
  KIV_Surface* target = nullptr;       // Of the target texture.
};

SoftRenderer_RenderData& dataOf(KIV_Renderer* renderer) {
  return *static_cast<SoftRenderer_RenderData*>(renderer->driver_data);
}

// The surface may be shown by an inner, accelerated renderer, and only the hint can pass the wish for vsync on to it.
KIV_Surface* makeWindowSurface(KIV_Window* window, bool vsync) {
  const WindowRendererWork fetch(window, WindowRendererWork::kSurfaceFetch);
  if (!fetch.marked()) return nullptr;
  constexpr const char* kHint = "KIV_RENDER_VSYNC";
  // A hint that already has a value is left alone: the surface is fetched under it and `vsync` is
  // ignored.
  if (!kiv::viewOf(KIV_GetHint(kHint)).empty()) return KIV_GetWindowSurface(window);
  // Has to come before the fetch, which may create the inner renderer that reads the hint. It is
  // written again afterwards, so that this choice applies to one fetch only.
  KIV_SetHint(kHint, vsync ? "1" : "0");
  KIV_Surface* surface = KIV_GetWindowSurface(window);
  KIV_SetHint(kHint, "");
  return surface;
}

// A target texture comes first, then the renderer's own surface, then the window's. The window is
// asked on every call, and its surface is made again if it has gone. Null means failure.
KIV_Surface* SoftRenderer_GetTargetSurface(KIV_Renderer* renderer) {
  const SoftRenderer_RenderData& data = dataOf(renderer);
  if (data.target) return data.target;
  if (data.own_surface) return data.own_surface;
  if (!renderer->window) return lostWindow();
  if (KIV_HasWindowSurface(renderer->window)) return KIV_GetWindowSurface(renderer->window);
  // Vsync that the renderer simulates itself is not asked of the window surface as well.
  return makeWindowSurface(renderer->window, renderer->vsync.wanted && !renderer->vsync.simulated);
}

// Reports the output even while a texture is the target, unlike SoftRenderer_GetTargetSurface.
int SoftRenderer_GetOutputSize(KIV_Renderer* renderer, int* w, int* h) {
  if (const KIV_Surface* surface = dataOf(renderer).own_surface) {
    *w = surface->w;
    *h = surface->h;
    return 0;
  }
  if (!renderer->window) return lostWindow();
  KIV_GetWindowSizeInPixels(renderer->window, w, h);
  return 0;
}

int SoftRenderer_CreateTexture(KIV_Renderer* /*renderer*/, KIV_Texture* texture) {
  // Ownership passes to driver_data, and SoftRenderer_DestroyTexture frees the surface.
  KIV_Surface* surface = kiv::makeSurface(texture->w, texture->h, texture->format).release();
  if (!surface) return kiv::failed();
  // Run-length encoding is kept to static textures because SoftRenderer_LockTexture hands out the
  // pixels directly, with no PixelAccess. SoftRenderer_PrepareTextureCopy turns it off again once
  // a copy is modulated or uses a mode other than NONE or BLEND.
  if (texture->access == KIV_TEXTUREACCESS_STATIC && !kiv::hasAlpha(texture->format)) KIV_SetSurfaceRLE(surface, 1);
  texture->driver_data = surface;
  return 0;
}

// Converts items straight into the vertex pool. The record type is whatever `convert` returns, and
// it must match what the command's reader in runCommands expects, since the pool itself is
// untyped. The decltype is not evaluated, so an empty span is not read.
template <class Item, class Convert>
int queueRecords(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const Item> items, Convert convert) {
  auto* records = reserveVertices<decltype(convert(items[0]))>(renderer->queue, command, items.size());
  if (!records) return kiv::failed();
  std::ranges::transform(items, records, convert);
  return 0;
}

// The span points at the caller's record, which is enough because it is copied into the pool
// before this returns.
template <class Record>
int queueRecord(KIV_Renderer* renderer, KIV_RenderCommand* command, const Record& record) {
  return queueRecords(renderer, command, std::span(&record, 1), [](const Record& same) { return same; });
}

// Serves both points and lines: a line command keeps its corners, and they are joined up only when
// it runs.
int SoftRenderer_QueueDrawPoints(KIV_Renderer* renderer, KIV_RenderCommand* command,
                                 std::span<const KIV_FPoint> points) {
  return queueRecords(renderer, command, points, [](KIV_FPoint point) { return truncated(point); });
}

int SoftRenderer_QueueFillRects(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FRect> rects) {
  // Points and lines arrive as rectangles, and must not vanish at a scale below 1.
  return queueRecords(renderer, command, rects, [](const KIV_FRect& exact) {
    // A height of 0.5 truncates to 0 and is then raised to 1.
    const KIV_Rect rect = truncated(exact);
    return KIV_Rect{rect.x, rect.y, std::max(rect.w, 1), std::max(rect.h, 1)};
  });
}

// Truncating here also decides whether the copy is scaled: a destination 32.7 wide becomes 32, and
// with a source of 32 by the same height, copy() takes its plain blit.
int SoftRenderer_QueueCopy(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* /*texture*/,
                           const KIV_Rect& source, const KIV_FRect& destination) {
  return queueRecord(renderer, command, CopyRecord{source, truncated(destination)});
}

// The scale travels with the record instead of being applied here, because copyRotated turns the
// image at its unscaled size and stretches the result.
int SoftRenderer_QueueCopyEx(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* /*texture*/,
                             const RotatedCopy& copy) {
  return queueRecord(
      renderer, command,
      RotatedCopyRecord{copy.source, truncated(copy.destination), copy.angle, copy.center, copy.flip, copy.scale});
}

// Resolves indices, scale and texture size now, so that the rasteriser gets self-contained
// triangles. Three consecutive corners make one triangle.
int SoftRenderer_QueueGeometry(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                               const Geometry& geometry) {
  auto* triangles = reserveVertices<RasterTriangle>(renderer->queue, command, geometry.cornerCount() / 3);
  if (!triangles) return kiv::failed();
  // Positions are cut to whole pixels before they become fixed-point, and texture coordinates to
  // whole texels: a u of 0.5 on a texture 64 wide gives 32.
  const auto times = [](KIV_FPoint point, float x, float y) { return truncated(KIV_FPoint{point.x * x, point.y * y}); };
  for (int corner = 0; corner < geometry.cornerCount(); ++corner) {
    const int vertex = geometry.vertexAt(corner);
    // Corner 7, for instance, is corner 1 of triangle 2.
    triangles[corner / 3][corner % 3] = {
        KIV_TrianglePointToFixed(times(geometry.positions[vertex], geometry.scale.x, geometry.scale.y)),
        geometry.colors[vertex], texture ? times(geometry.uvs[vertex], texture->w, texture->h) : KIV_Point{}};
  }
  return 0;
}

// The target is looked up when the queue runs, and the whole run draws into it. Commands that are
// skipped do not make the run fail.
int SoftRenderer_RunCommands(KIV_Renderer* renderer, KIV_RenderCommand* first, void* vertices, size_t /*bytes*/) {
  KIV_Surface* target = SoftRenderer_GetTargetSurface(renderer);
  if (!target) return kiv::failed();
  runCommands(*target, first, vertices);
  return 0;
}

int SoftRenderer_UpdateTexture(KIV_Renderer* /*renderer*/, KIV_Texture* texture, const KIV_Rect& rect, Plane pixels) {
  KIV_Surface& surface = *surfaceOf(*texture);
  // Must stay alive until the rows are copied: the surface may be run-length encoded, and its
  // pixels can be addressed only while it is accessed.
  const kiv::PixelAccess access(surface);
  if (!access) return kiv::failed();
  const size_t row_bytes = static_cast<size_t>(rect.w) * surface.format->bytes_per_pixel;
  copyRows(pixels, kiv::pixelAt(surface, rect.x, rect.y), surface.pitch, row_bytes, rect.h);
  return 0;
}

// Gives a pointer into the texture's own surface, so writes land at once and unlocking has nothing
// to upload. The pitch is that of the whole surface, not of `rect`.
int SoftRenderer_LockTexture(KIV_Renderer* /*renderer*/, KIV_Texture* texture, const KIV_Rect& rect, void** pixels,
                             int* pitch) {
  const KIV_Surface& surface = *surfaceOf(*texture);
  *pixels = kiv::pixelAt(surface, rect.x, rect.y);
  *pitch = surface.pitch;
  return 0;
}

// Only the pointer is kept, so the target has to be changed before its texture is destroyed.
int SoftRenderer_SetRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture) {
  dataOf(renderer).target = texture ? surfaceOf(*texture) : nullptr;
  return 0;
}

// Reads from the target texture if one is set, otherwise from the output, and converts to the
// caller's format.
int SoftRenderer_RenderReadPixels(KIV_Renderer* renderer, const KIV_Rect& rect, uint32_t format, void* pixels,
                                  int pitch) {
  KIV_Surface* surface = SoftRenderer_GetTargetSurface(renderer);
  if (!surface) return kiv::failed();
  // Comes before pixelAt, which is given the rectangle's corner as it is.
  if (!liesWithin(rect, surface->w, surface->h)) return kiv::fail("Tried to read outside of surface bounds");
  // Below 8 bits several pixels share a byte, so a pixel has no address of its own.
  if (surface->format->bits_per_pixel < 8) return kiv::unsupported();
  const kiv::PixelAccess access(*surface);
  if (!access) return kiv::failed();
  return KIV_ConvertPixels(rect.w, rect.h, surface->format->format, kiv::pixelAt(*surface, rect.x, rect.y),
                           surface->pitch, format, pixels, pitch);
}

int SoftRenderer_RenderPresent(KIV_Renderer* renderer) {
  // Drawing has already landed in the caller's surface, and there is no window to update.
  if (dataOf(renderer).own_surface) return kiv::failed();
  return renderer->window ? KIV_UpdateWindowSurface(renderer->window) : lostWindow();
}

void SoftRenderer_DestroyTexture(KIV_Renderer* /*renderer*/, KIV_Texture* texture) {
  KIV_FreeSurface(surfaceOf(*texture));
}

// The data goes first, since it is reached through the renderer. A surface renderer's surface
// stays with the caller.
void SoftRenderer_DestroyRenderer(KIV_Renderer* renderer) {
  if (renderer->window) KIV_DestroyWindowSurface(renderer->window);
  kiv::destroy(&dataOf(renderer));
  kiv::destroy(renderer);
}

// Viewport and colour need no work when queued. The scale mode needs none when set, because copies
// read it from the texture as they run.
constexpr KIV_RenderOps kOps = {
    .GetOutputSize = SoftRenderer_GetOutputSize,
    .CreateTexture = SoftRenderer_CreateTexture,
    .QueueSetViewport = queueNoOp,
    .QueueSetDrawColor = queueNoOp,
    .QueueDrawPoints = SoftRenderer_QueueDrawPoints,
    .QueueDrawLines = SoftRenderer_QueueDrawPoints,
    .QueueFillRects = SoftRenderer_QueueFillRects,
    .QueueCopy = SoftRenderer_QueueCopy,
    .QueueCopyEx = SoftRenderer_QueueCopyEx,
    .QueueGeometry = SoftRenderer_QueueGeometry,
    .RunCommandQueue = SoftRenderer_RunCommands,
    .UpdateTexture = SoftRenderer_UpdateTexture,
    .LockTexture = SoftRenderer_LockTexture,
    .UnlockTexture = [](KIV_Renderer*, KIV_Texture*) {},
    .SetTextureScaleMode = [](KIV_Renderer*, KIV_Texture*, KIV_ScaleMode) {},
    .SetRenderTarget = SoftRenderer_SetRenderTarget,
    .RenderReadPixels = SoftRenderer_RenderReadPixels,
    .RenderPresent = SoftRenderer_RenderPresent,
    .DestroyTexture = SoftRenderer_DestroyTexture,
    .DestroyRenderer = SoftRenderer_DestroyRenderer,
};

KIV_Renderer* makeRenderer(KIV_Window* window, KIV_Surface* surface) {
  auto renderer = kiv::make<KIV_Renderer>();
  // Fills own_surface, the first field; `target` stays null. If either allocation fails, the other
  // is released on return.
  auto data = kiv::make<SoftRenderer_RenderData>(surface);
  if (!renderer || !data) return kiv::outOfMemory();
  renderer->ops = kOps;
  renderer->info = SoftRenderer_RenderDriver.info;
  renderer->window = window;
  renderer->driver_data = data.release();
  if (surface) renderer->surface_format = surface->format->format;
  return renderer.release();
}

}  // namespace

KIV_Renderer* SoftRenderer_CreateForSurface(KIV_Surface* surface) {
  if (!surface) return kiv::invalidParameter("surface");
  return makeRenderer(nullptr, surface);
}

// The window surface is made before the renderer, so a window that cannot have one fails early. It
// is given up again if the renderer cannot be made.
KIV_Renderer* SoftRenderer_CreateForWindow(KIV_Window* window, uint32_t flags) {
  if (!makeWindowSurface(window, flags & KIV_RENDERER_PRESENTVSYNC)) return nullptr;
  KIV_Renderer* renderer = makeRenderer(window, nullptr);
  if (!renderer) KIV_DestroyWindowSurface(window);
  return renderer;
}
