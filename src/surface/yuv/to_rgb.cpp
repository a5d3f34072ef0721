/*
 * Converts a YUV image to any RGB format, directly when findRowsFunction knows the target and
 * otherwise through a temporary ARGB8888 image that KIV_ConvertPixels takes further.
 */
#include "KIV_surface.h"
#include "surface/yuv/argb_buffer.h"
#include "surface/yuv/convert.h"
#include "surface/yuv/mode.h"
#include "surface/yuv/rows.h"

int KIV_ConvertPixels_YUV_to_RGB(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch) {
  if (width <= 0 || height <= 0) return 0;
  const auto planes = GetYUVPlanes(height, src_format, src, src_pitch);
  // The mode is looked up only once the planes are known, so either failure ends in the one test
  // below.
  const auto mode = planes ? kiv::yuv::modeInForce(width, height) : std::nullopt;
  if (!mode) return kiv::failed();

  if (const auto convert = findRowsFunction(planes->layout, dst_format)) {
    convert(width, height, *planes, static_cast<uint8_t*>(dst), dst_pitch, *mode);
    return 0;
  }
  const kiv::yuv::ArgbBuffer argb(width, height);
  if (!argb.pixels) return kiv::outOfMemory();
  // Needs no null test, since ARGB8888 has a converter for every layout.
  findRowsFunction(planes->layout, KIV_PIXELFORMAT_ARGB8888)(width, height, *planes, argb.pixels.get(), argb.pitch,
                                                             *mode);
  return KIV_ConvertPixels(width, height, KIV_PIXELFORMAT_ARGB8888, argb.pixels.get(), argb.pitch, dst_format, dst,
                           dst_pitch);
}
