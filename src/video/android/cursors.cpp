// The mouse's cursor operations, which Java carries out.
#include <utility>

#include "android/glue.h"
#include "base/support/saturate.h"
#include "events/mouse.h"
#include "surface/surface.h"
#include "video/android/driver.h"

using kiv::android::activity;
using kiv::jni::Frame;

namespace {

// Owned by the cursor through driver_data. Java's id 0 reports a failed creation, so it is free to
// mark a system cursor here.
struct Android_CursorData {
  int custom_id;  // 0 for a system cursor.
  KIV_SystemCursor system_id;
};

// Made by blankCursor when first needed, and kept until Android_QuitMouse.
constinit KIV_Cursor* Android_BlankCursor = nullptr;

Android_CursorData* dataOf(KIV_Cursor* cursor) { return static_cast<Android_CursorData*>(cursor->driver_data); }

// Until both allocations have succeeded the smart pointers own them, so a failure of one frees the
// other.
KIV_Cursor* Android_WrapCursor(int custom_id, KIV_SystemCursor system_id) {
  auto cursor = kiv::make<KIV_Cursor>();
  auto data = kiv::make<Android_CursorData>(custom_id, system_id);
  if (!cursor || !data) return kiv::outOfMemory();
  cursor->driver_data = data.release();
  return cursor.release();
}

// Returns the cursor's id, or 0 with the error text set.
int Android_JNI_CreateCustomCursor(const KIV_Surface& argb, int hot_x, int hot_y) {
  Frame frame;
  jintArray pixels = frame.newIntArray(kiv::saturate<jsize>(int64_t{argb.w} * argb.h));
  for (int y = 0; frame && y < argb.h; ++y) {
    // Rows are stored one at a time because the surface's pitch may include padding, while the
    // Java array has none: at width 3, row 2 starts at element 6.
    const void* row = static_cast<const uint8_t*>(argb.pixels) + ptrdiff_t{y} * argb.pitch;
    frame.store(pixels, y * argb.w, {static_cast<const jint*>(row), static_cast<size_t>(argb.w)});
  }
  const int id = activity.createCustomCursor(frame, pixels, argb.w, argb.h, hot_x, hot_y);
  if (id == 0) frame.fail(KIV_ERRORCODE_UNSUPPORTED);
  return id;
}

KIV_Cursor* Android_CreateCursor(KIV_Surface* surface, int hot_x, int hot_y) {
  // Java is given ARGB pixels whatever the format of `surface`; the converted copy is freed on
  // every return.
  const kiv::SurfacePtr argb(KIV_ConvertSurfaceFormat(surface, KIV_PIXELFORMAT_ARGB8888, 0));
  if (!argb || KIV_LockSurface(argb.get()) < 0) return nullptr;
  const int id = Android_JNI_CreateCustomCursor(*argb, hot_x, hot_y);
  if (id == 0) return nullptr;
  KIV_Cursor* cursor = Android_WrapCursor(id, 0);
  // Without a wrapper nothing would hold the id, and the Java cursor could not be destroyed later.
  if (!cursor) activity.destroyCustomCursor(id);
  return cursor;
}

KIV_Cursor* Android_CreateSystemCursor(KIV_SystemCursor id) { return Android_WrapCursor(0, id); }

void Android_FreeCursor(KIV_Cursor* cursor) {
  // Only custom cursors have a Java object to destroy. The id must be read before the data is
  // freed.
  if (dataOf(cursor)->custom_id != 0) activity.destroyCustomCursor(dataOf(cursor)->custom_id);
  kiv::destroy(dataOf(cursor));
  kiv::destroy(cursor);
}

KIV_Cursor* blankCursor() {
  // A failed attempt leaves the pointer null, so the next call tries again.
  if (!Android_BlankCursor) {
    const auto transparent = kiv::makeSurface(1, 1, KIV_PIXELFORMAT_ARGB8888);
    if (transparent) Android_BlankCursor = Android_CreateCursor(transparent.get(), 0, 0);
  }
  return Android_BlankCursor;
}

int Android_ShowCursor(KIV_Cursor* cursor) {
  // A null cursor means hiding the pointer, which is done by showing a transparent cursor of one
  // pixel.
  if (!cursor) cursor = blankCursor();
  if (!cursor) return -1;
  const auto [custom_id, system_id] = *dataOf(cursor);
  Frame frame;
  if (custom_id != 0 ? activity.setCustomCursor(frame, custom_id) : activity.setSystemCursor(frame, system_id)) {
    return 0;
  }
  return frame.fail(KIV_ERRORCODE_UNSUPPORTED);
}

int Android_SetRelativeMouseMode(KIV_Bool enabled) {
  Frame frame;
  // Support is asked first, and the mode is not touched without it. A refusal of either call gives
  // the same error.
  if (activity.supportsRelativeMouse(frame) && activity.setRelativeMouseEnabled(frame, enabled == KIV_TRUE)) return 0;
  return frame.fail(KIV_ERRORCODE_UNSUPPORTED);
}

}  // namespace

void Android_InitMouse() {
  KIV_MouseRecord* mouse = KIV_GetMouseRecord();
  mouse->CreateCursor = Android_CreateCursor;
  mouse->CreateSystemCursor = Android_CreateSystemCursor;
  mouse->ShowCursor = Android_ShowCursor;
  mouse->FreeCursor = Android_FreeCursor;
  mouse->SetRelativeMouseMode = Android_SetRelativeMouseMode;
  KIV_SetDefaultCursorObject(Android_WrapCursor(0, KIV_SYSTEMCURSOR_ARROW));
  kiv::android::forgetMouseButtons();
}

void Android_QuitMouse() {
  // The pointer is cleared along with the cursor, so that after another Android_InitMouse a new
  // blank cursor is made instead of a freed one being used.
  if (Android_BlankCursor) Android_FreeCursor(std::exchange(Android_BlankCursor, nullptr));
}
