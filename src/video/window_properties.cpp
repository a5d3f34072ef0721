/*
 * Keeps what is attached to a window: title, icon, named data, opacity and hit test, and answers
 * for its ID, flags and native details. The title and icon are stored first and then passed to the
 * driver, while the opacity and hit test are stored only after the driver has accepted them. Names
 * and titles are copied into the window, but the pointers in the named data remain the caller's
 * business.
 */
#include <algorithm>
#include <string_view>
#include <utility>

#include "base/support/out_parameter.h"
#include "video/window.h"

using namespace kiv::video;

// The caller provides this struct and the driver fills it, so both must agree on its size. A
// change of size stops the build here.
static_assert(sizeof(KIV_SysWMinfo) == 72);

namespace {

bool validateDataName(const KIV_Window* window, const char* name) {
  if (!validate(window)) return false;
  if (name && *name) return true;
  kiv::invalidParameter("name");
  return false;
}

KIV_WindowDataEntry* findData(KIV_Window& window, std::string_view name) {
  return window.named_data.find([&](const KIV_WindowDataEntry& entry) { return name == entry.name.view(); });
}

}  // namespace

uint32_t KIV_GetWindowID(KIV_Window* window) { return validate(window) ? window->id : 0; }

KIV_WindowFlags KIV_GetWindowFlags(KIV_Window* window) { return validate(window) ? window->flags.load() : 0; }

void KIV_SetWindowTitle(KIV_Window* window, const char* title) {
  KIV_VideoDevice* device = validate(window);
  // A caller may pass back the pointer it got from KIV_GetWindowTitle. Returning early avoids
  // assigning the title from its own buffer.
  if (!device || title == window->title.get()) return;
  if (!window->title.assign(title ? title : "")) {
    kiv::outOfMemory();
    return;
  }
  callDriver(device, &KIV_VideoDevice::SetWindowTitle, window);
}

const char* KIV_GetWindowTitle(KIV_Window* window) { return validate(window) ? window->title.c_str() : ""; }

void KIV_SetWindowIcon(KIV_Window* window, KIV_Surface* icon) {
  KIV_VideoDevice* device = validate(window);
  if (!device || !icon) return;
  // The window keeps a converted copy, so the driver meets one pixel format whatever the caller
  // passed. If the conversion fails, the window is left without an icon and the driver is not
  // called.
  window->icon.reset(KIV_ConvertSurfaceFormat(icon, KIV_PIXELFORMAT_ARGB8888, 0));
  if (window->icon) callDriver(device, &KIV_VideoDevice::SetWindowIcon, window, window->icon.get());
}

// Returns the pointer stored before, and null data removes the entry. Setting "a" to p gives null,
// then setting it to q gives p, then setting it to null gives q and leaves no entry.
void* KIV_SetWindowData(KIV_Window* window, const char* name, void* data) {
  if (!validateDataName(window, name)) return nullptr;
  if (KIV_WindowDataEntry* entry = findData(*window, name)) {
    void* previous = std::exchange(entry->data, data);
    if (!data) window->named_data.erase(entry);
    return previous;
  }
  if (!data) return nullptr;
  kiv::String copy = kiv::String::copy(name);
  // The result is null whether the new entry was stored or memory ran out; only the error tells
  // the two apart.
  if (!copy || !window->named_data.push({std::move(copy), data})) return kiv::outOfMemory();
  return nullptr;
}

void* KIV_GetWindowData(KIV_Window* window, const char* name) {
  const KIV_WindowDataEntry* entry = validateDataName(window, name) ? findData(*window, name) : nullptr;
  return entry ? entry->data : nullptr;
}

int KIV_SetWindowOpacity(KIV_Window* window, float opacity) {
  // A request for 1.5 becomes 1.0 and one for -1 becomes 0.0, so the driver sees only this range.
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  const int result = askDriver(&KIV_VideoDevice::SetWindowOpacity, window, opacity);
  // After a failure KIV_GetWindowOpacity goes on reporting the last accepted value.
  if (result == 0) window->opacity = opacity;
  return result;
}

int KIV_GetWindowOpacity(KIV_Window* window, float* opacity) {
  if (!validate(window)) return -1;
  kiv::storeIfWanted(opacity, window->opacity);
  return 0;
}

int KIV_SetWindowHitTest(KIV_Window* window, KIV_HitTest callback, void* data) {
  const KIV_VideoDevice* device = validate(window);
  if (!device) return -1;
  if (!device->SetWindowHitTest) return kiv::unsupported();
  // The driver learns only whether a test is wanted; the callback itself stays in the window. A
  // refusal leaves the earlier callback and its data in force.
  if (device->SetWindowHitTest(window, callback != nullptr) == -1) return -1;
  window->hit_test = callback;
  window->hit_test_data = data;
  return 0;
}

KIV_Bool KIV_GetWindowWMInfo(KIV_Window* window, KIV_SysWMinfo* info) {
  KIV_VideoDevice* device = validate(window);
  if (!device) return KIV_FALSE;
  if (!info) {
    kiv::invalidParameter("info");
    return KIV_FALSE;
  }
  // Set before the driver is asked, so a caller whose driver lacks the operation finds an unknown
  // subsystem instead of stale content.
  info->subsystem = KIV_SYSWM_UNKNOWN;
  if (device->GetWindowWMInfo) return device->GetWindowWMInfo(device, window, info);
  kiv::unsupported();
  return KIV_FALSE;
}
