// A window framebuffer for video drivers without one: plain memory, shown through an accelerated renderer.
#include <cstddef>
#include <span>

#include "KIV_hints.h"
#include "base/support/text.h"
#include "render/texture.h"
#include "surface/format.h"
#include "surface/rect.h"
#include "video/render_calls.h"

using namespace kiv::render;

namespace {

// One fixed key names the record for storing, finding and removing it, so a window holds at most
// one.
constexpr const char* kWindowDataKey = "_KIV_WindowTextureData";

// The renderer lasts as long as the window has a surface; a new size replaces only the other two.
struct KIV_WindowTextureData {
  // Declared first and so destroyed last, because the texture below was created by this renderer.
  kiv::Handle<KIV_Renderer, KIV_DestroyRenderer> renderer;
  kiv::Handle<KIV_Texture, KIV_DestroyTexture> texture;
  kiv::Buffer<uint8_t> pixels;
  int pitch = 0;
};

KIV_WindowTextureData* recordOf(KIV_Window* window) {
  return static_cast<KIV_WindowTextureData*>(KIV_GetWindowData(window, kWindowDataKey));
}

bool namesAcceleratedDriver(std::string_view hint) {
  return !hint.empty() && !kiv::equalsIgnoringCase(hint, "software");
}

// A leading digit is enough, so "1" and "16" both count as switches, while the words must match as
// a whole.
bool isBoolean(std::string_view hint) {
  return hint.starts_with('0') || hint.starts_with('1') || kiv::equalsIgnoringCase(hint, "true") ||
         kiv::equalsIgnoringCase(hint, "false");
}

// The framebuffer hint comes first, but it may also be a mere switch, which names no driver. With
// "1" there and "opengl" in the general hint the result is "opengl"; with "software" in both it is
// null, and the caller tries the drivers in turn. isBoolean runs second because it makes a
// string_view of the raw pointer, which must not be null.
const char* namedDriver() {
  const char* own = KIV_GetHint("KIV_FRAMEBUFFER_ACCELERATION");
  if (namesAcceleratedDriver(kiv::viewOf(own)) && !isBoolean(own)) return own;
  const char* general = KIV_GetHint("KIV_RENDER_DRIVER");
  return namesAcceleratedDriver(kiv::viewOf(general)) ? general : nullptr;
}

KIV_Renderer* createAcceleratedRenderer(KIV_Window* window) {
  if (const char* name = namedDriver()) {
    const int index = findDriver(name);
    // A driver asked for by name is the only one tried: if it is unknown or fails, the loop below
    // is not a fallback.
    return index < 0 ? nullptr : KIV_CreateRenderer(window, index, 0);
  }
  for (int index = 0; index < KIV_GetNumRenderDrivers(); ++index) {
    if (!(kDrivers[index]->info.flags & KIV_RENDERER_ACCELERATED)) continue;
    if (KIV_Renderer* renderer = KIV_CreateRenderer(window, index, 0)) return renderer;
  }
  return kiv::fail("No hardware accelerated renderers available");
}

// The format found here is also the one the window's surface reports. If every listed format is
// FourCC or has alpha, the first is taken, so the list must not be empty.
uint32_t opaqueFormatOf(const KIV_RendererInfo& info) {
  for (const uint32_t format : std::span(info.texture_formats, info.num_texture_formats)) {
    if (!kiv::isFourCC(format) && !kiv::hasAlpha(format)) return format;
  }
  return info.texture_formats[0];
}

// Serves a new record and a resized window alike. The old texture goes first and the new one is
// stored last, so after a failure the record has no texture, which is what KIV_UpdateWindowTexture
// tests for.
int fitToWindow(KIV_WindowTextureData& record, KIV_Window* window) {
  record.texture.reset();
  record.pixels.reset();
  int w = 0;
  int h = 0;
  KIV_GetWindowSizeInPixels(window, &w, &h);
  KIV_Renderer* renderer = record.renderer.get();
  const uint32_t format = opaqueFormatOf(renderer->info);
  decltype(record.texture) texture(KIV_CreateTexture(renderer, format, KIV_TEXTUREACCESS_STREAMING, w, h));
  if (!texture) return kiv::failed();

  const std::optional<int> pitch = paddedPitch(format, w);
  // Without a pitch the pixels stay null from the reset above, so the next test covers both
  // failures and `*pitch` is valid after it.
  if (pitch) record.pixels = kiv::allocateZeroed<uint8_t>(static_cast<size_t>(*pitch) * h);
  if (!record.pixels) return kiv::outOfMemory();
  // Every update shows the whole texture, and a GPU need not clear a new one.
  if (KIV_UpdateTexture(texture.get(), nullptr, record.pixels.get(), *pitch) < 0) return kiv::failed();
  record.pitch = *pitch;
  record.texture = std::move(texture);
  KIV_RenderSetViewport(renderer, nullptr);
  return 0;
}

// Leaves nothing behind when it fails: the video core may then turn to the driver's own framebuffer for good.
int attachRecord(KIV_Window* window) {
  auto record = kiv::make<KIV_WindowTextureData>();
  if (!record) return kiv::outOfMemory();
  record->renderer.reset(createAcceleratedRenderer(window));
  if (record->renderer && fitToWindow(*record, window) == 0) {
    KIV_SetWindowData(window, kWindowDataKey, record.get());
    // KIV_SetWindowData returns the former value, not success, so reading the record back shows
    // whether it was stored. From then on the window's data owns it.
    if (recordOf(window)) {
      static_cast<void>(record.release());
      return 0;
    }
    kiv::outOfMemory();
  }
  // Destroying the renderer may set another error text; the caller should see the first one.
  const kiv::KeepError reason;
  record.reset();
  return kiv::failed();
}

}  // namespace

// The pixels handed out belong to the record and last until the next call here or to
// KIV_DestroyWindowTexture.
int KIV_CreateWindowTexture(KIV_VideoDevice* /*device*/, KIV_Window* window, uint32_t* format, void** pixels,
                            int* pitch) {
  if ((recordOf(window) ? fitToWindow(*recordOf(window), window) : attachRecord(window)) < 0) return kiv::failed();
  const KIV_WindowTextureData& record = *recordOf(window);
  *format = record.texture->format;
  *pixels = record.pixels.get();
  *pitch = record.pitch;
  return 0;
}

int KIV_UpdateWindowTexture(KIV_VideoDevice* /*device*/, KIV_Window* window, const KIV_Rect* rects, int count) {
  const KIV_WindowTextureData* record = recordOf(window);
  if (!record || !record->texture) return kiv::fail("No window texture data");
  KIV_Texture* texture = record->texture.get();
  KIV_Rect band;
  if (!KIV_GetDirtySpanRect(texture->w, texture->h, count, rects, &band)) return 0;

  // Only the y of the band is counted, so the band must begin at column 0. With a pitch of 2560
  // and a band from row 10, the upload starts at byte 25600.
  const uint8_t* rows = record->pixels.get() + ptrdiff_t{band.y} * record->pitch;
  if (KIV_UpdateTexture(texture, &band, rows, record->pitch) < 0) return kiv::failed();
  // The whole texture is drawn even for a small band, since what a back buffer holds after a
  // present cannot be relied on.
  if (KIV_RenderCopy(record->renderer.get(), texture, nullptr, nullptr) < 0) return kiv::failed();
  KIV_RenderPresent(record->renderer.get());
  return 0;
}

void KIV_DestroyWindowTexture(KIV_VideoDevice* /*device*/, KIV_Window* window) {
  kiv::destroy(static_cast<KIV_WindowTextureData*>(KIV_SetWindowData(window, kWindowDataKey, nullptr)));
}
