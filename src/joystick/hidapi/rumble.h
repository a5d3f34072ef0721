// The queue of output reports. A write can take long, so one thread makes them, in order, for all devices.
#pragma once

#include <array>
#include <cstdint>

#include "base/support/bytes.h"
#include "joystick/hidapi/device.h"

// Runs once the report is written or dropped, on the rumble thread and without the joystick lock.
using HIDAPI_RumbleSentCallback = void (*)(void* userdata);

struct HIDAPI_RumbleRequest {
  HIDAPI_Device& device;
  std::array<uint8_t, 128> data{};
  size_t size = 0;
  HIDAPI_RumbleSentCallback callback = nullptr;
  void* userdata = nullptr;
  HIDAPI_RumbleRequest* next = nullptr;

  kiv::ByteView report() const { return {data.data(), size}; }
};

// Takes the queue's lock, after starting its thread on first use: 0, or -1 without the lock.
int HIDAPI_LockRumble();
void HIDAPI_UnlockRumble();

// The device's last waiting request, which may be edited until the unlock; null when it has none.
HIDAPI_RumbleRequest* HIDAPI_GetPendingRumbleLocked(const HIDAPI_Device& device);

// These queue a copy of the report and return its size, or -1. They unlock either way.
int HIDAPI_SendRumbleAndUnlock(HIDAPI_Device& device, kiv::ByteView report);
int HIDAPI_SendRumbleWithCallbackAndUnlock(HIDAPI_Device& device, kiv::ByteView report,
                                           HIDAPI_RumbleSentCallback callback, void* userdata);

// Queues the report, or puts it in place of the device's last waiting one if that has the same size and id. Returns the
// size, or -1.
int HIDAPI_SendRumble(HIDAPI_Device& device, kiv::ByteView report);

// Ends the thread and drops what still waits.
void HIDAPI_QuitRumble();

namespace kiv::hidapi {

// The thread's rest after each write.
inline constexpr uint32_t kRumblePauseMs = 10;

// A motor's strength for pads that take 8 bits, and for those that take 0 to 100.
constexpr uint8_t highByte(uint16_t strength) { return static_cast<uint8_t>(strength >> 8); }
constexpr uint8_t percent(uint16_t strength) { return static_cast<uint8_t>(strength / 655); }

// Queues a report that must not replace another.
bool queueReport(HIDAPI_Device& device, ByteView report, HIDAPI_RumbleSentCallback callback = nullptr,
                 void* userdata = nullptr);

// The result of a Rumble operation that has tried to queue its packet: 0, or -1 with the text that drivers share.
int rumbleResult(bool queued);

// HIDAPI_SendRumble, with that result.
int sendRumblePacket(HIDAPI_Device& device, ByteView packet);

}  // namespace kiv::hidapi
