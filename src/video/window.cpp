// The life of a window: creation, the list that makes it valid, re-creation and destruction.
#include "video/window.h"

#include <algorithm>

#include "KIV_hints.h"
#include "KIV_init.h"
#include "base/support/scope.h"
#include "events/keyboard.h"
#include "events/mouse.h"
#include "events/queue.h"
#include "video/display.h"
#include "video/graphics_api.h"
#include "video/render_calls.h"

namespace kiv::video {
namespace {

constexpr int kMaxWindowSide = 16384;

constexpr KIV_WindowFlags kExclusiveKinds = KIV_WINDOW_KIND_1 | KIV_WINDOW_KIND_2 | KIV_WINDOW_KIND_3;

// What a window has while the driver makes it; the other requests are carried out afterwards.
constexpr KIV_WindowFlags kCreationFlags = kGraphicsFlags | KIV_WINDOW_BORDERLESS | KIV_WINDOW_RESIZABLE |
                                           KIV_WINDOW_MINIMIZED | KIV_WINDOW_HIGH_DPI | KIV_WINDOW_ALWAYS_ON_TOP |
                                           KIV_WINDOW_KIND_0 | kExclusiveKinds;
// Pins the combined value, so a change to any of these flags is noticed at compile time.
static_assert(kCreationFlags == 0x300FA072);

// Walks the list from the newest window. The lock is released on return, so a caller that goes on
// to use the window must hold lifetime_lock itself or know that nobody destroys it. Callers that
// do hold it make the lock nest.
template <class Predicate>
KIV_Window* findWindow(Predicate matches) {
  ScopedLock lock(lifetime_lock);
  const KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  KIV_Window* window = device ? device->windows : nullptr;
  while (window && !matches(*window)) window = window->next;
  return window;
}

// New windows go to the head, which is why ids fall along the list. From here on isLiveWindow
// accepts the window.
void link(KIV_VideoDevice& device, KIV_Window& window) {
  ScopedLock lock(lifetime_lock);
  window.next = std::exchange(device.windows, &window);
  if (window.next) window.next->prev = &window;
}

// A window without a predecessor is the head, so the device's pointer moves instead: taking 3 out
// of 3, 2, 1 leaves the device at 2.
void unlink(KIV_VideoDevice& device, KIV_Window& window) {
  ScopedLock lock(lifetime_lock);
  if (window.next) window.next->prev = window.prev;
  (window.prev ? window.prev->next : device.windows) = window.next;
}

void resetFlags(KIV_Window& window, KIV_WindowFlags flags) { window.flags = window.last_fullscreen_flags = flags; }

// The window takes over the library count that its flags stand for; without memory that count is given back.
KIV_Window* newWindow(KIV_VideoDevice& device, KIV_WindowFlags flags) {
  KIV_Window* window = make<KIV_Window>().release();
  if (!window) {
    unloadGraphicsLibraries(flags);
    return outOfMemory();
  }
  // Ids rise and are not handed out again, which lets KnownWindow tell a new window from a dead
  // one at the same address.
  window->id = device.next_window_id++;
  resetFlags(*window, flags);
  return window;
}

void setGeometry(KIV_Window& window, const KIV_Rect& rect) {
  window.x = rect.x;
  window.y = rect.y;
  window.setSize(rect.w, rect.h);
}

void place(KIV_Window& window, KIV_Rect rect) {
  // The size is limited before the centring below uses it: 0 becomes 1 and 20000 becomes 16384.
  rect.w = std::clamp(rect.w, 1, kMaxWindowSide);
  rect.h = std::clamp(rect.h, 1, kMaxWindowSide);
  setGeometry(window, rect);
  // The codes are already stored in the window when its display is looked up. Each axis is
  // replaced on its own, so a window can be centred across and still keep a given y.
  if (isPositionCode(rect.x) || isPositionCode(rect.y)) {
    KIV_VideoDisplay* display = KIV_DisplayOfWindow(&window);
    const KIV_Point centered = centeredIn(display ? boundsOf(*display) : KIV_Rect{}, rect.w, rect.h);
    if (isPositionCode(rect.x)) window.x = centered.x;
    if (isPositionCode(rect.y)) window.y = centered.y;
  }
  // Recorded before coverDisplay can change the geometry, so the size and place outside fullscreen
  // are not lost.
  window.windowed = {window.x, window.y, window.w, window.h};
}

// A window that starts in fullscreen is made at that size at once.
void coverDisplay(KIV_Window& window, KIV_WindowFlags flags) {
  KIV_VideoDisplay* display = KIV_DisplayOfWindow(&window);
  if (!display) return;
  KIV_Rect bounds = boundsOf(*display);
  // The whole mask has to match; a test for any common bit would also accept a partial match.
  const bool desktop = (flags & KIV_WINDOW_FULLSCREEN_DESKTOP) == KIV_WINDOW_FULLSCREEN_DESKTOP;
  if (!desktop && (window.w != bounds.w || window.h != bounds.h)) {
    KIV_DisplayMode mode = {.w = window.w, .h = window.h};
    // The mode is both request and answer. If 800x600 is asked for on a larger display, the
    // closest mode supplies the size while the display still supplies the position; without a
    // match the window covers the display.
    if (KIV_FindClosestModeOfDisplay(display, &mode, &mode)) {
      bounds.w = mode.w;
      bounds.h = mode.h;
    }
  }
  setGeometry(window, bounds);
  window.fullscreen_mode.w = bounds.w;
  window.fullscreen_mode.h = bounds.h;
}

KIV_WindowFlags withDefaultFlags(const KIV_VideoDevice& device, KIV_WindowFlags flags) {
  // A window that names no graphics API gets OpenGL where the driver can create contexts, unless
  // the application brings a context of its own.
  if (!(flags & kGraphicsFlags) && device.GL_CreateContext && !KIV_HasExternalGLContext()) flags |= KIV_WINDOW_OPENGL;
  if (KIV_GetHintBoolean("KIV_VIDEO_HIGHDPI_DISABLED", false)) flags &= ~KIV_WINDOW_HIGH_DPI;
  return flags;
}

// Loads what the hints want for a foreign window and adds the matching flag. On failure nothing stays loaded.
int loadForeignGraphics(KIV_VideoDevice& device, KIV_WindowFlags& flags) {
  if (KIV_GetHintBoolean("KIV_VIDEO_FOREIGN_WINDOW_OPENGL", false)) {
    // Nothing is loaded yet if either call fails, so there is nothing to undo.
    if (checkGraphicsFlags(device, KIV_WINDOW_OPENGL) < 0 || loadGraphicsLibrary(KIV_WINDOW_OPENGL) < 0) return -1;
    flags |= KIV_WINDOW_OPENGL;
  }
  if (!KIV_GetHintBoolean("KIV_VIDEO_FOREIGN_WINDOW_VULKAN", false)) return 0;

  // From here a failure must give back the OpenGL library that may be loaded above. The guard
  // reads `flags` when it runs, so the Vulkan flag is added only after it is dismissed.
  ScopeExit undo([&] { unloadGraphicsLibraries(flags); });
  if (checkGraphicsFlags(device, KIV_WINDOW_VULKAN) < 0) return -1;
  if (flags & KIV_WINDOW_OPENGL) return fail("Vulkan and OpenGL not supported on same window");
  if (loadGraphicsLibrary(KIV_WINDOW_VULKAN) < 0) return -1;
  undo.dismiss();
  flags |= KIV_WINDOW_VULKAN;
  return 0;
}

void updateDragAndDrop(const KIV_VideoDevice& device, KIV_Window& window) {
  if (!device.AcceptDragAndDrop) return;
  // One of the two event types is enough to accept drops.
  device.AcceptDragAndDrop(&window, events::isEnabled(KIV_DROPFILE) || events::isEnabled(KIV_DROPTEXT));
}

// After a re-creation the driver's window is new while the KIV_Window still has its properties, so
// those that were set are handed over again.
void reapplyProperties(KIV_VideoDevice* device, KIV_Window* window) {
  if (window->title) callDriver(device, &KIV_VideoDevice::SetWindowTitle, window);
  if (window->icon) callDriver(device, &KIV_VideoDevice::SetWindowIcon, window, window->icon.get());
  if (window->min_w || window->min_h) callDriver(device, &KIV_VideoDevice::SetWindowMinimumSize, window);
  if (window->max_w || window->max_h) callDriver(device, &KIV_VideoDevice::SetWindowMaximumSize, window);
  if (window->hit_test) device->SetWindowHitTest(window, true);
}

// Each step posts events. Tells whether the window outlived their watchers.
bool releaseInput(KIV_Window& window) {
  const KnownWindow known(window);
  if (KIV_GetKeyboardFocus() == &window) KIV_SetKeyboardFocusWindow(nullptr);
  // A watcher may have freed the window during the step before, and the next line reads it.
  if (!known.isLive()) return false;
  if (window.has(KIV_WINDOW_MOUSE_CAPTURE)) KIV_UpdateMouseCapture(true);
  if (!known.isLive()) return false;
  if (KIV_GetMouseFocus() == &window) KIV_SetMouseFocusWindow(nullptr);
  return known.isLive();
}

// These pointers would otherwise go on pointing at freed memory once the window is gone.
void forgetReferencesTo(KIV_VideoDevice& device, const KIV_Window& window) {
  const auto forget = [&](auto& reference) {
    if (reference == &window) reference = nullptr;
  };
  for (KIV_VideoDisplay& display : device.displays) forget(display.fullscreen_window);
  forget(device.grabbed_window);
  forget(device.current_gl_window);
}

}  // namespace

bool isLiveWindow(const KIV_Window* window) {
  // Only addresses are compared, so null and stale pointers may be asked about. A new window at an
  // old address passes, however; KnownWindow exists for that case.
  return findWindow([&](const KIV_Window& listed) { return &listed == window; }) != nullptr;
}

KIV_VideoDevice* validate(const KIV_Window* window) {
  KIV_VideoDevice* device = requireDevice();
  if (device && !isLiveWindow(window)) return fail("Invalid window");
  return device;
}

// The window must be live and a device must exist at this point, as both are read.
KnownWindow::KnownWindow(const KIV_Window& window)
    : window_(&window), id_(window.id), device_serial_(KIV_CurrentVideoDevice()->serial) {}

bool KnownWindow::isLive() const {
  ScopedLock lock(lifetime_lock);  // Over the device too, which a restart of video replaces.
  const KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  // The address alone is not enough: if window 5 is freed and window 6 lands in the same memory,
  // the id differs. The serial covers a restart of video, after which ids may repeat.
  return device && device->serial == device_serial_ &&
         findWindow([this](const KIV_Window& listed) { return &listed == window_ && listed.id == id_; });
}

KIV_VideoDevice* KnownWindow::validate() const {
  KIV_VideoDevice* device = requireDevice();
  if (device && !isLive()) return fail("Invalid window");
  return device;
}

// A watcher of the events that the first steps post may stop video, which destroys the window then and there.
void destroyWindow(KIV_VideoDevice& device, KIV_Window& window) {
  const KnownWindow known(window);
  // Set before the first event goes out, so that a watcher's KIV_DestroyWindow on this window
  // returns at once instead of starting over.
  window.is_destroying = true;
  if (!window.has(KIV_WINDOW_FOREIGN)) KIV_HideWindow(&window);
  if (!known.isLive() || !releaseInput(window)) return;
  // The order runs from dependent to foundation: framebuffer, renderer, context, then the driver's
  // window. The renderer's cleanup relies on the framebuffer being gone and the window still being
  // valid.
  destroySurface(device, window);
  render::forgetWindow(&window);
  releaseContextOf(device, window);
  callDriver(&device, &KIV_VideoDevice::DestroyWindow, &window);
  // Until the driver let go of the window, the platform's input could give it a focus back.
  if (!releaseInput(window)) return;
  // Follows the driver's DestroyWindow, which may still need the library; the offscreen driver
  // destroys its EGL surface there.
  dropGraphicsLibraries(window);
  forgetReferencesTo(device, window);
  // The window stays in the list until all other steps are done, because calls made by them may
  // validate it.
  unlink(device, window);
  KIV_free(window.shaper);
  destroy(&window);
}

// For a window whose setup failed. The teardown calls may set errors of their own, so the original
// reason is kept, and the result can be returned directly as the caller's failure.
Failure abandonWindow(KIV_VideoDevice& device, KIV_Window& window) {
  KeepError reason;
  destroyWindow(device, window);
  return failed();
}

}  // namespace kiv::video

