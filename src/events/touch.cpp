/*
 * Keeps the touch devices and the fingers that are down on them, and turns platform reports into
 * finger events and, if the settings ask for it, mouse events. A report passes the device check
 * and the filter for touches made from the mouse, then may act as the mouse, and last changes the
 * finger records. One lock guards all records. The functions here let go of it before they send,
 * so they look a finger up again afterwards.
 */
#include "events/touch.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/support/failure.h"
#include "base/support/owned.h"
#include "base/support/saturate.h"
#include "base/support/string.h"
#include "base/support/vector.h"
#include "events/gesture.h"
#include "events/input_lock.h"
#include "events/mouse_state.h"
#include "events/queue.h"
#include "events/video_calls.h"

using namespace kiv::events;

namespace {

using FingerSlot = kiv::Owned<KIV_Finger>;

struct KIV_TouchDevice {
  KIV_TouchID id;
  KIV_TouchDeviceType type;
  kiv::String name;

  // The fingers that are down come first. The application holds pointers to the records, so none moves or is freed.
  kiv::Vector<FingerSlot> fingers;
  // Also the index of the first spare record, which the next finger down will reuse.
  int fingers_down = 0;

  FingerSlot* find(KIV_FingerID finger_id) {
    FingerSlot* slot = fingers.find([&](const FingerSlot& finger) { return finger->id == finger_id; });
    // Spare records keep their old ids, so a match may be a lifted finger. With two fingers down,
    // a match in slot 2 does not count.
    return slot && slot < fingers.begin() + fingers_down ? slot : nullptr;
  }

  // Does not look for a finger with the same id, so the caller must have removed an earlier
  // contact first.
  bool add(const KIV_Finger& finger) {
    if (fingers_down == fingers.count()) {
      auto record = kiv::make<KIV_Finger>();
      if (!record || !fingers.push(std::move(record))) return false;
    }
    *fingers[fingers_down++] = finger;
    return true;
  }

  void remove(KIV_FingerID finger_id) {
    // Only the owning slots change places. Lifting A from A, B, C leaves C, B, A with two down, so
    // the index of a finger can change while it is down.
    if (FingerSlot* slot = find(finger_id)) std::swap(*slot, fingers[--fingers_down]);
  }
};

struct Contact {
  KIV_TouchID touch_id;
  KIV_FingerID finger_id;

  bool operator==(const Contact&) const = default;
};

struct Touch {
  kiv::Vector<KIV_TouchDevice> devices;
  std::optional<Contact> mouse;  // The finger that acts as the mouse.

  // The pointer holds only under the lock, and only until a device is added or removed.
  KIV_TouchDevice* find(KIV_TouchID id) {
    return devices.find([&](const KIV_TouchDevice& device) { return device.id == id; });
  }

  // The device may go whenever the lock is not held, so every step of a report looks it up anew.
  KIV_Finger* find(Contact contact) {
    KIV_TouchDevice* device = find(contact.touch_id);
    FingerSlot* slot = device ? device->find(contact.finger_id) : nullptr;
    return slot ? slot->get() : nullptr;
  }

  void remove(KIV_TouchDevice& device) {
    // The id is needed before the swap, after which `device` refers to what was the last device.
    // That one takes over the freed index.
    if (mouse && mouse->touch_id == device.id) mouse.reset();
    KIV_GestureRemoveTouch(device.id);
    std::swap(device, devices.back());
    devices.pop();
  }
};

using LockedTouch = Locked<Touch>;

// Sets the error, and has the video driver register its devices again if it can.
void reportUnknownDevice(KIV_TouchID id) {
  const kiv::ScopedLock lock(kiv::video::lifetime_lock);
  KIV_VideoDevice* video = KIV_CurrentVideoDevice();
  if (video && video->ResetTouch) {
    kiv::fail("Unknown touch id %d, resetting", static_cast<int>(id));
    video->ResetTouch(video);
  } else {
    kiv::fail("Unknown touch device id %d, cannot reset", static_cast<int>(id));
  }
}

// Hands the device to `use`, under the lock that keeps it alive. False, with the error text set, for an unknown id.
template <class Use>
bool KIV_FindTouchById(KIV_TouchID id, Use use) {
  if (const LockedTouch touch; KIV_TouchDevice* device = touch->find(id)) {
    use(*device);
    return true;
  }
  // The lock ended with the if statement, so this call does not hold it while the driver resets
  // its devices.
  reportUnknownDevice(id);
  return false;
}

// One report of the platform about one finger.
struct Report {
  Contact contact;
  KIV_Window* window;
  float x;
  float y;
  float pressure;

