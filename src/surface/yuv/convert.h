// The branches of KIV_ConvertPixels() that have a FOURCC format on either side. Each gives 0 or -1.
#pragma once

#include "KIV_pixels.h"

int KIV_ConvertPixels_YUV_to_RGB(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch);
int KIV_ConvertPixels_RGB_to_YUV(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch);
int KIV_ConvertPixels_YUV_to_YUV(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch);
