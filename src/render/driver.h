// What a render driver supplies: a creation function, and the operations of the renderers that it creates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "KIV_events.h"
#include "KIV_render.h"
#include "render/command.h"
#include "render/geometry.h"

namespace kiv::render {

struct RotatedCopy {
  KIV_Rect source;
  KIV_FRect destination;  // Not yet scaled.
  double angle;           // Degrees, clockwise.
  KIV_FPoint center;      // From the destination's corner.
  KIV_FlipMode flip;
  KIV_FPoint scale;
};

// Rows of pixels or samples. The pitch may be negative.
struct Plane {
  const uint8_t* bytes;
  int pitch;
};

}  // namespace kiv::render

// An int result is 0, or -1 with the error text set. Operations are required unless they say what happens without them.
// Textures that reach a driver have a format that its renderer lists, and rectangles lie inside them.
struct KIV_RenderOps {
  using Plane = kiv::render::Plane;

  // Optional. Runs before the core's own handling, on the thread that pushed the event; only changes of size and
  // display are always brought to the drawing thread.
  void (*WindowEvent)(KIV_Renderer* renderer, const KIV_WindowEvent* event) = nullptr;
  // The pixels of the window or surface, whatever the target; else the window's size. Any thread may ask.
  int (*GetOutputSize)(KIV_Renderer* renderer, int* w, int* h) = nullptr;
  // Asked about composed modes only; without it they are refused.
  bool (*SupportsBlendMode)(KIV_Renderer* renderer, KIV_BlendMode mode) = nullptr;
  int (*CreateTexture)(KIV_Renderer* renderer, KIV_Texture* texture) = nullptr;

  // These complete a command that the core has prepared, and put what it needs into the vertex pool.
  int (*QueueSetViewport)(KIV_Renderer* renderer, KIV_RenderCommand* command) = nullptr;
  int (*QueueSetDrawColor)(KIV_Renderer* renderer, KIV_RenderCommand* command) = nullptr;
  int (*QueueDrawPoints)(KIV_Renderer* renderer, KIV_RenderCommand* command,
                         std::span<const KIV_FPoint> points) = nullptr;
  int (*QueueDrawLines)(KIV_Renderer* renderer, KIV_RenderCommand* command,
                        std::span<const KIV_FPoint> points) = nullptr;
  // Without one of the next three, its work arrives as geometry. The first two get scaled rectangles.
  int (*QueueFillRects)(KIV_Renderer* renderer, KIV_RenderCommand* command, std::span<const KIV_FRect> rects) = nullptr;
  int (*QueueCopy)(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture, const KIV_Rect& source,
                   const KIV_FRect& destination) = nullptr;
  int (*QueueCopyEx)(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                     const kiv::render::RotatedCopy& copy) = nullptr;
  // Without it geometry is unsupported. The texture may be null.
  int (*QueueGeometry)(KIV_Renderer* renderer, KIV_RenderCommand* command, KIV_Texture* texture,
                       const kiv::render::Geometry& geometry) = nullptr;
  // May change the vertices: they are not used again.
  int (*RunCommandQueue)(KIV_Renderer* renderer, KIV_RenderCommand* first, void* vertices, size_t bytes) = nullptr;

  int (*UpdateTexture)(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane pixels) = nullptr;
  // The next two are needed for the planar and the NV formats that the renderer lists.
  int (*UpdateTextureYUV)(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane y, Plane u,
                          Plane v) = nullptr;
  int (*UpdateTextureNV)(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, Plane y,
                         Plane uv) = nullptr;
  int (*LockTexture)(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect& rect, void** pixels,
                     int* pitch) = nullptr;
  void (*UnlockTexture)(KIV_Renderer* renderer, KIV_Texture* texture) = nullptr;
  void (*SetTextureScaleMode)(KIV_Renderer* renderer, KIV_Texture* texture, KIV_ScaleMode mode) = nullptr;

  // Without it targets are unsupported. Null is the window. `renderer->target` changes only after a success; after a
  // failure this is called again with the old target.
  int (*SetRenderTarget)(KIV_Renderer* renderer, KIV_Texture* texture) = nullptr;
  // Without it read-back is unsupported. The rectangle is not empty, but may leave the target; `pixels` may be null.
  int (*RenderReadPixels)(KIV_Renderer* renderer, const KIV_Rect& rect, uint32_t format, void* pixels,
                          int pitch) = nullptr;
  int (*RenderPresent)(KIV_Renderer* renderer) = nullptr;
  // Also gets textures without driver data.
  void (*DestroyTexture)(KIV_Renderer* renderer, KIV_Texture* texture) = nullptr;
  // Frees the driver data and, with kiv::destroy, the renderer.
  void (*DestroyRenderer)(KIV_Renderer* renderer) = nullptr;
  // Keeps KIV_RENDERER_PRESENTVSYNC in the info current. Without it, or when it fails, vsync is simulated.
  int (*SetVSync)(KIV_Renderer* renderer, int vsync) = nullptr;

  // All optional. The two scales may be null.
  int (*GL_BindTexture)(KIV_Renderer* renderer, KIV_Texture* texture, float* width_scale,
                        float* height_scale) = nullptr;
  int (*GL_UnbindTexture)(KIV_Renderer* renderer, KIV_Texture* texture) = nullptr;
  void* (*GetMetalLayer)(KIV_Renderer* renderer) = nullptr;
  void* (*GetMetalCommandEncoder)(KIV_Renderer* renderer) = nullptr;
  // The window is about to be destroyed, before its renderer.
  void (*ReleaseWindow)(KIV_Renderer* renderer) = nullptr;
};

struct KIV_RenderDriver {
  // Makes the record with kiv::make and fills in `ops`, `info`, `window` and `driver_data`, and `rect_index_order` if
  // it has a preference. The core sets the rest afterwards.
  KIV_Renderer* (*CreateRenderer)(KIV_Window* window, uint32_t flags);
  KIV_RendererInfo info;
};

extern const KIV_RenderDriver GLES2_RenderDriver;
extern const KIV_RenderDriver GLES1_RenderDriver;
extern const KIV_RenderDriver SoftRenderer_RenderDriver;

KIV_Renderer* GLES2_CreateRenderer(KIV_Window* window, uint32_t flags);
KIV_Renderer* GLES1_CreateRenderer(KIV_Window* window, uint32_t flags);
KIV_Renderer* SoftRenderer_CreateForWindow(KIV_Window* window, uint32_t flags);
KIV_Renderer* SoftRenderer_CreateForSurface(KIV_Surface* surface);

namespace kiv::render {

// In the order in which they are tried.
inline constexpr const KIV_RenderDriver* kDrivers[] = {&GLES2_RenderDriver, &GLES1_RenderDriver,
                                                       &SoftRenderer_RenderDriver};

// The index of the driver with this name, in any case, or -1.
int findDriver(const char* name);

// For a driver that reads viewport and colour only when it runs the queue.
inline int queueNoOp(KIV_Renderer* /*renderer*/, KIV_RenderCommand* /*command*/) { return 0; }

}  // namespace kiv::render
