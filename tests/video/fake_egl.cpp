/*
 * Implements the EGL and GLES calls the tests need, with no graphics behind them. What a call
 * returns comes from the global fake_egl record, and requests worth checking are written back to
 * it. Handles are small numbers or addresses of entries in the record, so a test can tell from a
 * handle what was picked. Null stands for failure.
 */
#include "fake_egl.h"

#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>

#ifndef WITHOUT_SWAP_INTERVAL
// Defining WITHOUT_SWAP_INTERVAL removes this definition along with eglSwapInterval, so such a
// build needs the record to be supplied by another module.
FakeEgl fake_egl;
EGLBoolean eglSwapInterval(EGLDisplay, EGLint) { return fake_egl.failing != __func__; }
#endif

namespace {

// Callers pass __func__, so a test names the function as it is spelled here. An empty name refuses
// nothing.
bool works(const char* function) { return fake_egl.failing != function; }

// Devices and displays are numbers from 1 on.
void* handle(uintptr_t number) { return reinterpret_cast<void*>(number); }

// Tests for the end only at name positions, so EGL_NONE as the value of EGL_CONFIG_CAVEAT is kept.
// The list must not be null.
std::vector<EGLint> listOf(const EGLint* attributes) {
  std::vector<EGLint> list;
  for (; attributes[0] != EGL_NONE; attributes += 2) list.insert(list.end(), attributes, attributes + 2);
  return list;
}

EGLBoolean queryDevices(EGLint, EGLDeviceEXT* devices, EGLint* count) {
  *count = fake_egl.device_works.size();
  for (int i = 0; i < *count; ++i) devices[i] = handle(i + 1);
  return works(__func__);
}

// The display is the device handle itself, which lets eglInitialize find the device again from the
// display.
EGLDisplay getPlatformDisplay(EGLenum, void* device, const EGLint*) { return works(__func__) ? device : nullptr; }

void indirectFlush() {}

const GLubyte* bytes(const char* text) { return reinterpret_cast<const GLubyte*>(text); }

}  // namespace

__eglMustCastToProperFunctionPointerType eglGetProcAddress(const char* name) {
  using Function = __eglMustCastToProperFunctionPointerType;
  // A refused name becomes empty and falls through to null, like an unknown one.
  const std::string wanted = works(name) ? name : "";
  if (wanted == "eglQueryDevicesEXT") return reinterpret_cast<Function>(queryDevices);
  if (wanted == "eglGetPlatformDisplayEXT") return reinterpret_cast<Function>(getPlatformDisplay);
  return wanted == "glFlush" ? indirectFlush : nullptr;
}

// Records the request before deciding, so refused ones can be inspected too. The configs are
// pointers into the record and go stale when its list is replaced.
EGLBoolean eglChooseConfig(EGLDisplay, const EGLint* attributes, EGLConfig* configs, EGLint, EGLint* count) {
  fake_egl.config_attributes = listOf(attributes);
  const bool refused = fake_egl.configs_are_slow && std::ranges::count(fake_egl.config_attributes, EGL_CONFIG_CAVEAT);
  *count = refused ? 0 : fake_egl.configs.size();
  for (int i = 0; i < *count; ++i) configs[i] = &fake_egl.configs[i];
  return works(__func__);
}

EGLBoolean eglGetConfigAttrib(EGLDisplay, EGLConfig config, EGLint name, EGLint* value) {
  const auto& [red, green, blue, depth] = *static_cast<FakeEglConfig*>(config);
  *value = name == EGL_RED_SIZE ? red : name == EGL_GREEN_SIZE ? green : name == EGL_BLUE_SIZE ? blue : depth;
  return EGL_TRUE;
}

const char* eglQueryString(EGLDisplay display, EGLint name) {
  if (name == EGL_VERSION) return fake_egl.version;
  return display ? fake_egl.display_extensions : fake_egl.client_extensions;
}

EGLContext eglCreateContext(EGLDisplay, EGLConfig, EGLContext shared, const EGLint* attributes) {
  fake_egl.context_attributes = listOf(attributes);
  fake_egl.shared = shared;
  // The handle is the number of live contexts, so a number can return after a destroy.
  return works(__func__) ? handle(++fake_egl.contexts) : nullptr;
}

EGLBoolean eglMakeCurrent(EGLDisplay, EGLSurface, EGLSurface, EGLContext context) {
  if (works(__func__)) fake_egl.current = context;
  return works(__func__);
}

EGLBoolean eglInitialize(EGLDisplay display, EGLint*, EGLint*) {
  // Handles count from 1 and the list from 0; a null display would index out of range.
  return works(__func__) && fake_egl.device_works[reinterpret_cast<uintptr_t>(display) - 1];
}

// The boolean becomes the handle: 1 on success, null on failure.
EGLDisplay eglGetDisplay(EGLNativeDisplayType) { return handle(works(__func__)); }
EGLBoolean eglTerminate(EGLDisplay) { return ++fake_egl.terminations > 0; }
EGLBoolean eglDestroyContext(EGLDisplay, EGLContext) { return fake_egl.contexts-- > 0; }
EGLSurface eglCreatePbufferSurface(EGLDisplay, EGLConfig, const EGLint*) { return handle(works(__func__)); }
EGLSurface eglCreateWindowSurface(EGLDisplay, EGLConfig, EGLNativeWindowType, const EGLint*) { return nullptr; }
EGLBoolean eglDestroySurface(EGLDisplay, EGLSurface) { return EGL_TRUE; }
EGLBoolean eglSwapBuffers(EGLDisplay, EGLSurface) { return works(__func__); }
EGLBoolean eglWaitNative(EGLint) { return EGL_TRUE; }
EGLBoolean eglWaitGL() { return EGL_TRUE; }
EGLBoolean eglBindAPI(EGLenum) { return EGL_TRUE; }
EGLenum eglQueryAPI() { return EGL_OPENGL_ES_API; }
EGLint eglGetError() { return fake_egl.error; }

void glFlush() {}
// The error is not cleared by reading it, and stays until a test changes it.
GLenum glGetError() { return fake_egl.gl_error; }
// Answers 2 to every query, including the number of extensions, so glGetStringi gets asked for
// indices 0 and 1.
void glGetIntegerv(GLenum, GLint* value) { *value = 2; }
const GLubyte* glGetString(GLenum name) {
  return bytes(name == GL_VERSION ? fake_egl.gl_version : fake_egl.gl_extensions);
}
const GLubyte* glGetStringi(GLenum, GLuint index) { return bytes(index == 1 ? "GL_indexed" : nullptr); }
