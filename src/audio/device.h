// The record of an open audio device, shared by the audio core and its drivers.
#pragma once

#include <atomic>
#include <cstdint>

#include "KIV_audio.h"
#include "KIV_thread.h"
#include "audio/mixer_lock.h"
#include "base/data_queue.h"
#include "base/support/owned.h"

// A driver's own identifier of a listed device. 0 is none.
using KIV_AudioHandle = uintptr_t;

struct KIV_AudioDevice {
  KIV_AudioDeviceID id = 0;  // 0 until the device has a slot, which is after OpenDevice.
  // Who may still read the record: its opener or closer, its slot, its thread until it is joined or detached, and every
  // call that found it by its ID. The last of them frees it.
  std::atomic<int> users = 1;
  KIV_AudioSpec spec{};                                      // What the driver plays or records.
  KIV_AudioSpec callback_spec{};                             // What the application sees.
  kiv::Handle<KIV_AudioStream, KIV_FreeAudioStream> stream;  // Between the two, when they differ.

  std::atomic<bool> shutdown = false;  // Closing: a driver that loops must give up.
  std::atomic<bool> enabled = true;    // Cleared for good when the device is lost or closed.
  std::atomic<bool> paused = true;
  bool iscapture = false;

  kiv::Buffer<uint8_t> work_buffer;  // Fits a buffer of either spec.

  // Held around the callback. Null when the driver has its own LockDevice.
  kiv::Owned<kiv::audio::MixerLock> mixer_lock;
  KIV_Thread* thread = nullptr;                  // Set before the device is listed.
  std::atomic<KIV_ThreadIDValue> thread_id = 0;  // Non-zero while the device thread runs.
  bool listed = false;      // Under the driver's list lock: calls by ID find the device. Set once its thread runs.
  bool ends_alone = false;  // Set as the close is claimed: the thread finishes the close and is joined by nobody.
  // Under the lock of the callbacks (device_close.cpp): whether the callback runs, and which device's callback this
  // device's thread waits for in a close.
  bool in_callback = false;
  bool may_run = false;  // Its thread waits for this before its loop, so that it runs only listed or closing.
  KIV_AudioDevice* awaiting = nullptr;

  kiv::DataQueuePtr buffer_queue;  // Only when the application gave no callback.
  void* driver_data = nullptr;     // Once set, the driver is told of the close, even if its open failed.
  KIV_AudioHandle handle = 0;      // The list entry that the device was opened by.
};
