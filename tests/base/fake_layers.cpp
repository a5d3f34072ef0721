/*
 * Stands in for the subsystem, window, message box and Android functions that base calls, so that
 * a test can steer base and then read what was asked of it. Starts and stops append a signed name
 * to the one string in `layers`, in the order of the calls, and other fakes answer from fields a
 * test sets beforehand or with a constant. Nothing here empties the record; a test takes it
 * between steps.
 */
#include "fake_layers.h"

#include <cstdio>

#include "base/android_calls.h"
#include "base/subsystems.h"
#include "base/video_calls.h"

kiv::test::FakeLayers kiv::test::layers;
using kiv::test::layers;

namespace {

int start(const std::string& name) {
  layers.calls += "+" + name + " ";
  // The name is on record before this check, so a refused start still shows as "+controller ",
  // with no "-controller " to match.
  return name == layers.failing_start ? KIV_SetError("no %s", name.c_str()) : 0;
}

void stop(const std::string& name) {
  layers.calls += "-" + name + " ";
  // Each stop overwrites the thread's error, so an earlier failure's reason survives only if the
  // caller keeps it across the stops.
  KIV_SetError("stopping %s", name.c_str());
}

}  // namespace

int KIV_StartEventSubsystem() { return start("events"); }
void KIV_StopEventSubsystem() { stop("events"); }
int KIV_VideoInit(const char*) { return start("video"); }
void KIV_VideoQuit() { stop("video"); }
int KIV_AudioInit(const char*) { return start("audio"); }
void KIV_AudioQuit() { stop("audio"); }
int KIV_JoystickStartup() { return start("joystick"); }
void KIV_JoystickShutdown() { stop("joystick"); }
int KIV_GameControllerStartup() { return start("controller"); }
void KIV_GameControllerShutdown() { stop("controller"); }
int KIV_HapticStartup() { return start("haptic"); }
void KIV_HapticShutdown() { stop("haptic"); }
int KIV_StartSensors() { return start("sensor"); }
void KIV_StopSensors() { stop("sensor"); }

// Only a non-null handle: it points to `layers`, not to a window, and must not be read through.
KIV_Window* KIV_WindowWithInputFocus() { return reinterpret_cast<KIV_Window*>(&layers); }
uint32_t KIV_GetWindowFlags(KIV_Window*) { return layers.window_flags; }
void KIV_MinimizeWindow(KIV_Window*) { layers.calls += "minimize "; }
void KIV_RestoreWindow(KIV_Window*) { layers.calls += "restore "; }

int KIV_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id) {
  layers.calls += data->window ? "box-over-window " : "box ";
  layers.box_message = data->message;
  *button_id = layers.pressed_button.value_or(0);
  // With no button chosen the box counts as failed, although the id has already been set to 0.
  return layers.pressed_button ? 0 : -1;
}

int Android_JNI_SetupThread() { return 0; }
bool Android_JNI_IsTablet() { return false; }
void Android_JNI_GetManifestEnvironmentVariables() {}
const char* KIV_AndroidGetInternalStoragePath() { return layers.storage; }
int Android_JNI_FileOpen(KIV_RWops*, const char* path) { return KIV_SetError("no asset %s", path); }
int64_t Android_JNI_FileSize(KIV_RWops*) { return -1; }
int64_t Android_JNI_FileSeek(KIV_RWops*, int64_t, int) { return -1; }
size_t Android_JNI_FileRead(KIV_RWops*, void*, size_t, size_t) { return 0; }
size_t Android_JNI_FileWrite(KIV_RWops*, const void*, size_t, size_t) { return 0; }
int Android_JNI_FileClose(KIV_RWops*) { return -1; }
int KIV_SYS_OpenURL(const char*) { return 7; }

bool Android_PowerInfo(KIV_PowerState* state, int* seconds, int* percent) {
  *state = *seconds = *percent = 3;
  return false;
}

int Android_PreferredLocales(char* buffer, size_t size) { return std::snprintf(buffer, size, "en_") < 0; }