using namespace kiv::video;

KIV_Window* KIV_CreateWindow(const char* title, int x, int y, int w, int h, KIV_WindowFlags flags) {
  // The first window starts video if the application has not done so.
  if (!KIV_CurrentVideoDevice() && KIV_Init(KIV_INIT_VIDEO) < 0) return nullptr;
  KIV_VideoDevice* device = requireDevice();
  if (!device) return nullptr;
  callDriver(device, &KIV_VideoDevice::PrepareCreateWindow);

  // Defaults come before the checks, so an OpenGL flag added here is checked and has its library
  // loaded like a requested one.
  flags = withDefaultFlags(*device, flags);
  if (checkExclusiveFlags(flags, kExclusiveKinds) < 0 || checkGraphicsFlags(*device, flags) < 0) return nullptr;
  if (loadGraphicsLibrary(flags) < 0) return nullptr;
  // The window starts hidden with only the flags that the driver needs;
  // KIV_ApplyInitialWindowFlags later works from the full set. From here the window answers for
  // the library count, so destroying it also gives that back.
  KIV_Window* window = newWindow(*device, (flags & kCreationFlags) | KIV_WINDOW_HIDDEN);
  if (!window) return nullptr;

  place(*window, {x, y, w, h});
  if (flags & KIV_WINDOW_FULLSCREEN) coverDisplay(*window, flags);
  window->last_display_index = displayIndexOf(*window);
  // Linked before the driver runs, so that calls which validate the window already accept it
  // during creation.
  link(*device, *window);
  const KnownWindow known(*window);
  if (device->CreateWindow && device->CreateWindow(device, window) < 0) return abandonWindow(*device, *window);

  // The driver saw this as a wish for creation; KIV_ApplyInitialWindowFlags carries it out as a
  // change of state.
  window->setFlags(KIV_WINDOW_MINIMIZED, false);
  if (title) KIV_SetWindowTitle(window, title);
  KIV_ApplyInitialWindowFlags(window, flags);
  // A watcher of the window's first events may have destroyed it.
  if (!known.validate()) return nullptr;
  KIV_UpdateFullscreenState(window, isFullscreenVisible(*window));
  // The fullscreen update may reach watchers too, so the window is checked once more before it is
  // handed out.
  return known.validate() ? window : nullptr;
}

