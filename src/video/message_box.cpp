/*
 * Shows a modal message box through the current video device, or through the drivers of a table
 * when that device has no message box of its own. The arguments are checked before any state
 * changes. A scope object then holds pointer and keyboard state for as long as the box is up, and
 * puts it back on every way out. The shared count of open boxes is kept by that same scope.
 */
#include <algorithm>
#include <atomic>

#include "KIV_keyboard.h"
#include "KIV_messagebox.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/text.h"
#include "events/mouse.h"
#include "video/device.h"

static_assert(sizeof(KIV_MessageBoxButtonData) == 16 && sizeof(KIV_MessageBoxColorScheme) == 15 &&
              sizeof(KIV_MessageBoxData) == 56);

namespace kiv::video {
namespace {

// Atomic, because boxes may be shown and counted on different threads.
constinit std::atomic<int> boxes_shown = 0;

// Hands the pointer and the keyboard to the user for as long as a box is up.
class ModalScope {
 public:
  // Focus and relative mode are read here, before the body changes them, for the destructor to
  // restore.
  ModalScope() : focus_(KIV_GetKeyboardFocus()), relative_mode_(KIV_GetRelativeMouseMode()) {
    ++boxes_shown;
    KIV_UpdateMouseCapture(false);
    KIV_SetRelativeMouseMode(KIV_FALSE);
    cursor_shown_ = KIV_ShowCursor(KIV_ENABLE);
    KIV_ResetKeyboard();
  }

  ModalScope(const ModalScope&) = delete;

  ~ModalScope() {
    // This runs after showMessageBox has worked out its result, so the error text of a failed box
    // has to outlast the calls below.
    KeepError reason;
    --boxes_shown;
    if (focus_) KIV_RaiseWindow(focus_);
    KIV_ShowCursor(cursor_shown_);
    KIV_SetRelativeMouseMode(relative_mode_);
    KIV_UpdateMouseCapture(false);
  }

 private:
  KIV_Window* focus_;
  KIV_Bool relative_mode_;
  int cursor_shown_ = 0;
};

bool showSomewhere(DriverTable drivers, const KIV_MessageBoxData& box, int& button_id) {
  // A device with its own message box decides alone: its failure does not lead on to the drivers.
  if (KIV_VideoDevice* device = KIV_CurrentVideoDevice(); device && device->ShowMessageBox) {
    return device->ShowMessageBox(device, &box, &button_id) != -1;
  }

  const auto shows = [&](const KIV_VideoBootstrap& driver) {
    return driver.show_message_box && driver.show_message_box(&box, &button_id) == 0;
  };
  // The hint is a comma-separated order of preference: with "a,b", b is asked only if a is unknown
  // or fails. Without a hint the table's own order holds.
  const HintValue hint(kDriverHint);
  auto names = viewOf(hint.get());
  if (names.empty()) return std::ranges::any_of(drivers, shows);
  while (!names.empty()) {
    const KIV_VideoBootstrap* driver = findDriver(drivers, takeUntil(names, ','));
    if (driver && shows(*driver)) return true;
  }
  return false;
}

}  // namespace

int showMessageBox(DriverTable drivers, const KIV_MessageBoxData* data, int* button_id) {
  if (!data) return invalidParameter("messageboxdata");
  if (data->button_count < 0) return fail("Invalid number of buttons");
  if (data->button_count > 0 && !data->buttons) return invalidParameter("buttons");

  // Null texts are replaced in a copy, which leaves the caller's data alone.
  KIV_MessageBoxData box = *data;
  if (!box.title) box.title = "";
  if (!box.message) box.message = "";
  int unwanted_id = 0;

  const ModalScope modal;
  KIV_ClearError();
  if (showSomewhere(drivers, box, button_id ? *button_id : unwanted_id)) return 0;
  // The error text was cleared before the search, so if it is still empty no driver gave a reason.
  return *KIV_GetError() ? failed() : fail("No message system available");
}

}  // namespace kiv::video

int KIV_MessageBoxCount() { return kiv::video::boxes_shown; }

int KIV_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id) {
  return kiv::video::showMessageBox(kiv::video::builtInDrivers(), data, button_id);
}

int KIV_ShowSimpleMessageBox(uint32_t flags, const char* title, const char* message, KIV_Window* window) {
  // The single button answers both Return and Escape.
  constexpr KIV_MessageBoxButtonData kOk = {KIV_MESSAGEBOXBUTTON_RETURN_DEFAULT | KIV_MESSAGEBOXBUTTON_ESCAPE_DEFAULT,
                                            0, "OK"};
  const KIV_MessageBoxData box = {flags, window, title, message, 1, &kOk, nullptr};
  return KIV_ShowMessageBox(&box, nullptr);
}
