/*
 * Keeps a gamma table per window, with the red, green and blue ramps one after another, and hands
 * it to the driver. Setting a ramp always changes the stored table but reaches the driver only
 * while the window has input focus. Brightness is one calculated ramp used for all three channels.
 */
#include <algorithm>

#include "KIV_pixels.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// The window's table, made on first use from what the screen has.
WindowGamma* gammaOf(KIV_VideoDevice& device, KIV_Window& window) {
  if (window.gamma) return window.gamma.get();
  auto gamma = kiv::make<WindowGamma>();
  if (!gamma) return kiv::outOfMemory();
  if (!device.GetWindowGammaRamp) {
    // The identity ramp: the remainder restarts at 0 for each channel, and the factor spreads 8
    // bits over 16, so position 128 gives 0x8080 and 255 gives 0xFFFF.
    for (size_t i = 0; i < gamma->current.size(); ++i) gamma->current[i] = (i % kGammaRampSize) * 0x101;
  } else if (device.GetWindowGammaRamp(&device, &window, gamma->current.data()) < 0) {
    // The table is not attached to the window yet, so a later call asks the driver again.
    return nullptr;
  }
  gamma->saved = gamma->current;
  window.gamma = std::move(gamma);
  return window.gamma.get();
}

}  // namespace

int KIV_GetWindowGammaRamp(KIV_Window* window, uint16_t* red, uint16_t* green, uint16_t* blue) {
  KIV_VideoDevice* device = validate(window);
  const WindowGamma* gamma = device ? gammaOf(*device, *window) : nullptr;
  if (!gamma) return -1;
  const uint16_t* stored = gamma->current.data();
  for (uint16_t* ramp : {red, green, blue}) {
    // A null ramp is skipped, but `stored` still moves on, or the next channel would read the
    // wrong third.
    if (ramp) std::copy_n(stored, kGammaRampSize, ramp);
    stored += kGammaRampSize;
  }
  return 0;
}

int KIV_SetWindowGammaRamp(KIV_Window* window, const uint16_t* red, const uint16_t* green, const uint16_t* blue) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  if (!device->SetWindowGammaRamp) return kiv::unsupported();
  WindowGamma* gamma = gammaOf(*device, *window);
  if (!gamma) return -1;
  uint16_t* stored = gamma->current.data();
  for (const uint16_t* ramp : {red, green, blue}) {
    // Null leaves that channel as it was.
    if (ramp) std::copy_n(ramp, kGammaRampSize, stored);
    stored += kGammaRampSize;
  }
  return window->has(KIV_WINDOW_INPUT_FOCUS) ? device->SetWindowGammaRamp(device, window, gamma->current.data()) : 0;
}

int KIV_SetWindowBrightness(KIV_Window* window, float brightness) {
  if (!validate(window)) return -1;
  // Negated so that NaN, which fails every ordered comparison, is refused along with negative
  // numbers.
  if (!(brightness >= 0.0f)) return kiv::invalidParameter("gamma");
  uint16_t ramp[kGammaRampSize];
  KIV_CalculateGammaRamp(brightness, ramp);
  const int result = KIV_SetWindowGammaRamp(window, ramp, ramp, ramp);
  if (result == 0) window->brightness = brightness;
  return result;
}

float KIV_GetWindowBrightness(KIV_Window* window) { return validate(window) ? window->brightness : 1.0f; }
