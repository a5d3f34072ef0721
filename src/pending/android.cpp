/*
 * Weak fallbacks for the Android audio calls: they do nothing and report no stalled playback. A
 * strong definition with the same name wins at link time.
 */
#include "android/natives.h"
#include "video/android/audio_calls.h"

#define WEAK [[gnu::weak]]

// src/audio/android/
WEAK void androidaudio_PauseDevices() {}
WEAK void androidaudio_ResumeDevices() {}
WEAK void openslES_PauseDevices() {}
WEAK void openslES_ResumeDevices() {}
WEAK void aaudio_PauseDevices() {}
WEAK void aaudio_ResumeDevices() {}
WEAK bool aaudio_IsPlaybackStalled() { return false; }
WEAK void KIV_NATIVE(KIVAudioManager, addAudioDevice)(JNIEnv*, jclass, jboolean, jint) {}
WEAK void KIV_NATIVE(KIVAudioManager, removeAudioDevice)(JNIEnv*, jclass, jboolean, jint) {}
