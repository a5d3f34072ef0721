// The record of an open audio device, shared by the audio core and its drivers.
#pragma once

#include <atomic>
#include <cstdint>

#include "KIV_audio.h"
#include "KIV_mutex.h"
#include "KIV_thread.h"

struct KIV_DataQueue;

// A driver's own identifier of a listed device. 0 is none.
using KIV_AudioHandle = uintptr_t;

struct KIV_AudioDevice {
  KIV_AudioDeviceID id = 0;           // 0 until the device has a slot, which is after OpenDevice.
  KIV_AudioSpec spec{};               // What the driver plays or records.
  KIV_AudioSpec callback_spec{};      // What the application sees.
  KIV_AudioStream* stream = nullptr;  // Between the two, when they differ.

  std::atomic<bool> shutdown = false;  // Closing: a driver that loops must give up.
  std::atomic<bool> enabled = true;    // Cleared for good when the device is lost or closed.
  std::atomic<bool> paused = true;
  bool iscapture = false;

  uint8_t* work_buffer = nullptr;
  uint32_t work_buffer_length = 0;

  KIV_Mutex* mixer_lock = nullptr;  // Held around the callback. Null when the driver has its own LockDevice.
  KIV_Thread* thread = nullptr;
  std::atomic<decltype(KIV_ThreadID())> thread_id = 0;  // Non-zero while the device thread runs.

  KIV_DataQueue* buffer_queue = nullptr;  // Only when the application gave no callback.
  void* driver_data = nullptr;            // Once set, the driver is told of the close, even if its open failed.
  KIV_AudioHandle handle = 0;             // The list entry that the device was opened by.

  std::atomic<int> pins = 0;  // Hot-plug calls that are using the device; close waits for them.
};
