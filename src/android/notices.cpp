// What the activity reports that needs no window.
#include "android/jni/strings.h"
#include "android/natives.h"
#include "events/senders.h"

void KIV_NATIVE(KIVActivity, nativeLowMemory)(JNIEnv*, jclass) { KIV_PostTypeOnlyEvent(KIV_APP_LOWMEMORY); }

void KIV_NATIVE(KIVActivity, onNativeLocaleChanged)(JNIEnv*, jclass) { KIV_PostTypeOnlyEvent(KIV_LOCALECHANGED); }

void KIV_NATIVE(KIVActivity, onNativeClipboardChanged)(JNIEnv*, jclass) { KIV_PostClipboardChanged(); }

void KIV_NATIVE(KIVActivity, onNativeDropFile)(JNIEnv* env, jclass, jstring path) {
  const kiv::String text = kiv::jni::toUtf8(env, path);
  // Without a text neither event is posted, so a completion does not appear without its file.
  if (!text) return;
  KIV_PostDropFile(nullptr, text.get());
  // Closes the drop at once: each path is a sequence of its own, tied to no window.
  KIV_PostDropComplete(nullptr);
}
