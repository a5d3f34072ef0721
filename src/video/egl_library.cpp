// Loading EGL and opening its display.
#include <algorithm>
#include <span>

#include "KIV_hints.h"
#include "KIV_log.h"
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "base/support/failure.h"
#include "video/egl.h"
#include "video/graphics_api.h"

using namespace kiv::video;

namespace {

// Devices beyond this number are ignored, so the largest index that the device hint can name is 7.
constexpr int kMaxEglDevices = 8;

// From EGL_SUCCESS on.
constexpr const char* kErrorNames[] = {
    "EGL_SUCCESS",           "EGL_NOT_INITIALIZED",   "EGL_BAD_ACCESS",          "EGL_BAD_ALLOC",   "EGL_BAD_ATTRIBUTE",
    "EGL_BAD_CONFIG",        "EGL_BAD_CONTEXT",       "EGL_BAD_CURRENT_SURFACE", "EGL_BAD_DISPLAY", "EGL_BAD_MATCH",
    "EGL_BAD_NATIVE_PIXMAP", "EGL_BAD_NATIVE_WINDOW", "EGL_BAD_PARAMETER",       "EGL_BAD_SURFACE", "EGL_CONTEXT_LOST",
};
// KIV_EGL_SetError indexes the names by code - EGL_SUCCESS, so a missing name would shift those
// after it.
static_assert(std::size(kErrorNames) == EGL_CONTEXT_LOST - EGL_SUCCESS + 1);

// A library named by the variable comes first, and one that doesn't load is passed over. Only ES
// has defaults after that: without a working variable, a desktop profile gets null.
void* openGlLibrary(const KIV_GLConfig& config) {
  if (const char* chosen = KIV_getenv("KIV_VIDEO_GL_DRIVER")) {
    if (void* library = KIV_LoadObject(chosen)) return library;
  }
  if (config.profile_mask != KIV_GLPROFILE_ES) return nullptr;
  if (config.major_version >= 2) return KIV_LoadObject("libGLESv2.so");
  void* library = KIV_LoadObject("libGLESv1_CM.so");
  return library ? library : KIV_LoadObject("libGLES_CM.so");
}

// Null also for a library that loads but is not EGL.
void* openIfEgl(const char* path) {
  // The handle closes the library again unless it is released, which happens only when
  // eglChooseConfig is found in it.
  kiv::Handle<void, KIV_UnloadObject> library(KIV_LoadObject(path));
  return library && KIV_LoadFunction(library.get(), "eglChooseConfig") ? library.release() : nullptr;
}

// Falls back on the default library, and then changes `path` to that one's.
void* openEglLibrary(const char*& path) {
  if (void* library = path ? openIfEgl(path) : nullptr) return library;
  // The variable replaces libEGL.so rather than preceding it: if its library fails to open,
  // libEGL.so isn't tried.
  path = KIV_getenv("KIV_VIDEO_EGL_DRIVER");
  if (!path) path = "libEGL.so";
  void* library = openIfEgl(path);
  // The failed try with the caller's path may have left an error text that no longer matters.
  if (library) KIV_ClearError();
  return library;
}

template <class Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(KIV_LoadFunction(library, name));
  if (!function) kiv::fail("Could not retrieve EGL function %s", name);
  return function != nullptr;
}

