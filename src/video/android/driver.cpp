// The Android video device, and the requests that it only passes on to Java.
#include "video/android/driver.h"

#include "KIV_hints.h"
#include "android/glue.h"
#include "android/jni/environment.h"
#include "android/message_box.h"
#include "video/android_calls.h"

using namespace kiv::android;

namespace {

int Android_VideoInit(KIV_VideoDevice* device) {
  dataOf(device).state = RunState::kRunning;
  // Read at each start of video, whereas the hint that chooses the pump is read once, in
  // Android_CreateDevice.
  dataOf(device).pause_audio = KIV_GetHintBoolean("KIV_ANDROID_BLOCK_ON_PAUSE_PAUSEAUDIO", true);
  // The only step here that can fail, so it precedes touch and mouse and a failure leaves neither
  // to undo.
  if (Android_InitDisplay() < 0) return -1;
  Android_InitTouch();
  Android_InitMouse();
  return 0;
}

// A pause that this start of video's pump has taken is given back to the next one, which has yet to announce it and
// to take its resume; creations no longer wait for this pump.
void Android_VideoQuit(KIV_VideoDevice* device) {
  // Finished before the mutex is taken, so the Java call that destroys the blank cursor is not
  // made under it.
  Android_QuitMouse();
  const kiv::ScopedLock lock(Android_ActivityMutex);
  Android_Stopped = false;
  if (dataOf(device).state != RunState::kRunning && Android_PauseSem) KIV_SemPost(Android_PauseSem);
  dataOf(device).state = RunState::kRunning;
}

void Android_DeleteDevice(KIV_VideoDevice* device) {
  // The data is reached through the device, so it has to go first.
  kiv::destroy(&dataOf(device));
  kiv::destroy(device);
}

void Android_SuspendScreenSaver(KIV_VideoDevice* device) {
  activity.sendMessage(kKeepScreenOnCommand, device->screen_saver_suspended ? 1 : 0);
}

int Android_SetClipboardText(KIV_VideoDevice*, const char* text) {
  kiv::jni::Frame frame;
  activity.clipboardSetText(frame, text);
  // The clipboard call's own result is not looked at; the frame tells whether it went through.
  return frame ? 0 : -1;
}

char* Android_GetClipboardText(KIV_VideoDevice*) {
  kiv::jni::Frame frame;
  kiv::String text = frame.utf8(activity.clipboardGetText(frame));
  // With no text from Java the caller still gets a string of its own to free. Null is returned
  // only when that allocation fails.
  if (!text && !text.assign("")) return kiv::outOfMemory();
  return text.release();
}

bool Android_HasClipboardText(KIV_VideoDevice*) { return activity.clipboardHasText(); }

}  // namespace

KIV_VideoDevice* Android_CreateDevice() {
  // Without a Java VM there is nothing to carry out the requests, so no device is offered.
  if (!kiv::jni::hasVm()) return nullptr;
  auto device = kiv::make<KIV_VideoDevice>();
  auto data = kiv::make<Android_VideoData>();
  if (!device || !data) return kiv::outOfMemory();

  const bool blocking = KIV_GetHintBoolean("KIV_ANDROID_BLOCK_ON_PAUSE", true);
  // From here on nothing returns early, so the data can be handed to the device, which
  // Android_DeleteDevice later frees together with it.
  device->driver_data = data.release();
  device->VideoInit = Android_VideoInit;
  device->VideoQuit = Android_VideoQuit;
  device->DeleteDevice = Android_DeleteDevice;
  // The pump is fixed for the life of the device; a later change of the hint has no effect on it.
  device->PumpEvents = blocking ? Android_PumpEventsBlocking : Android_PumpEventsNonBlocking;
  device->GetDisplayDPI = Android_GetDisplayDPI;
  device->SuspendScreenSaver = Android_SuspendScreenSaver;
  device->SetClipboardText = Android_SetClipboardText;
  device->GetClipboardText = Android_GetClipboardText;
  device->HasClipboardText = Android_HasClipboardText;
  useWindowOperations(*device);
  useGlesOperations(*device);
  useVulkanOperations(*device);
  useScreenKeyboardOperations(*device);
  return device.release();
}

int Android_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id) {
  return Android_JNI_ShowMessageBox(data, button_id);
}

// True is the answer to fall back on when the call yields no result.
bool Android_JNI_ShouldMinimizeOnFocusLoss() { return activity.shouldMinimizeOnFocusLoss.resultOr(true); }
