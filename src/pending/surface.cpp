/*
 * Weak fallbacks for pixel conversion to, from and between YUV formats. Each reports the
 * conversion as unsupported and leaves the destination unwritten.
 */
#include "base/support/failure.h"
#include "surface/yuv/convert.h"

[[gnu::weak]] int KIV_ConvertPixels_YUV_to_RGB(int, int, KIV_PixelFormatEnum, const void*, int, KIV_PixelFormatEnum,
                                               void*, int) {
  return kiv::unsupported();
}

[[gnu::weak]] int KIV_ConvertPixels_RGB_to_YUV(int, int, KIV_PixelFormatEnum, const void*, int, KIV_PixelFormatEnum,
                                               void*, int) {
  return kiv::unsupported();
}

[[gnu::weak]] int KIV_ConvertPixels_YUV_to_YUV(int, int, KIV_PixelFormatEnum, const void*, int, KIV_PixelFormatEnum,
                                               void*, int) {
  return kiv::unsupported();
}
