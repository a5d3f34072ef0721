/*
 * Creates, binds and deletes GL contexts through the driver's hooks and tracks what each thread
 * has current. The thread's record decides whether a bind is needed and whether a swap or a swap
 * interval is allowed; the device separately remembers the window last made current by any thread.
 * Both are written together in recordBinding, after the driver has succeeded. Extension checks
 * look up their entry points in the loaded library.
 */
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "base/support/text.h"
#include "video/gl_functions.h"
#include "video/graphics_api.h"
#include "video/window.h"

using namespace kiv::video;

namespace {

// What a thread has made current. Nobody can clear another thread's record, so it names the device and the window by
// numbers that are never reused rather than by pointers.
struct Binding {
  uint64_t device_serial = 0;
  uint32_t window_id = 0;
  KIV_GLContext context = nullptr;
};
// constinit demands constant initialisation, so no initialiser has to run when a thread first uses
// its record.
constinit thread_local Binding thread_binding;

// A record made under another device counts as nothing bound. If the thread's record has serial 1
// and the device has 2, the caller gets window id 0 and a null context.
Binding bindingOn(const KIV_VideoDevice& device) {
  return thread_binding.device_serial == device.serial ? thread_binding : Binding{};
}

void recordBinding(KIV_VideoDevice& device, KIV_Window* window, KIV_GLContext context) {
  device.current_gl_window = window;
  // Id 0 stands for no window.
  thread_binding = {device.serial, window ? window->id : 0, context};
}

KIV_VideoDevice* validateGlWindow(const KIV_Window* window) {
  KIV_VideoDevice* device = validate(window);
  if (device && !window->has(KIV_WINDOW_OPENGL)) return kiv::fail("The specified window isn't an OpenGL window");
  return device;
}

const char* asText(const GLubyte* bytes) { return reinterpret_cast<const char*>(bytes); }

// Desktop GL lists its extensions one by one from version 3 on.
bool isIndexedExtension(std::string_view name) {
  const auto get_string = KIV_GL_FUNCTION(glGetStringi);
  const auto get_integer = KIV_GL_FUNCTION(glGetIntegerv);
  if (!get_string || !get_integer) return false;
  // Starts at 0, so a query that fails leaves the loop with nothing to do.
  GLint count = 0;
  get_integer(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    if (kiv::viewOf(asText(get_string(GL_EXTENSIONS, i))) == name) return true;
  }
  return false;
}

}  // namespace

void kiv::video::releaseContextOf(KIV_VideoDevice& device, KIV_Window& window) {
  // Both records are asked because they can differ: another thread may have bound a window since
  // this one did.
  const bool current = device.current_gl_window == &window || bindingOn(device).window_id == window.id;
  if (current && window.has(KIV_WINDOW_OPENGL)) KIV_GL_MakeCurrent(nullptr, nullptr);
}

void* KIV_GL_GetProcAddress(const char* name) {
  KIV_VideoDevice* device = requireDevice();
  if (!device) return nullptr;
  if (!device->GL_GetProcAddress) return noDynamicSupport(*device, "GL");
  // Even a driver that could answer is not asked before KIV_GL_LoadLibrary has taken a count.
  if (device->gl_library.load_count == 0) return kiv::fail("No GL driver has been loaded");
  if (!name) return kiv::invalidParameter("name");
  return device->GL_GetProcAddress(device, name);
}

KIV_Bool KIV_GL_ExtensionSupported(const char* name) {
  if (!name || !*name || kiv::contains(name, " ")) return KIV_FALSE;
  // An environment variable named like the extension hides it if its value starts with 0.
  if (kiv::viewOf(KIV_getenv(name)).starts_with('0')) return KIV_FALSE;
  const auto get_string = KIV_GL_FUNCTION(glGetString);
  if (!get_string) return KIV_FALSE;

  const char* version = asText(get_string(GL_VERSION));  // That of ES begins with words, and so counts as 0.
  // A version of "4.6.0" gives 4 and takes the indexed list, which core profiles require. "2.1"
  // gives 2 and "OpenGL ES 3.2" gives 0, and both read the single string.
  if (version && KIV_atoi(version) >= 3) return isIndexedExtension(name);
  return listsExtension(asText(get_string(GL_EXTENSIONS)), name);
}

