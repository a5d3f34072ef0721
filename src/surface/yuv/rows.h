// The converters from YUV straight to the common RGB formats.
#pragma once

#include "KIV_yuv.h"
#include "surface/yuv/planes.h"

namespace kiv::yuv {

// `mode` is JPEG, BT601 or BT709.
using RowsFunction = void (*)(int width, int height, const Planes& from, uint8_t* to, int pitch,
                              KIV_YUVConversionMode mode);

// Null when the format has no converter. ARGB8888 always has one.
RowsFunction findRowsFunction(Layout layout, KIV_PixelFormatEnum format);

}  // namespace kiv::yuv
