// The colour space in which a conversion takes place.
#pragma once

#include <optional>

#include "KIV_yuv.h"

namespace kiv::yuv {

// JPEG, BT601 or BT709, which index the coefficient tables; nothing, with the error text set, for an unknown mode.
std::optional<KIV_YUVConversionMode> modeInForce(int width, int height);

}  // namespace kiv::yuv
