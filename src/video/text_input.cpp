/*
 * Switches text input by enabling the two text events and telling the driver, and passes screen
 * keyboard questions on to it. Starting enables the events before the driver begins; stopping
 * disables them after it has ended, so text that the driver delivers in between is not lost.
 */
#include "KIV_events.h"
#include "KIV_hints.h"
#include "KIV_textinput.h"
#include "events/queue.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

void setTextEvents(int state) {
  KIV_EventState(KIV_TEXTINPUT, state);
  KIV_EventState(KIV_TEXTEDITING, state);
}

// The window for which the screen keyboard comes and goes, if any.
KIV_Window* screenKeyboardWindow() {
  // The hint counts as on when it is unset. With the hint off, or with no focused window, the
  // keyboard is left alone.
  return KIV_GetHintBoolean(kScreenKeyboardHint, true) ? KIV_WindowWithInputFocus() : nullptr;
}

// The activity stops text input from its own thread when the user dismisses the keyboard.
void stopDriverTextInput() {
  // Held over the lookup and the driver calls, so that device and window stay valid throughout.
  // KIV_WindowWithInputFocus takes the same lock again, so it has to be recursive.
  kiv::ScopedLock lock(lifetime_lock);
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  callDriver(device, &KIV_VideoDevice::StopTextInput);
  if (KIV_Window* window = screenKeyboardWindow()) callDriver(device, &KIV_VideoDevice::HideScreenKeyboard, window);
}

// A missing device or an empty slot gives the same answer as a driver that says no.
template <class Slot, class... Arguments>
bool driverSays(Slot KIV_VideoDevice::*slot, Arguments... arguments) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  return device && device->*slot && (device->*slot)(device, arguments...);
}

}  // namespace

void KIV_StartTextInput() {
  setTextEvents(KIV_ENABLE);
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (KIV_Window* window = screenKeyboardWindow()) callDriver(device, &KIV_VideoDevice::ShowScreenKeyboard, window);
  callDriver(device, &KIV_VideoDevice::StartTextInput);
}

void KIV_StopTextInput() {
  stopDriverTextInput();
  setTextEvents(KIV_DISABLE);
}

// The answer comes from the event state, not from the driver, so switching KIV_TEXTINPUT off by
// other means changes it too.
KIV_Bool KIV_IsTextInputActive() { return kiv::events::isEnabled(KIV_TEXTINPUT); }

KIV_Bool KIV_IsTextInputShown() { return driverSays(&KIV_VideoDevice::IsTextInputShown); }

void KIV_ClearComposition() { callDriver(KIV_CurrentVideoDevice(), &KIV_VideoDevice::ClearComposition); }

void KIV_SetTextInputRect(const KIV_Rect* rect) {
  callDriver(KIV_CurrentVideoDevice(), &KIV_VideoDevice::SetTextInputRect, rect);
}

KIV_Bool KIV_HasScreenKeyboardSupport() { return driverSays(&KIV_VideoDevice::HasScreenKeyboardSupport); }

KIV_Bool KIV_IsScreenKeyboardShown(KIV_Window* window) {
  // The window is checked first, so the driver is not asked about a dead one.
  return isLiveWindow(window) && driverSays(&KIV_VideoDevice::IsScreenKeyboardShown, window);
}