KIV_Window* KIV_CreateWindowFrom(const void* native) {
  KIV_VideoDevice* device = requireDevice();
  if (!device) return nullptr;
  if (!device->CreateWindowFrom) return kiv::unsupported();

  KIV_WindowFlags flags = KIV_WINDOW_FOREIGN;
  // A failure here leaves no library loaded, so a plain return is enough.
  if (loadForeignGraphics(*device, flags) < 0) return nullptr;
  KIV_Window* window = newWindow(*device, flags);
  if (!window) return nullptr;

  link(*device, *window);
  if (device->CreateWindowFrom(device, window, native) < 0) return abandonWindow(*device, *window);
  // Looked up only after the driver has taken on the native window, as no geometry was set here
  // before.
  window->last_display_index = displayIndexOf(*window);
  updateDragAndDrop(*device, *window);
  return window;
}

void KIV_ApplyInitialWindowFlags(KIV_Window* window, KIV_WindowFlags flags) {
  updateDragAndDrop(*KIV_CurrentVideoDevice(), *window);
  if (flags & KIV_WINDOW_MAXIMIZED) KIV_MaximizeWindow(window);
  if (flags & KIV_WINDOW_MINIMIZED) KIV_MinimizeWindow(window);
  // The full flags are passed on, since they also tell desktop fullscreen from a mode of its own.
  if (flags & KIV_WINDOW_FULLSCREEN) KIV_SetWindowFullscreen(window, flags);
  if (flags & KIV_WINDOW_MOUSE_GRABBED) KIV_SetWindowGrab(window, KIV_TRUE);
  if (flags & KIV_WINDOW_KEYBOARD_GRABBED) KIV_SetWindowKeyboardGrab(window, KIV_TRUE);
  // Showing comes last, so the window appears with its other requests already made.
  if (!(flags & KIV_WINDOW_HIDDEN)) KIV_ShowWindow(window);
}