  bool isForKnownDevice() const {
    // The callback is empty because only the look-up matters, with its error text and driver reset
    // for an unknown id.
    return KIV_FindTouchById(contact.touch_id, [](const KIV_TouchDevice&) {});
  }
  bool isUnwantedEcho() const { return contact.touch_id == KIV_MOUSE_TOUCHID && !mouse_settings.mouse_makes_touch; }
  // The mouse's own touch device is left out, or a click turned into a touch would come back as
  // another click.
  bool mayActAsMouse() const { return contact.touch_id != KIV_MOUSE_TOUCHID && mouse_settings.touch_makes_mouse; }
  KIV_Finger finger() const { return {contact.finger_id, x, y, pressure}; }

  bool send(KIV_EventType type, float at_x, float at_y, float dx = 0, float dy = 0) const {
    return post(KIV_TouchFingerEvent{type, 0, contact.touch_id, contact.finger_id, at_x, at_y, dx, dy, pressure,
                                     window ? window->id : 0});
  }
};

int toPixel(float position, int size) {
  // For a size of 100, 0.5 gives 50, while 1.0 gives 100 and is clamped to 99. A size of 0 counts
  // as 1, which keeps the upper bound from falling below 0.
  return std::clamp(kiv::saturate<int>(position * static_cast<float>(size)), 0, std::max(size, 1) - 1);
}

void movePointer(const Report& report) {
  // Loaded once, so that both axes use the same size even if the window is resized meanwhile.
  const KIV_Point size = report.window->input_size.load();
  KIV_PostMouseMotion(report.window, KIV_TOUCH_MOUSEID, false, toPixel(report.x, size.x), toPixel(report.y, size.y));
}

// The first finger down becomes the mouse, until it goes up. Tells whether this contact did either.
bool changeMouseFinger(Contact contact, bool down) {
  const LockedTouch touch;
  // A second finger going down is refused while the first holds the role. An up is refused unless
  // it comes from the holder, and also when there is none.
  if (down ? touch->mouse.has_value() : touch->mouse != contact) return false;
  touch->mouse = down ? std::optional(contact) : std::nullopt;
  return true;
}

void actAsMouse(const Report& report, bool down) {
  // The role changes hands even without a window; only the mouse events are left out then.
  if (!changeMouseFinger(report.contact, down) || !report.window) return;
  // The pointer moves first, so that the press happens where the finger is.
  if (down) movePointer(report);
  KIV_PostMouseButton(report.window, KIV_TOUCH_MOUSEID, down ? KIV_PRESSED : KIV_RELEASED, KIV_BUTTON_LEFT);
}

// A finger's record as it was before `replacement`, if any, is stored; nothing when the finger is not down.
std::optional<KIV_Finger> exchangeFinger(Contact contact, std::optional<KIV_Finger> replacement = std::nullopt) {
  const LockedTouch touch;
  KIV_Finger* finger = touch->find(contact);
  if (!finger) return std::nullopt;
  return replacement ? std::exchange(*finger, *replacement) : *finger;
}

// Watchers of the event still find the finger down.
bool lift(const Report& report) {
  const auto last = exchangeFinger(report.contact);
  if (!last) return false;
  // The place is the last one recorded; the report's own x and y are not used.
  const bool queued = report.send(KIV_FINGERUP, last->x, last->y);
  const LockedTouch touch;
  // The device or the finger may have gone during the send, in which case nothing is removed.
  if (KIV_TouchDevice* device = touch->find(report.contact.touch_id)) device->remove(last->id);
  return queued;
}

bool press(const Report& report) {
  lift(report);  // The platform may have lost the up of an earlier contact.
  bool added = false;
  KIV_FindTouchById(report.contact.touch_id, [&](KIV_TouchDevice& device) {
    added = device.add(report.finger());
    if (!added) kiv::outOfMemory();
  });
  // Sent outside the callback, since the callback runs under the lock.
  return added && report.send(KIV_FINGERDOWN, report.x, report.y);
}

}  // namespace

// The mouse has already added its own device.
int KIV_TouchStartup() { return 0; }

void KIV_TouchShutdown() {
  const LockedTouch touch;
  while (!touch->devices.empty()) touch->remove(touch->devices.back());
  touch->devices.reset();
}