KIV_GLContext KIV_GL_CreateContext(KIV_Window* window) {
  KIV_VideoDevice* device = validateGlWindow(window);
  KIV_GLContext context = device ? device->GL_CreateContext(device, window) : nullptr;
  // Recorded without a call to GL_MakeCurrent, which relies on the driver leaving a new context
  // current on this thread.
  if (context) recordBinding(*device, window, context);
  return context;
}

int KIV_GL_MakeCurrent(KIV_Window* window, KIV_GLContext context) {
  KIV_VideoDevice* device = requireDevice();
  if (!device) return -1;
  // Compared with this thread's record, so a context that is current on another thread still goes
  // to the driver.
  if (context == bindingOn(*device).context && window == KIV_GL_GetCurrentWindow()) return 0;

  // A null context means release, whatever window came with it.
  if (!context) window = nullptr;
  if (window && !validateGlWindow(window)) return -1;
  if (context && !window && !device->gl_allow_no_surface) {
    return kiv::fail("Use of OpenGL without a window is not supported on this platform");
  }
  if (device->GL_MakeCurrent) {
    // A failure returns before the record is written, so the previous binding stays on record.
    if (const int result = device->GL_MakeCurrent(device, window, context); result != 0) return result;
  }
  recordBinding(*device, window, context);
  return 0;
}

KIV_Window* KIV_GL_GetCurrentWindow() {
  const KIV_VideoDevice* device = requireDevice();
  // Looked up by id each time, so the record never holds a pointer to a window that has been
  // destroyed.
  return device ? KIV_GetWindowFromID(bindingOn(*device).window_id) : nullptr;
}

KIV_GLContext KIV_GL_GetCurrentContext() {
  const KIV_VideoDevice* device = requireDevice();
  return device ? bindingOn(*device).context : nullptr;
}

void KIV_GL_DeleteContext(KIV_GLContext context) {
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  if (!device || !context) return;
  // Unbound before it is deleted, so this thread's record never names a dead context. Bindings of
  // other threads are not touched.
  if (bindingOn(*device).context == context) KIV_GL_MakeCurrent(nullptr, nullptr);
  callDriver(device, &KIV_VideoDevice::GL_DeleteContext, context);
}

void KIV_GL_GetDrawableSize(KIV_Window* window, int* w, int* h) {
  reportPixelSize(window, &KIV_VideoDevice::GL_GetDrawableSize, w, h);
}

int KIV_GL_SetSwapInterval(int interval) {
  KIV_VideoDevice* device = requireDevice();
  if (!device) return -1;
  if (!bindingOn(*device).context) return kiv::fail("No OpenGL context has been made current");
  if (!device->GL_SetSwapInterval) return kiv::fail("Setting the swap interval is not supported");
  return device->GL_SetSwapInterval(device, interval);
}

// Gives 0 when there is no device, context or hook, which looks the same as an interval of 0.
int KIV_GL_GetSwapInterval() {
  KIV_VideoDevice* device = requireDevice();
  return device && bindingOn(*device).context && device->GL_GetSwapInterval ? device->GL_GetSwapInterval(device) : 0;
}

int KIV_SwapWindowChecked(KIV_Window* window) {
  KIV_VideoDevice* device = validateGlWindow(window);
  if (!device) return -1;
  // Only the thread that has this window current may swap it; being current on another thread does
  // not count.
  if (bindingOn(*device).window_id != window->id) return kiv::fail("The specified window has not been made current");
  return device->GL_SwapWindow(device, window);
}

void KIV_GL_SwapWindow(KIV_Window* window) { KIV_SwapWindowChecked(window); }
