// Android's libEGL.so: Mesa, plus a default display, window surfaces and contexts that can be lost.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <kiv_host/graphics_control.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "egl/mesa.h"
#include "egl/window_surface.h"

using kiv::host::failWith;
using kiv::host::WindowSurface;

namespace {

struct Context {
  EGLDisplay display;
  bool lost = false;
};

// The lock guards both maps and also the window surfaces, whose swap and destruction run under it.
// A window surface's key is its object's own address, not Mesa's handle, so what the application
// holds stays valid when a resize replaces the pbuffer.
struct Objects {
  std::mutex lock;
  std::map<EGLSurface, std::unique_ptr<WindowSurface>> window_surfaces;
  std::map<EGLContext, Context> contexts;
};

Objects& objects = *new Objects;       // Threads may still draw while the process exits.
std::atomic<EGLint> swapInterval = 0;  // For all windows; frames are not paced until somebody asks.
// The MESA macro resets this before a forwarded call, so failWith must come after the last such
// call or its code is lost.
thread_local EGLint ownError = EGL_SUCCESS;

// The caller must hold the lock for as long as it uses the result.
WindowSurface* findWindowSurface(EGLSurface surface) {
  const auto found = objects.window_surfaces.find(surface);
  return found == objects.window_surfaces.end() ? nullptr : found->second.get();
}

// Handles not in the table, such as EGL_NO_SURFACE or the application's own pbuffers, pass through
// unchanged.
EGLSurface mesaSurface(EGLSurface surface) {
  const WindowSurface* window_surface = findWindowSurface(surface);
  return window_surface ? window_surface->pbuffer() : surface;
}

// A config with 5 red bits gives RGB_565; with 8, the alpha size decides between RGBA_8888 and
// RGBX_8888.
EGLint windowFormatOf(EGLDisplay display, EGLConfig config) {
  EGLint red = 0;
  EGLint alpha = 0;
  MESA(eglGetConfigAttrib)(display, config, EGL_RED_SIZE, &red);
  MESA(eglGetConfigAttrib)(display, config, EGL_ALPHA_SIZE, &alpha);
  return red < 8 ? WINDOW_FORMAT_RGB_565 : alpha > 0 ? WINDOW_FORMAT_RGBA_8888 : WINDOW_FORMAT_RGBX_8888;
}

// Sleeps until the next multiple of the period on the steady clock, not for a whole period, so
// time spent drawing counts. With interval 1 the period is 16,666,666 ns, and a frame finished 10
// ms into it waits about 6.7 ms. An interval of 0 or less does not wait.
void awaitRefresh() {
  const auto period = std::chrono::nanoseconds(std::chrono::seconds(swapInterval)) / 60;
  if (period.count() > 0) {
    std::this_thread::sleep_for(period - std::chrono::steady_clock::now().time_since_epoch() % period);
  }
}

}  // namespace

EGLBoolean kiv::host::failWith(EGLint code) {
  ownError = code;
  return EGL_FALSE;
}

void kiv::host::clearError() { ownError = EGL_SUCCESS; }

// Only marks the contexts; eglMakeCurrent then refuses each of them until it is destroyed.
void kiv::host::loseGlContexts() {
  const std::scoped_lock lock(objects.lock);
  for (auto& [handle, context] : objects.contexts) context.lost = true;
}

EGLint eglGetError() {
  // Must be read first, because the MESA call below resets it. Fetching Mesa's error even when
  // this one wins clears it there too, so it does not turn up in a later call.
  const EGLint own = ownError;
  const EGLint mesas = MESA(eglGetError)();
  return own != EGL_SUCCESS ? own : mesas;
}

EGLDisplay eglGetDisplay(EGLNativeDisplayType display) {
  return MESA(eglGetPlatformDisplay)(EGL_PLATFORM_SURFACELESS_MESA, display, nullptr);
}

EGLBoolean eglTerminate(EGLDisplay display) {
  const std::scoped_lock lock(objects.lock);
  // Surfaces go before the display, since their destructors destroy pbuffers on it.
  std::erase_if(objects.window_surfaces, [&](const auto& entry) { return entry.second->display() == display; });
  std::erase_if(objects.contexts, [&](const auto& entry) { return entry.second.display == display; });
  return MESA(eglTerminate)(display);
}

// Windows are pbuffers here, so every request is one for pbuffers.
EGLBoolean eglChooseConfig(EGLDisplay display, const EGLint* wanted, EGLConfig* configs, EGLint room, EGLint* count) {
  std::vector<EGLint> attributes = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT};
  // A null list counts as empty. {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RED_SIZE, 8, EGL_NONE}
  // reaches Mesa with EGL_PBUFFER_BIT as its surface type and the red size unchanged.
  for (; wanted && wanted[0] != EGL_NONE; wanted += 2) {
    if (wanted[0] != EGL_SURFACE_TYPE) attributes.insert(attributes.end(), wanted, wanted + 2);
  }
  attributes.push_back(EGL_NONE);
  return MESA(eglChooseConfig)(display, attributes.data(), configs, room, count);
}