// Replaces the driver's window and the graphics library underneath while the KIV_Window keeps its
// address, id and place in the list, so the application's pointer remains good.
int KIV_RecreateWindowWithFlags(KIV_Window* window, KIV_WindowFlags flags) {
  KIV_VideoDevice* device = validate(window);
  // Flags that the device cannot serve are refused before anything is torn down.
  if (!device || checkGraphicsFlags(*device, flags) < 0) return -1;

  const KnownWindow known(*window);
  const bool foreign = window->has(KIV_WINDOW_FOREIGN);
  if (!foreign) KIV_HideWindow(window);
  if (!known.validate()) return -1;  // A watcher of the hiding may have destroyed it.
  destroySurface(*device, *window);
  releaseContextOf(*device, *window);
  // A foreign window was not made by the driver's CreateWindow, so it is neither destroyed here
  // nor created again below.
  if (!foreign) callDriver(device, &KIV_VideoDevice::DestroyWindow, window);
  // The old libraries are dropped while the window's flags still name them; the new flags are set
  // only after the new library has loaded.
  dropGraphicsLibraries(*window);
  if (loadGraphicsLibrary(flags) < 0) return -1;

  window->is_destroying = false;
  resetFlags(*window, (flags & kCreationFlags) | KIV_WINDOW_HIDDEN);
  // The reset above replaced every flag, so this property of the window has to be put back.
  window->setFlags(KIV_WINDOW_FOREIGN, foreign);
  if (!foreign && device->CreateWindow && device->CreateWindow(device, window) < 0) {
    dropGraphicsLibraries(*window);
    return -1;
  }
  // Title, icon and size limits reach the new window before it can be shown.
  reapplyProperties(device, window);
  KIV_ApplyInitialWindowFlags(window, flags);
  return known.validate() ? 0 : -1;
}

void KIV_DestroyWindow(KIV_Window* window) {
  // Null and already destroyed windows end here with the error text set, before is_destroying is
  // read.
  KIV_VideoDevice* device = validate(window);
  // An event watcher may answer the window's last events by destroying it.
  if (device && !window->is_destroying) destroyWindow(*device, *window);
}

void KIV_RefreshDragAndDrop() {
  // Held for the whole walk, so no other thread can take a window out from under it.
  kiv::ScopedLock lock(lifetime_lock);
  const KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device) return;
  for (KIV_Window* window = device->windows; window; window = window->next) updateDragAndDrop(*device, *window);
}

bool KIV_AnyWindowExists() {
  return findWindow([](const KIV_Window&) { return true; }) != nullptr;
}

KIV_Window* KIV_WindowWithInputFocus() {
  // If several windows had the flag, the newest would be returned; null means that none has it.
  return findWindow([](const KIV_Window& window) { return window.has(KIV_WINDOW_INPUT_FOCUS); });
}

KIV_Window* KIV_GetWindowFromID(uint32_t id) {
  // The id of a destroyed window gives null rather than some newer window.
  return findWindow([id](const KIV_Window& window) { return window.id == id; });
}
