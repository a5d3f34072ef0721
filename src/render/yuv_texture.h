// A YUV image in main memory, for textures whose format the driver lacks.
#pragma once

#include <cstdint>

#include "KIV_cpu.h"
#include "base/support/owned.h"
#include "render/driver.h"
#include "surface/surface.h"
#include "surface/yuv/planes.h"

struct KIV_SWYUVTexture {
  struct Plane {
    uint8_t* bytes = nullptr;
    int pitch = 0;
    int rows = 0;
  };

  uint32_t format = KIV_PIXELFORMAT_UNKNOWN;
  kiv::yuv::Layout layout{};
  int w = 0;
  int h = 0;
  kiv::Handle<uint8_t, KIV_SIMDFree> pixels;
  Plane planes[3];          // In the order in which they follow one another; a format may have fewer.
  kiv::SurfacePtr stretch;  // The whole image in RGB, kept from one stretched conversion to the next.
  kiv::SurfacePtr display;  // Wraps the destination of such a conversion.
};

// Null, with the error text set, on failure.
KIV_SWYUVTexture* KIV_SWYUV_Create(uint32_t format, int w, int h);
void KIV_SWYUV_Destroy(KIV_SWYUVTexture* image);

// Rectangles are in luma pixels and lie inside the image. The planes of `pixels` follow one another.
void KIV_SWYUV_Update(KIV_SWYUVTexture* image, const KIV_Rect& rect, kiv::render::Plane pixels);
void KIV_SWYUV_UpdatePlanar(KIV_SWYUVTexture* image, const KIV_Rect& rect, kiv::render::Plane y, kiv::render::Plane u,
                            kiv::render::Plane v);
void KIV_SWYUV_UpdateNV(KIV_SWYUVTexture* image, const KIV_Rect& rect, kiv::render::Plane y, kiv::render::Plane uv);

// Only the packed formats can be locked in part. 0 or -1.
int KIV_SWYUV_Lock(KIV_SWYUVTexture* image, const KIV_Rect& rect, void** pixels, int* pitch);

// Converts `source`, stretched to `w` x `h`. 0 or -1.
int KIV_SWYUV_CopyToRGB(KIV_SWYUVTexture* image, const KIV_Rect& source, uint32_t format, int w, int h, void* pixels,
                        int pitch);
