// The byte queue that stands in for the callback of a device that has none.
#include <algorithm>
#include <cstring>
#include <utility>

#include "audio/core.h"

using kiv::audio::DeviceLock;
using kiv::audio::DeviceRef;
using kiv::audio::findDevice;

namespace {

// Gives a device without an application callback a byte queue, and sets one of two internal
// callbacks to work on it. For output, KIV_QueueAudio appends bytes and playFromQueue takes them
// out when the device wants a buffer; for capture, captureToQueue appends and KIV_DequeueAudio
// takes out. The queue belongs to the device, so the public calls hold a DeviceRef and take the
// device lock before touching it. attachQueue needs no lock, because it runs while the device is
// being opened, before it has a slot.
constexpr size_t kPacketLength = 8192;

void playFromQueue(void* userdata, uint8_t* stream, int len) {
  const auto* device = static_cast<KIV_AudioDevice*>(userdata);
  const auto length = static_cast<size_t>(len);
  const size_t taken = KIV_DataQueueRead(device->buffer_queue.get(), stream, length);
  // A short queue is topped up, so no stale bytes are played: with 1000 bytes queued and 4096
  // wanted, the last 3096 become silence.
  std::memset(stream + taken, device->callback_spec.silence, length - taken);
}

// Without memory the buffer is lost; there is nobody on this thread to tell.
void captureToQueue(void* userdata, uint8_t* stream, int len) {
  KIV_DataQueueWrite(static_cast<KIV_AudioDevice*>(userdata)->buffer_queue.get(), stream, static_cast<size_t>(len));
}

DeviceRef findQueueDevice(KIV_AudioDeviceID id) {
  DeviceRef device = findDevice(id);
  return device && device->buffer_queue ? std::move(device) : nullptr;
}

}  // namespace

int kiv::audio::attachQueue(KIV_AudioDevice& device) {
  device.buffer_queue.reset(KIV_DataQueueCreate(kPacketLength, 2 * size_t{device.callback_spec.size}));
  if (!device.buffer_queue) return fail("Couldn't create audio buffer queue");
  device.callback_spec.callback = device.iscapture ? captureToQueue : playFromQueue;
  // Goes into the device's own copy of the spec, so the spec the application gets back keeps its
  // null callback.
  device.callback_spec.userdata = &device;
  return 0;
}

int KIV_QueueAudio(KIV_AudioDeviceID id, const void* data, uint32_t len) {
  const DeviceRef device = findDevice(id);
  if (!device) return kiv::failed();
  if (device->iscapture) return kiv::fail("This is a capture device, queueing not allowed");
  if (!device->buffer_queue) return kiv::fail("Audio device has a callback, queueing not allowed");
  // Tested before the pointer, so null data with length 0 succeeds, though not on a capture
  // device.
  if (len == 0) return 0;
  if (!data) return kiv::invalidParameter("data");
  const DeviceLock lock(device.get());
  return KIV_DataQueueWrite(device->buffer_queue.get(), data, len);
}

uint32_t KIV_DequeueAudio(KIV_AudioDeviceID id, void* data, uint32_t len) {
  const DeviceRef device = findQueueDevice(id);
  if (!device || !device->iscapture || len == 0) return 0;
  if (!data) {
    kiv::invalidParameter("data");
    return 0;
  }
  const DeviceLock lock(device.get());
  return static_cast<uint32_t>(KIV_DataQueueRead(device->buffer_queue.get(), data, len));
}

uint32_t KIV_GetQueuedAudioSize(KIV_AudioDeviceID id) {
  const DeviceRef device = findQueueDevice(id);
  if (!device) return 0;
  const DeviceLock lock(device.get());
  // Clamped because size_t may be wider: 5 GiB queued reads as UINT32_MAX, where a bare cast would
  // give 1 GiB.
  return static_cast<uint32_t>(std::min<size_t>(KIV_DataQueueCount(device->buffer_queue.get()), UINT32_MAX));
}

void KIV_ClearQueuedAudio(KIV_AudioDeviceID id) {
  const DeviceRef device = findQueueDevice(id);
  if (!device) return;
  const DeviceLock lock(device.get());
  KIV_DataQueueClear(device->buffer_queue.get(), 2 * kPacketLength);
}