int KIV_AddTouchDevice(KIV_TouchID id, KIV_TouchDeviceType type, const char* name) {
  const LockedTouch touch;
  // A known id keeps its type and name, and the caller gets its present index.
  if (const KIV_TouchDevice* known = touch->find(id)) return static_cast<int>(known - touch->devices.begin());
  kiv::String copy = kiv::String::copy(name ? name : "");
  if (!copy || !touch->devices.push({id, type, std::move(copy)})) return kiv::outOfMemory();
  KIV_GestureAddTouch(id);  // Fingers work without it.
  return touch->devices.count() - 1;
}

void KIV_RemoveTouchDevice(KIV_TouchID id) {
  // With no devices left a removal does nothing, instead of setting an error and making the driver
  // reset.
  if (KIV_GetNumTouchDevices() == 0) return;
  // The callback takes the lock that KIV_FindTouchById already holds, so one thread must be able
  // to take it twice.
  KIV_FindTouchById(id, [](KIV_TouchDevice& device) { LockedTouch()->remove(device); });
}

// Returns -1 for an unknown device, 1 when the finger event was queued and 0 otherwise. Mouse
// events go out before the finger's own.
int KIV_PostTouchContact(KIV_TouchID touch_id, KIV_FingerID finger_id, KIV_Window* window, bool down, float x, float y,
                         float pressure) {
  const Report report = {{touch_id, finger_id}, window, x, y, pressure};
  if (!report.isForKnownDevice()) return -1;
  if (report.isUnwantedEcho()) return 0;
  if (report.mayActAsMouse()) actAsMouse(report, down);
  return down ? press(report) : lift(report);
}

int KIV_PostTouchMotion(KIV_TouchID touch_id, KIV_FingerID finger_id, KIV_Window* window, float x, float y,
                        float pressure) {
  const Report report = {{touch_id, finger_id}, window, x, y, pressure};
  if (!report.isForKnownDevice()) return -1;
  if (report.isUnwantedEcho()) return 0;
  const bool is_mouse = report.mayActAsMouse() && LockedTouch()->mouse == report.contact;
  // Comes before the comparison below, so the mouse code gets even a report that changes nothing.
  if (is_mouse && window) movePointer(report);

  const auto last = exchangeFinger(report.contact, report.finger());
  // A motion of a finger that is not down counts as its press.
  if (!last) return KIV_PostTouchContact(touch_id, finger_id, window, true, x, y, pressure);
  if (x == last->x && y == last->y && pressure == last->pressure) return 0;
  // The deltas are measured from the record just replaced: from x 0.25 to 0.5, dx is 0.25.
  return report.send(KIV_FINGERMOTION, x, y, x - last->x, y - last->y);
}

int KIV_GetNumTouchDevices() { return LockedTouch()->devices.count(); }

KIV_TouchID KIV_GetTouchDevice(int index) {
  if (const LockedTouch touch; touch->devices.hasIndex(index)) return touch->devices[index].id;
  kiv::fail("Unknown touch device index %d", index);
  return 0;
}

const char* KIV_GetTouchName(int index) {
  if (const LockedTouch touch; touch->devices.hasIndex(index)) return touch->devices[index].name.c_str();
  return kiv::fail("Unknown touch device");
}

KIV_TouchDeviceType KIV_GetTouchDeviceType(KIV_TouchID id) {
  KIV_TouchDeviceType type = KIV_TOUCHDEVICE_INVALID;
  KIV_FindTouchById(id, [&](const KIV_TouchDevice& device) { type = device.type; });
  return type;
}

int KIV_GetNumTouchFingers(KIV_TouchID id) {
  int count = 0;
  KIV_FindTouchById(id, [&](const KIV_TouchDevice& device) { count = device.fingers_down; });
  return count;
}

// The index counts only fingers that are down. After the finger is lifted, its record may be
// filled with another finger's data, so compare the id before relying on a kept pointer.
KIV_Finger* KIV_GetTouchFinger(KIV_TouchID id, int index) {
  KIV_Finger* finger = nullptr;
  const bool known = KIV_FindTouchById(id, [&](const KIV_TouchDevice& device) {
    if (index >= 0 && index < device.fingers_down) finger = device.fingers[index].get();
  });
  // An unknown device has already set its own error text, which this one must not replace.
  if (known && !finger) kiv::fail("Unknown touch finger");
  return finger;
}
