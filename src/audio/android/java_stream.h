// Moves samples to and from KIVAudioManager, which has one track for output and one recorder.
#pragma once

#include <jni.h>

#include <cstdint>

#include "KIV_audio.h"

namespace kiv::audio {

struct JavaEncoding;

// The native half of one direction.
struct JavaStream {
  bool iscapture = false;
  const JavaEncoding* encoding = nullptr;
  jarray samples = nullptr;  // A global reference to the array that every call passes.
  jsize length = 0;

  uint8_t* pinned = nullptr;  // Output: the array's elements, or the VM's copy of them.
  jsize unread_begin = 0;     // Capture: the elements that Java has delivered and the core has not yet taken.
  jsize unread_end = 0;
};

bool hasJavaEncoding(KIV_AudioFormat format);

}  // namespace kiv::audio

// Replaces the spec's frequency, format, channels and samples with Java's. Returns 0, or -1 with the error text set.
// The stream must be closed either way.
int Android_JNI_OpenAudioDevice(kiv::audio::JavaStream& stream, int device_id, KIV_AudioSpec& spec);
void Android_JNI_CloseAudioDevice(kiv::audio::JavaStream& stream);

// Blocks until Java has taken the pinned elements. False when it cannot play them.
bool Android_JNI_WriteAudioBuffer(const kiv::audio::JavaStream& stream);

// Blocks until there are samples. Returns the number of bytes, at most `length`; less than 1 is a failure.
int Android_JNI_CaptureAudioBuffer(kiv::audio::JavaStream& stream, void* buffer, int length);
void Android_JNI_FlushCapturedAudio(kiv::audio::JavaStream& stream);
