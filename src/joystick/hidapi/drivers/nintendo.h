// What the drivers of Nintendo's pads have in common.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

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

// Calls `read` until it gives a report that `is_answer`, and drops the others. None after a failed read or the
// time-out, which also ends a stream of other reports.
template <class Read, class Test>
auto awaitReport(HIDAPI_Device& device, uint32_t timeout_ms, Read read, Test is_answer)
    -> std::optional<decltype(read())> {
  const UpdatePause pause(device);  // The question may still be in the queue.
  const uint32_t start = KIV_GetTicks();
  for (;;) {
    const auto reply = read();
    if (reply.result > 0 && is_answer(reply.bytes())) return reply;
    if (reply.failed() || hasElapsed(start, timeout_ms, KIV_GetTicks())) return std::nullopt;
    if (reply.result == 0) KIV_Delay(1);
  }
}

// A Bluetooth pad that has said nothing for so long is out of reach.
inline constexpr uint32_t kSilenceMs = 3000;

// How long a pad has said nothing. While a write keeps the updates from reading, the reports of a whole pause of the
// application may be waiting, so then no update counts for more than a slow frame.
class Silence {
 public:
  void restart() { *this = Silence(); }

  // For every update, before it reads.
  void noteWrites(const HIDAPI_Device& device) {
    constexpr uint32_t kSlowFrameMs = 50;
    const uint32_t now = KIV_GetTicks();
    const uint32_t frame = std::min(now - std::exchange(update_ticks_, now), kSlowFrameMs);
    unread_ms_ = device.pending_rumble > 0 ? std::optional(unread_ms_.value_or(0) + frame) : std::nullopt;
  }

  bool hasLasted(uint32_t ms) const {
    return unread_ms_ ? *unread_ms_ >= ms : hasElapsed(start_ticks_, ms, KIV_GetTicks());
  }

 private:
  uint32_t start_ticks_ = KIV_GetTicks();
  uint32_t update_ticks_ = start_ticks_;
  std::optional<uint32_t> unread_ms_;  // None while the updates can read.
};

}  // namespace kiv::hidapi::nintendo
