// What the drivers of Nintendo's pads have in common.
#pragma once

#include <cstdint>
#include <optional>

#include "joystick/hidapi/inputs.h"
#include "joystick/hidapi/reports.h"
#include "joystick/hidapi/rumble.h"

namespace kiv::hidapi::nintendo {

inline constexpr const char* kButtonLabelsKey = "KIV_GAMECONTROLLER_USE_BUTTON_LABELS";

// The button in whose place the one with this label sits on other makers' pads.
constexpr Button byPosition(Button label) {
  switch (label) {
    case Button::A: return Button::B;
    case Button::B: return Button::A;
    case Button::X: return Button::Y;
    case Button::Y: return Button::X;
    default: return label;
  }
}

// For pads with B to the left of A and X to the right, as on the GameCube.
constexpr Button swapBAndX(Button button) {
  if (button == Button::B) return Button::X;
  return button == Button::X ? Button::B : button;
}

enum class Write { Direct, Queued };

inline bool send(HIDAPI_Device& device, ByteView report, Write how) {
  return how == Write::Direct ? writeReport(device, report) >= 0 : queueReport(device, report);
}

// Nothing is read while a write is under way, so that its answer reaches whoever waits for it.
template <size_t N>
Reply<N> readBetweenWrites(HIDAPI_Device& device) {
  return device.pending_rumble > 0 ? Reply<N>{} : readReport<N>(device);
}

// Calls `read` until it gives a report that `isAnswer`, and drops the others. None after a failed read or the time-out,
// which also ends a stream of other reports.
template <class Read, class Test>
auto awaitReport(HIDAPI_Device& device, uint32_t timeout_ms, Read read, Test isAnswer)
    -> std::optional<decltype(read())> {
  const UpdatePause pause(device);  // The question may still be in the queue.
  const uint32_t start = KIV_GetTicks();
  for (;;) {
    const auto reply = read();
    if (reply.result > 0 && isAnswer(reply.bytes())) return reply;
    if (reply.failed() || hasElapsed(start, timeout_ms, KIV_GetTicks())) return std::nullopt;
    if (reply.result == 0) KIV_Delay(1);
  }
}

// A Bluetooth pad that has said nothing for so long is out of reach.
inline constexpr uint32_t kSilenceMs = 3000;

}  // namespace kiv::hidapi::nintendo
