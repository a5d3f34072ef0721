/*
 * Builds the constant records of the render drivers, each pairing a creation function with the
 * info that is known before a renderer exists, and finds them by index or by name. Indices follow
 * the order of kDrivers, so a result of findDriver can be passed to KIV_GetRenderDriverInfo once
 * it is known not to be -1.
 */
#include "render/driver.h"

#include <iterator>

#include "base/support/failure.h"
#include "base/support/text.h"

// The application supplies the memory for this record, so a change of its size must stop the
// build.
static_assert(sizeof(KIV_RendererInfo) == 88);
// Two points of 8 bytes and a colour of 4, without padding.
static_assert(sizeof(KIV_Vertex) == 20);

namespace {

template <class... Formats>
constexpr KIV_RendererInfo describe(const char* name, uint32_t flags, Formats... formats) {
  // The count follows from the arguments, so it cannot drift from the list. Unused places in the
  // format array become 0.
  return {name, flags, sizeof...(formats), {formats...}, 0, 0};
}

}  // namespace

constexpr KIV_RenderDriver GLES2_RenderDriver = {
    GLES2_CreateRenderer,
    describe("opengles2", KIV_RENDERER_ACCELERATED | KIV_RENDERER_PRESENTVSYNC | KIV_RENDERER_TARGETTEXTURE,
             KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_RGB888, KIV_PIXELFORMAT_BGR888)};

// Targets need an extension here, so only a created renderer can promise them.
constexpr KIV_RenderDriver GLES1_RenderDriver = {
    GLES1_CreateRenderer,
    describe("opengles", KIV_RENDERER_ACCELERATED | KIV_RENDERER_PRESENTVSYNC, KIV_PIXELFORMAT_ABGR8888)};

constexpr KIV_RenderDriver SoftRenderer_RenderDriver = {
    SoftRenderer_CreateForWindow,
    describe("software", KIV_RENDERER_SOFTWARE | KIV_RENDERER_PRESENTVSYNC | KIV_RENDERER_TARGETTEXTURE,
             KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_RGBA8888, KIV_PIXELFORMAT_BGRA8888,
             KIV_PIXELFORMAT_RGB888, KIV_PIXELFORMAT_BGR888, KIV_PIXELFORMAT_RGB565, KIV_PIXELFORMAT_RGB555)};

using kiv::render::kDrivers;

int kiv::render::findDriver(const char* name) {
  for (int index = 0; index < KIV_GetNumRenderDrivers(); ++index) {
    if (equalsIgnoringCase(kDrivers[index]->info.name, viewOf(name))) return index;
  }
  return -1;
}

int KIV_GetNumRenderDrivers() { return std::size(kDrivers); }

int KIV_GetRenderDriverInfo(int index, KIV_RendererInfo* info) {
  const int last = KIV_GetNumRenderDrivers() - 1;
  // With three drivers 0 to 2 pass. The index is checked first, so a wrong one is reported even
  // when info is null.
  if (index < 0 || index > last) return kiv::fail("index must be in the range of 0 - %d", last);
  if (!info) return kiv::invalidParameter("info");
  *info = kDrivers[index]->info;
  return 0;
}
