/*
 * Sets, gets and checks two texts, the clipboard and the primary selection, with one set of
 * helpers steered by a table of member pointers. Each helper finds the current device, then calls
 * the driver's operation if it has one, else uses a string in the device, which lasts only as long
 * as the device. The three operations are tested separately, so a driver has to fill in all of a
 * store's or none for them to agree.
 */
#include "KIV_clipboard.h"
#include "KIV_string.h"
#include "base/support/failure.h"
#include "video/device.h"

namespace {

using Device = KIV_VideoDevice;

// A place for a text: the driver's where it has the operations, else a field of the device.
struct TextStore {
  // Only for error text, as in "must be initialized to get primary selection text".
  const char* name;
  decltype(&Device::SetClipboardText) set;
  decltype(&Device::GetClipboardText) get;
  decltype(&Device::HasClipboardText) has;
  kiv::String Device::*field;
};

constexpr TextStore kClipboard = {"clipboard", &Device::SetClipboardText, &Device::GetClipboardText,
                                  &Device::HasClipboardText, &Device::clipboard_text};
constexpr TextStore kPrimarySelection = {"primary selection", &Device::SetPrimarySelectionText,
                                         &Device::GetPrimarySelectionText, &Device::HasPrimarySelectionText,
                                         &Device::primary_selection_text};

Device* deviceTo(const char* verb, const TextStore& store) {
  Device* device = KIV_CurrentVideoDevice();
  if (!device) return kiv::fail("Video subsystem must be initialized to %s %s text", verb, store.name);
  return device;
}

char* copyOf(const char* text) {
  char* copy = KIV_strdup(text);
  if (!copy) return kiv::outOfMemory();
  return copy;
}

int setText(const TextStore& store, const char* text) {
  Device* device = deviceTo("set", store);
  if (!device) return -1;
  // Null clears the text, and drivers do not have to handle it.
  if (!text) text = "";
  if (device->*store.set) return (device->*store.set)(device, text);
  return (device->*store.field).assign(text) ? 0 : kiv::outOfMemory();
}

char* getText(const TextStore& store) {
  Device* device = deviceTo("get", store);
  // The error text is set, but the caller still gets an allocated empty string that it can free
  // like any other; null is left to mean a failed copy.
  if (!device) return copyOf("");
  return device->*store.get ? (device->*store.get)(device) : copyOf((device->*store.field).c_str());
}

bool hasText(const TextStore& store) {
  Device* device = deviceTo("check", store);
  if (!device) return false;
  return device->*store.has ? (device->*store.has)(device) : !(device->*store.field).empty();
}

}  // namespace

int KIV_SetClipboardText(const char* text) { return setText(kClipboard, text); }
char* KIV_GetClipboardText() { return getText(kClipboard); }
KIV_Bool KIV_HasClipboardText() { return hasText(kClipboard); }

int KIV_SetPrimarySelectionText(const char* text) { return setText(kPrimarySelection, text); }
char* KIV_GetPrimarySelectionText() { return getText(kPrimarySelection); }
KIV_Bool KIV_HasPrimarySelectionText() { return hasText(kPrimarySelection); }