EGLBoolean eglGetConfigAttrib(EGLDisplay display, EGLConfig config, EGLint attribute, EGLint* value) {
  if (!MESA(eglGetConfigAttrib)(display, config, attribute, value)) return EGL_FALSE;
  if (attribute == EGL_NATIVE_VISUAL_ID) *value = windowFormatOf(display, config);
  return EGL_TRUE;
}

EGLSurface eglCreateWindowSurface(EGLDisplay display, EGLConfig config, EGLNativeWindowType handle, const EGLint*) {
  auto* window = reinterpret_cast<ANativeWindow*>(handle);
  const std::scoped_lock lock(objects.lock);
  // The lock makes this test and the constructor's claim on the window one step, so two threads
  // cannot both connect to it.
  if (!window || window->abandoned || window->connected) {
    failWith(window && window->connected ? EGL_BAD_ALLOC : EGL_BAD_NATIVE_WINDOW);
    return EGL_NO_SURFACE;
  }
  auto surface = std::make_unique<WindowSurface>(display, config, window);
  if (!surface->pbuffer()) return EGL_NO_SURFACE;
  EGLSurface result = surface.get();
  objects.window_surfaces[result] = std::move(surface);
  return result;
}

EGLBoolean eglDestroySurface(EGLDisplay display, EGLSurface surface) {
  const std::scoped_lock lock(objects.lock);
  // Erasing runs the destructor, which also frees the window for another surface. Mesa is asked
  // only about handles that are not in the table.
  return objects.window_surfaces.erase(surface) > 0 || MESA(eglDestroySurface)(display, surface);
}

EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface) {
  std::unique_lock lock(objects.lock);
  WindowSurface* window_surface = findWindowSurface(surface);
  if (!window_surface) return MESA(eglSwapBuffers)(display, surface);
  const EGLBoolean shown = window_surface->swap();
  // Sleeping with the lock held would stall other threads' EGL calls for up to a period.
  lock.unlock();
  if (shown) awaitRefresh();
  return shown;
}

EGLBoolean eglSwapInterval(EGLDisplay display, EGLint interval) {
  swapInterval = interval;
  return MESA(eglSwapInterval)(display, interval);
}

EGLContext eglCreateContext(EGLDisplay display, EGLConfig config, EGLContext shared, const EGLint* attributes) {
  const std::scoped_lock lock(objects.lock);
  EGLContext context = MESA(eglCreateContext)(display, config, shared, attributes);
  if (context) objects.contexts[context] = {display};
  return context;
}

EGLBoolean eglDestroyContext(EGLDisplay display, EGLContext context) {
  const std::scoped_lock lock(objects.lock);
  objects.contexts.erase(context);
  return MESA(eglDestroyContext)(display, context);
}

EGLBoolean eglMakeCurrent(EGLDisplay display, EGLSurface draw, EGLSurface read, EGLContext context) {
  const std::scoped_lock lock(objects.lock);
  const auto known = objects.contexts.find(context);
  // EGL_NO_CONTEXT is not in the table, so a thread can still let go of a lost context.
  if (known != objects.contexts.end() && known->second.lost) return failWith(EGL_CONTEXT_LOST);
  return MESA(eglMakeCurrent)(display, mesaSurface(draw), mesaSurface(read), context);
}

EGLSurface eglCreatePbufferSurface(EGLDisplay display, EGLConfig config, const EGLint* attributes) {
  return MESA(eglCreatePbufferSurface)(display, config, attributes);
}

EGLBoolean eglInitialize(EGLDisplay display, EGLint* major, EGLint* minor) {
  const EGLBoolean result = MESA(eglInitialize)(display, major, minor);
  // Searches the libraries already in the process, so it has to follow the initialization that
  // loads the driver.
  kiv::host::keepMesaDriverLoaded();
  return result;
}

__eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name) { return MESA(eglGetProcAddress)(name); }
const char* eglQueryString(EGLDisplay display, EGLint name) { return MESA(eglQueryString)(display, name); }
EGLBoolean eglBindAPI(EGLenum api) { return MESA(eglBindAPI)(api); }
EGLenum eglQueryAPI() { return MESA(eglQueryAPI)(); }
EGLBoolean eglWaitNative(EGLint engine) { return MESA(eglWaitNative)(engine); }
EGLBoolean eglWaitGL() { return MESA(eglWaitGL)(); }
