/*
 * Keeps one conversion mode for the whole process, BT601 until it is set, and settles it for an
 * image. The automatic mode is resolved by height alone: 576 rows give BT601, 577 give BT709.
 */
#include "surface/yuv/mode.h"

#include <atomic>

#include "base/support/failure.h"

namespace {

constexpr int kTallestStandardDefinition = 576;

constinit std::atomic<KIV_YUVConversionMode> stored_mode = KIV_YUVCONVERSIONMODE_BT601;

}  // namespace

void KIV_SetYUVConversionMode(KIV_YUVConversionMode mode) { stored_mode = mode; }

KIV_YUVConversionMode KIV_GetYUVConversionMode() { return stored_mode; }

KIV_YUVConversionMode KIV_GetYUVConversionModeForResolution(int /*width*/, int height) {
  const KIV_YUVConversionMode mode = stored_mode;
  if (mode != KIV_YUVCONVERSIONMODE_AUTOMATIC) return mode;
  return height <= kTallestStandardDefinition ? KIV_YUVCONVERSIONMODE_BT601 : KIV_YUVCONVERSIONMODE_BT709;
}

std::optional<KIV_YUVConversionMode> kiv::yuv::modeInForce(int width, int height) {
  const KIV_YUVConversionMode mode = KIV_GetYUVConversionModeForResolution(width, height);
  // The setter stores any value unchecked, so the range is tested here, before the mode indexes a
  // table.
  if (mode >= KIV_YUVCONVERSIONMODE_JPEG && mode <= KIV_YUVCONVERSIONMODE_BT709) return mode;
  fail("Unexpected YUV conversion mode");
  return std::nullopt;
}
