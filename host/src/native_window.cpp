// Native windows, and the native half of android.view.Surface.
#include "native_window.h"

#include <android/native_window_jni.h>
#include <kiv_host/graphics_control.h>

#include <cerrno>

#include "java_objects.h"

namespace {

std::atomic<int> liveWindows = 0;

ANativeWindow* windowAt(jlong address) { return reinterpret_cast<ANativeWindow*>(address); }

// An abandoned window answers with a negative error instead of the value.
int32_t query(const ANativeWindow* window, int value) { return window->abandoned ? -ENODEV : value; }

}  // namespace

int kiv::host::liveWindowCount() { return liveWindows; }

void ANativeWindow_acquire(ANativeWindow* window) { ++window->references; }

// The atomic decrement lets just one thread see zero, and that thread deletes the window. The
// caller must not touch the window afterwards.
void ANativeWindow_release(ANativeWindow* window) {
  if (--window->references > 0) return;
  delete window;
  --liveWindows;
}

int32_t ANativeWindow_getWidth(ANativeWindow* window) { return query(window, window->width); }
int32_t ANativeWindow_getHeight(ANativeWindow* window) { return query(window, window->height); }
int32_t ANativeWindow_getFormat(ANativeWindow* window) { return query(window, window->format); }

// Only the size 0 by 0, which means the surface's own, is supported.
int32_t ANativeWindow_setBuffersGeometry(ANativeWindow* window, int32_t width, int32_t height, int32_t format) {
  if (width != 0 || height != 0) return -EINVAL;
  window->format = format != 0 ? format : WINDOW_FORMAT_RGB_565;
  // Gives 0, or the error if the window is abandoned.
  return query(window, 0);
}

// Returns a reference that the caller must release, or null. The monitor keeps Java code that
// synchronizes on the surface from giving up the window between reading its address and acquiring
// it.
ANativeWindow* ANativeWindow_fromSurface(JNIEnv* env, jobject surface) {
  env->MonitorEnter(surface);
  auto* window = kiv::host::nativeObjectOf<ANativeWindow>(env, surface);
  if (window) ANativeWindow_acquire(window);
  env->MonitorExit(surface);
  return window;
}

extern "C" {

// The reference that a new window starts with belongs to the Java surface, until abandon releases
// it.
jlong Java_android_view_Surface_create(JNIEnv*, jclass) {
  ++liveWindows;
  return reinterpret_cast<jlong>(new ANativeWindow);
}

// An EGL surface on this window notices the new size at its next swap.
void Java_android_view_Surface_resize(JNIEnv*, jclass, jlong address, jint width, jint height) {
  windowAt(address)->width = width;
  windowAt(address)->height = height;
}

void Java_android_view_Surface_abandon(JNIEnv*, jclass, jlong address) {
  // Set before the release, because other holders may keep the window alive and must find it
  // unusable. For Java the address is dead after this call.
  windowAt(address)->abandoned = true;
  ANativeWindow_release(windowAt(address));
}

jint Java_android_view_Surface_framesShown(JNIEnv*, jclass, jlong address) { return windowAt(address)->frames_shown; }

// The width, the height, and then the pixels as 0xRRGGBB, top row first.
jintArray Java_android_view_Surface_capture(JNIEnv* env, jclass, jlong address) {
  // Keeps a swap on another thread from resizing or overwriting the pixels during the copy.
  const std::scoped_lock lock(windowAt(address)->picture_lock);
  const kiv::host::Picture& picture = windowAt(address)->picture;
  std::vector<jint> words = {picture.width, picture.height};
  // Rows are stored bottom first, so the last one is the top. In a 2 by 2 picture the first pixel
  // copied starts at byte 4 * (1 * 2 + 0) = 8.
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* rgba = &picture.pixels[4 * (y * picture.width + x)];
      words.push_back(rgba[0] << 16 | rgba[1] << 8 | rgba[2]);
    }
  }
  const auto count = static_cast<jsize>(words.size());
  jintArray array = env->NewIntArray(count);
  // Without memory for the array, null goes back to Java with the exception pending.
  if (array) env->SetIntArrayRegion(array, 0, count, words.data());
  return array;
}

}  // extern "C"
