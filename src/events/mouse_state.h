// The state that the files of the mouse share.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "KIV_rect.h"
#include "base/support/immortal.h"
#include "base/support/vector.h"
#include "events/input_lock.h"
#include "events/mouse.h"

namespace kiv::events {

// The mouse id of motion that the library makes up.
constexpr uint32_t kWarpMouseId = 0;

// The finger that the left button plays on the mouse's own touch device.
constexpr KIV_FingerID kMouseFingerId = 0;

constexpr int kMaxButtons = 32;

// What the hints say. KIV_MouseStartup applies their defaults.
struct MouseSettings {
  std::atomic<int> double_click_ms = 0;
  std::atomic<int> double_click_radius = 0;
  std::atomic<float> normal_speed = 1;
  std::atomic<float> relative_speed = 1;
  std::atomic<bool> has_relative_speed = false;
  std::atomic<bool> use_system_scale = false;
  std::atomic<bool> touch_makes_mouse = false;
  std::atomic<bool> mouse_makes_touch = false;
  std::atomic<bool> auto_capture = false;
  std::atomic<bool> report_relative_warps = false;
  std::atomic<bool> relative_cursor_visible = false;
};

inline constinit MouseSettings mouse_settings;
inline constinit KIV_MouseRecord& mouse_record = immortal<KIV_MouseRecord>();

// Turns fractional amounts along one axis into whole steps, and keeps the rest for the next time.
class StepCounter {
 public:
  // What was kept is forgotten when it points against `direction`.
  int advance(float amount, float direction);

 private:
  float remainder_ = 0;
};

struct ButtonSource {
  uint32_t mouse_id;
  uint32_t buttons;
};

struct ClickRun {
  KIV_Point position = {};
  uint32_t time = 0;
  uint8_t count = 0;
};

struct Pointer {
  Focus focus;
  KIV_Point position = {};
  KIV_Point travelled = {};  // Since the last KIV_GetRelativeMouseState.
  KIV_Point reported = {};   // What the next absolute report is compared with, if has_position.
  bool has_position = false;
  StepCounter scaled_x, scaled_y;
  StepCounter wheel_x, wheel_y;

  Vector<ButtonSource> sources;
  std::array<ClickRun, kMaxButtons> clicks;
  bool is_touching = false;  // The left button is down and plays a finger.

  bool capture_desired = false;
  KIV_Window* capture_window = nullptr;

  uint32_t buttons() const {
    uint32_t all = 0;
    for (const ButtonSource& source : sources) all |= source.buttons;
    return all;
  }
};

using LockedPointer = Locked<Pointer>;

inline KIV_Point centreOf(const KIV_Window& window) { return {window.w / 2, window.h / 2}; }

// A place in pixels as touch events give it, from 0 to 1.
KIV_FPoint normalize(const KIV_Window& window, KIV_Point pixel);

// KIV_PostMouseMotion without the tracking of the focus.
bool KIV_PostMouseMotionCore(KIV_Window* window, uint32_t mouse_id, bool relative, KIV_Point point);

// Gives the window the focus or takes it away, according to whether the point is inside; and tells which.
bool KIV_UpdateMouseFocus(KIV_Window& window, KIV_Point point, bool send_motion);

void startCursors();
void stopCursors();

// Has the driver draw the cursor at the pointer's new place, if it does the drawing.
void moveCursor();

}  // namespace kiv::events