// Stops at the first missing function and leaves the libraries open for the caller to unload.
int resolveFunctions(KIV_EGLData& egl) {
#define KIV_EGL_RESOLVE(name) \
  if (!resolve(egl.egl_library, #name, egl.name)) return -1;
  KIV_EGL_REQUIRED_FUNCTIONS(KIV_EGL_RESOLVE)
#undef KIV_EGL_RESOLVE
  egl.eglQueryDevicesEXT = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(egl.eglGetProcAddress("eglQueryDevicesEXT"));
  // These two go through eglGetProcAddress, which the list above has resolved by now. Null is no
  // failure here; KIV_EGL_InitializeOffscreen checks for it before use.
  egl.eglGetPlatformDisplayEXT =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(egl.eglGetProcAddress("eglGetPlatformDisplayEXT"));
  return 0;
}

// Each library goes into egl_data as soon as it is open, so that KIV_EGL_UnloadLibrary can close
// whatever a failure leaves behind.
int openLibraries(KIV_VideoDevice& device, const char* path) {
  KIV_EGLData& egl = *device.egl_data;
  egl.gl_library = openGlLibrary(device.gl_config);
  if (!egl.gl_library) return kiv::fail("Could not initialize OpenGL / GLES library");
  egl.egl_library = openEglLibrary(path);
  if (!egl.egl_library) return kiv::fail("Could not load EGL library");
  if (resolveFunctions(egl) < 0) return -1;
  // openEglLibrary may have changed `path`, so the record names the library really in use, even
  // when the caller passed null.
  KIV_strlcpy(device.gl_library.path, path, sizeof device.gl_library.path - 1);
  return 0;
}

int openChosenDevice(KIV_EGLData& egl, std::span<const EGLDeviceEXT> devices, int index) {
  // A negative index becomes a huge size_t and fails the same test.
  if (static_cast<size_t>(index) >= devices.size()) return kiv::fail("Invalid EGL device is requested.");
  // Recorded before eglInitialize, so KIV_EGL_UnloadLibrary terminates the display even if that
  // fails. No other device is tried in its place.
  egl.display = egl.eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[index], nullptr);
  if (!egl.display) return kiv::fail("eglGetPlatformDisplayEXT() failed.");
  if (!egl.eglInitialize(egl.display, nullptr, nullptr)) return kiv::fail("Could not initialize EGL");
  return 0;
}

int openFirstWorkingDevice(KIV_EGLData& egl, std::span<const EGLDeviceEXT> devices) {
  for (EGLDeviceEXT device : devices) {
    EGLDisplay display = egl.eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, device, nullptr);
    if (!display) continue;
    if (egl.eglInitialize(display, nullptr, nullptr)) {
      egl.display = display;
      return 0;
    }
    // This display was never recorded in egl_data, so nothing else would terminate it.
    egl.eglTerminate(display);
  }
  return kiv::fail("Could not find a valid EGL device to initialize");
}

}  // namespace

namespace kiv::video {

// Creating a context, making it current and swapping are left to the driver, because their EGL
// versions take a surface.
void useEglOperations(KIV_VideoDevice& device) {
  device.GL_UnloadLibrary = KIV_EGL_UnloadLibrary;
  device.GL_GetProcAddress = KIV_EGL_GetProcAddress;
  device.GL_DeleteContext = KIV_EGL_DeleteContext;
  device.GL_SetSwapInterval = KIV_EGL_SetSwapInterval;
  device.GL_GetSwapInterval = KIV_EGL_GetSwapInterval;
}

KIV_EGLData* requireEgl(KIV_VideoDevice* device) {
  if (!device->egl_data) return fail("EGL not initialized");
  return device->egl_data;
}

}  // namespace kiv::video

int KIV_EGL_SetError(const char* message, const char* function, EGLint code) {
  char number[32];
  KIV_snprintf(number, sizeof number, "0x%x", static_cast<unsigned>(code));
  // 0x3003 is 3 past EGL_SUCCESS and gives "EGL_BAD_ALLOC"; a code outside the table, such as
  // 0x3010, is shown in hexadecimal.
  const char* name = code >= EGL_SUCCESS && code <= EGL_CONTEXT_LOST ? kErrorNames[code - EGL_SUCCESS] : number;
  return kiv::fail("%s (call to %s failed, reporting an error of %s)", message, function, name);
}

int KIV_EGL_LoadLibraryOnly(KIV_VideoDevice* device, const char* path) {
  // A second load would overwrite the record and lose its open libraries, so KIV_EGL_UnloadLibrary
  // has to come first.
  if (device->egl_data) return kiv::fail("EGL context already created");
  device->egl_data = kiv::make<KIV_EGLData>().release();
  if (!device->egl_data) return kiv::outOfMemory();
  if (openLibraries(*device, path) == 0) return 0;
  kiv::KeepError reason;
  // Also resets egl_data to null, so loading can be tried again.
  KIV_EGL_UnloadLibrary(device);
  return -1;
}

int KIV_EGL_LoadLibrary(KIV_VideoDevice* device, const char* path, EGLNativeDisplayType native_display) {
  if (KIV_EGL_LoadLibraryOnly(device, path) < 0) return -1;
  KIV_EGLData& egl = *device->egl_data;
  egl.display = egl.eglGetDisplay(native_display);
  if (!egl.display || !egl.eglInitialize(egl.display, nullptr, nullptr)) {
    // Forgets the path that openLibraries stored, while egl_data and its libraries stay until
    // KIV_EGL_UnloadLibrary.
    device->gl_library = {};
    return egl.display ? kiv::fail("Could not initialize EGL") : kiv::fail("Could not get EGL display");
  }
  KIV_EGL_ParseVersion(device);
  return 0;
}

