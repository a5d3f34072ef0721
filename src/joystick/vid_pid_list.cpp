/*
 * Parses hint text into the included and excluded halves of a device list and tells whether a
 * vendor and product pair is in the list. Each hint callback gets its own hint's new value, reads
 * the other hint itself and, under the joystick lock, has both halves parsed afresh. While the
 * watching flag is off, a callback changes nothing.
 */
#include "joystick/vid_pid_list.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "KIV_hints.h"
#include "KIV_rwops.h"
#include "KIV_string.h"
#include "base/hints.h"
#include "base/support/owned.h"
#include "joystick/lock.h"

using kiv::usb::DeviceId;

namespace {

// Finds the next "0x" and moves text past its number. In "0x045e/0x028e" the first call gives
// 0x045e and leaves text at the slash.
std::optional<uint16_t> takeNumber(const char*& text) {
  const char* start = std::strstr(text, "0x");
  if (!start) return std::nullopt;
  char* end = nullptr;
  const long number = KIV_strtol(start, &end, 0);
  // Goes on by at least one character, so a bare "0x" is not found again and the parse loop ends.
  text = std::max<const char*>(end, start + 1);
  // Keeps the low 16 bits: 0x12345 becomes 0x2345.
  return static_cast<uint16_t>(number);
}

void KIV_ParseVidPidText(const char* text, kiv::Vector<DeviceId>& entries) {
  entries.clear();
  kiv::Buffer<char> file;
  if (text && *text == '@') {
    // The buffer owns the text that the loop walks, so it has to outlive the loop.
    file.reset(static_cast<char*>(KIV_LoadFile(text + 1, nullptr)));
    text = file.get();
  }
  while (text) {
    const auto vendor = takeNumber(text);
    const auto product = takeNumber(text);
    // Running out of numbers is the normal way out. A vendor without a product is dropped.
    if (!vendor || !product || !entries.push(kiv::usb::deviceId(*vendor, *product))) return;
  }
}

void KIV_ReloadVidPidList(KIV_VidPidList& list, const char* included, const char* excluded) {
  if (!list.watching) return;
  KIV_ParseVidPidText(included, list.included);
  KIV_ParseVidPidText(excluded, list.excluded);
}

void KIV_VidPidListIncludedChanged(void* userdata, const char*, const char*, const char* included) {
  auto& list = *static_cast<KIV_VidPidList*>(userdata);
  const kiv::joystick::Lock lock;
  KIV_ReloadVidPidList(list, included, list.excluded_hint ? kiv::HintValue(list.excluded_hint).get() : nullptr);
}

void KIV_VidPidListExcludedChanged(void* userdata, const char*, const char*, const char* excluded) {
  auto& list = *static_cast<KIV_VidPidList*>(userdata);
  const kiv::joystick::Lock lock;
  KIV_ReloadVidPidList(list, kiv::HintValue(list.included_hint).get(), excluded);
}

bool has(std::span<const DeviceId> entries, DeviceId id) { return std::ranges::find(entries, id) != entries.end(); }

}  // namespace

void KIV_InitVidPidList(KIV_VidPidList* list) {
  // Added while watching is still false, so a call this early leaves the list alone.
  if (list->excluded_hint) KIV_AddHintCallback(list->excluded_hint, KIV_VidPidListExcludedChanged, list);
  list->watching = true;
  KIV_AddHintCallback(list->included_hint, KIV_VidPidListIncludedChanged, list);  // Its first call loads both halves.
}

void KIV_FreeVidPidList(KIV_VidPidList* list) {
  KIV_DelHintCallback(list->included_hint, KIV_VidPidListIncludedChanged, list);
  if (list->excluded_hint) KIV_DelHintCallback(list->excluded_hint, KIV_VidPidListExcludedChanged, list);
  const kiv::joystick::Lock lock;  // A call that is still under way elsewhere finds the list no longer watching.
  list->included.reset();
  list->excluded.reset();
  list->watching = false;
}

bool KIV_VidPidListContains(uint16_t vendor, uint16_t product, const KIV_VidPidList* list) {
  const DeviceId id = kiv::usb::deviceId(vendor, product);
  // An exclusion wins even over a built-in entry.
  return !has(list->excluded, id) && (has(list->built_in, id) || has(list->included, id));
}
