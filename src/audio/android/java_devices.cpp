/*
 * Reports Android's audio devices to the audio core, either as a full listing at detection or one
 * at a time when Java calls in. Both paths build a JavaDevice from the Android ID, so a device has
 * the same name and handle whichever way it was reported. The name can be turned back into the ID
 * for opening, and the handle is what a removal is matched by.
 */
#include "audio/android/java_devices.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include "KIV_log.h"
#include "android/glue.h"
#include "android/natives.h"
#include "audio/driver.h"

using kiv::android::audio_manager;

namespace {

constexpr size_t kMaxListedDevices = 100;

struct JavaDevice {
  // ID 0 becomes handle 1, and ID 7 becomes handle 8. The cast comes before the addition, which is
  // then unsigned and cannot overflow.
  explicit JavaDevice(jint id) : handle(static_cast<uint32_t>(id) + 1) { std::snprintf(name, sizeof name, "%d", id); }

  char name[sizeof "-2147483648"];
  uint32_t handle;  // 0 is a valid ID, but no handle.
};

// Returns the part of `ids` that was filled.
std::span<jint> Android_JNI_GetAudioDeviceList(std::span<jint> ids, bool iscapture) {
  kiv::jni::Frame frame;
  jintArray listed = (iscapture ? audio_manager.getAudioInputDevices : audio_manager.getAudioOutputDevices)(frame);
  // The count is capped because first() must not be asked for more than the span holds.
  return ids.first(std::min(frame.load(listed, ids), ids.size()));
}

}  // namespace

void Android_DetectAudioDevices() {
  for (const bool iscapture : {true, false}) {
    std::array<jint, kMaxListedDevices> ids;
    for (const jint id : Android_JNI_GetAudioDeviceList(ids, iscapture)) {
      const JavaDevice device(id);
      KIV_Log("Adding %s device with name %s", iscapture ? "input" : "output", device.name);
      KIV_AudioDeviceArrived(iscapture, device.name, nullptr, device.handle);
    }
  }
}

void KIV_NATIVE(KIVAudioManager, addAudioDevice)(JNIEnv*, jclass, jboolean capture, jint device_id) {
  if (!KIV_GetCurrentAudioDriver()) return;
  const JavaDevice device(device_id);
  KIV_Log("Adding device with name %s, capture %d", device.name, capture);
  KIV_AudioDeviceArrived(capture, device.name, nullptr, device.handle);
}

void KIV_NATIVE(KIVAudioManager, removeAudioDevice)(JNIEnv*, jclass, jboolean capture, jint device_id) {
  if (!KIV_GetCurrentAudioDriver()) return;
  const JavaDevice device(device_id);
  KIV_Log("Removing device with handle %d, capture %d", static_cast<int>(device.handle), capture);
  KIV_AudioDeviceGone(capture, device.handle);
}