int KIV_EGL_InitializeOffscreen(KIV_VideoDevice* device) {
  if (device->gl_library.load_count < 1 || !device->egl_data) {
    return kiv::fail("KIV_EGL_LoadLibraryOnly() has not been called or has failed.");
  }
  KIV_EGLData& egl = *device->egl_data;
  if (!egl.eglQueryDevicesEXT) {
    return kiv::fail("eglQueryDevicesEXT is missing (EXT_device_enumeration not supported by the drivers?)");
  }
  if (!egl.eglGetPlatformDisplayEXT) {
    return kiv::fail("eglGetPlatformDisplayEXT is missing (EXT_platform_base not supported by the drivers?)");
  }

  EGLDeviceEXT found[kMaxEglDevices];
  EGLint count = 0;
  if (!egl.eglQueryDevicesEXT(kMaxEglDevices, found, &count)) return kiv::fail("eglQueryDevicesEXT() failed");
  const std::span<const EGLDeviceEXT> devices(found, std::clamp(count, 0, kMaxEglDevices));
  const char* choice = KIV_GetHint("KIV_HINT_EGL_DEVICE");
  // With the hint set, only the device it names is tried; without it, the first one that
  // initializes is taken.
  if ((choice ? openChosenDevice(egl, devices, KIV_atoi(choice)) : openFirstWorkingDevice(egl, devices)) < 0) return -1;

  KIV_EGL_ParseVersion(device);
  // Makes configAttributes ask for pbuffer support, so this has to be set before a config is
  // chosen.
  egl.is_offscreen = true;
  return 0;
}

void KIV_EGL_UnloadLibrary(KIV_VideoDevice* device) {
  // The device lets go of the record first, so a second call finds null and returns. The record
  // itself is destroyed on leaving.
  const kiv::Owned<KIV_EGLData> egl(std::exchange(device->egl_data, nullptr));
  if (!egl) return;
  // eglTerminate lives in the EGL library, so the display has to go before the library is
  // unloaded.
  if (egl->display) egl->eglTerminate(egl->display);
  KIV_UnloadObject(egl->egl_library);
  KIV_UnloadObject(egl->gl_library);
}

void KIV_EGL_ParseVersion(KIV_VideoDevice* device) {
  KIV_EGLData& egl = *device->egl_data;
  const char* text = egl.eglQueryString(egl.display, EGL_VERSION);
  // Without a readable version the numbers keep their values, 0.0 after a fresh load, and
  // isAtLeast15 then picks the paths for older EGL.
  if (!text) return;
  int major = 0;
  int minor = 0;
  // "1.4 with vendor text" gives 1 and 4; what follows the numbers is ignored.
  if (KIV_sscanf(text, "%d.%d", &major, &minor) != 2) {
    KIV_LogWarn(KIV_LOGCATEGORY_VIDEO, "Could not parse EGL version string: %s", text);
    return;
  }
  egl.major_version = major;
  egl.minor_version = minor;
}

bool KIV_EGL_HasExtension(KIV_VideoDevice* device, KIV_EGLExtensionKind kind, const char* name) {
  const KIV_EGLData* egl = device->egl_data;
  if (!egl || !name || !*name) return false;
  const bool of_display = kind == KIV_EGLExtensionKind::Display;

  // A variable of the extension's name hides it: bit 0 as a display extension, bit 1 as a client extension.
  const char* hidden = KIV_getenv(name);
  // A value of 1 hides the display extension, 2 the client extension and 3 both.
  if (hidden && (KIV_atoi(hidden) & (of_display ? 1 : 2))) return false;
  return listsExtension(egl->eglQueryString(of_display ? egl->display : EGL_NO_DISPLAY, EGL_EXTENSIONS), name);
}

void* KIV_EGL_GetProcAddress(KIV_VideoDevice* device, const char* name) {
  const KIV_EGLData* egl = device->egl_data;
  if (!egl) return nullptr;
  const auto from_egl = [&] { return reinterpret_cast<void*>(egl->eglGetProcAddress(name)); };
  const auto from_library = [&] { return KIV_LoadFunction(egl->gl_library, name); };

  // Before 1.5, eglGetProcAddress is only good for extensions, and may give anything for a core function.
  const bool egl_first = egl->isAtLeast15();
  if (void* function = egl_first ? from_egl() : from_library()) return function;
  // The other source is asked only when the first has nothing; null means that neither knows the
  // name.
  return egl_first ? from_library() : from_egl();
}
