// From the platform's button reports to events, with the counting of clicks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "KIV_timer.h"
#include "base/support/saturate.h"
#include "events/mouse_state.h"
#include "events/queue.h"
#include "events/touch.h"

using namespace kiv::events;

namespace {

// Made at the first sight of its id; null when there is no memory for that.
ButtonSource* sourceOf(Pointer& pointer, uint32_t mouse_id) {
  if (auto* known = pointer.sources.find([&](const ButtonSource& source) { return source.mouse_id == mouse_id; })) {
    return known;
  }
  return pointer.sources.push({mouse_id, 0}) ? &pointer.sources.back() : nullptr;
}

KIV_Point pointerPosition() { return LockedPointer()->position; }

void countPress(ClickRun& run, KIV_Point position) {
  const uint32_t now = KIV_GetTicks();
  const int64_t distance =
      std::max(std::abs(int64_t{position.x} - run.position.x), std::abs(int64_t{position.y} - run.position.y));
  // With the defaults of 500 ms and a radius of 32, a press at (110, 120) 300 ms after one at
  // (100, 100) is 20 away on the farther axis and counts 2; after 500 ms it would count 1. Each
  // press is compared with the one before it, not with the first of the run.
  const bool goes_on =
      int64_t{now - run.time} < mouse_settings.double_click_ms && distance <= mouse_settings.double_click_radius;
  run = {position, now, kiv::saturate<uint8_t>(goes_on ? run.count + 1 : 1)};
}

void playFinger(KIV_Window* window, bool down) {
  // Set before the window is looked at, so a release without a window still ends the touch.
  LockedPointer()->is_touching = down;
  if (!window) return;
  const KIV_FPoint place = normalize(*window, pointerPosition());
  KIV_PostTouchContact(KIV_MOUSE_TOUCHID, kMouseFingerId, window, down, place.x, place.y, 1);
}

// There is no event when the button is in that state already.
std::optional<KIV_MouseButtonEvent> changeButton(uint32_t mouse_id, uint8_t state, int button, int clicks) {
  const LockedPointer pointer;
  const bool pressed = state == KIV_PRESSED;
  ButtonSource* source = sourceOf(*pointer, mouse_id);
  // Buttons are kept per source, so two mice can both press the same button. After this test the
  // bit is known to differ, and the XOR below sets or clears it as asked.
  if (!source || pressed == ((source->buttons & KIV_BUTTON_MASK(button)) != 0)) return std::nullopt;
  source->buttons ^= KIV_BUTTON_MASK(button);

  if (clicks < 0) {
    // The release of a double click reports 2 like its press, as it reads the run without
    // counting.
    ClickRun& run = pointer->clicks[button - 1];
    if (pressed) countPress(run, pointer->position);
    clicks = run.count;
  }
  return KIV_MouseButtonEvent{.type = pressed ? KIV_MOUSEBUTTONDOWN : KIV_MOUSEBUTTONUP,
                              .windowid = pointer->focus.id,
                              .which = mouse_id,
                              .button = static_cast<uint8_t>(button),
                              .state = state,
                              .clicks = kiv::saturate<uint8_t>(clicks),
                              .x = pointer->position.x,
                              .y = pointer->position.y};
}

}  // namespace

bool KIV_PostMouseButtonClicks(KIV_Window* window, uint32_t mouse_id, uint8_t state, int button, int clicks) {
  if (button < 1 || button > kMaxButtons || state > KIV_PRESSED) return false;
  // Makes the entry early: without memory for it, neither a finger nor a focus change goes out.
  if (!sourceOf(*LockedPointer(), mouse_id)) return false;
  const bool pressed = state == KIV_PRESSED;

  // Presses that come from touch must not be played as a finger again, hence the either-or.
  if (mouse_id == KIV_TOUCH_MOUSEID) {
    if (!mouse_settings.touch_makes_mouse) return false;
  } else if (button == KIV_BUTTON_LEFT && mouse_settings.mouse_makes_touch) {
    playFinger(window, pressed);
  }

  // The window has the focus before a press and loses it only after a release.
  if (window && pressed) KIV_UpdateMouseFocus(*window, pointerPosition(), true);
  const auto event = changeButton(mouse_id, state, button, clicks);
  if (!event) return false;
  const bool queued = post(*event);
  if (window && !pressed) KIV_UpdateMouseFocus(*window, pointerPosition(), true);

  // Comes after the change, because the buttons now held decide: a first press can start the
  // capture and the last release can end it.
  if (mouse_settings.auto_capture) KIV_UpdateMouseCapture(false);
  return queued;
}

bool KIV_PostMouseButton(KIV_Window* window, uint32_t mouse_id, uint8_t state, int button) {
  return KIV_PostMouseButtonClicks(window, mouse_id, state, button, -1);
}
