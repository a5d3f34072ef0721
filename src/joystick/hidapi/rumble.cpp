/*
 * Callers append copies of output reports to one linked list under the queue's mutex, and a single
 * thread takes them from the head, writes each to its device and then runs its callback. The
 * semaphore gets one post for each appended request, and one more at shutdown to wake the thread.
 * A device's pending_rumble rises when a request is appended and falls once that request is
 * finished, so it also covers the one being written.
 */
#include "joystick/hidapi/rumble.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "KIV_mutex.h"
#include "KIV_timer.h"
#include "base/support/immortal.h"
#include "base/thread/semaphore_ptr.h"
#include "base/thread/spawn.h"

namespace {

using Request = kiv::Owned<HIDAPI_RumbleRequest>;

// The mutex guards the list and is never held while a device's mutex is taken. The joystick lock guards start and stop.
struct HIDAPI_RumbleContext {
  // Atomic because the thread reads it without the mutex.
  std::atomic<bool> running = false;
  KIV_Thread* thread = nullptr;
  kiv::SemaphorePtr requests;
  kiv::Mutex mutex;
  HIDAPI_RumbleRequest* head = nullptr;
  HIDAPI_RumbleRequest* tail = nullptr;
};

constinit HIDAPI_RumbleContext& queue = kiv::immortal<HIDAPI_RumbleContext>();

Request takeRequest() {
  const kiv::ScopedLock lock(queue.mutex);
  Request request(queue.head);
  if (request) queue.head = request->next;
  // Without this, the next append would link its request behind one that is already freed.
  if (!queue.head) queue.tail = nullptr;
  return request;
}

// The handle is tested under the device's mutex, as it may have gone while the request waited. The
// result of the write is dropped, so the callback runs after a failure too.
void write(const HIDAPI_RumbleRequest& request) {
  const kiv::ScopedLock lock(request.device.mutex.blocking());
  if (request.device.handle) KIV_hid_write(request.device.handle.get(), request.data.data(), request.size);
}

void finish(Request request) {
  // Fetched first, because the request is freed before the count goes down.
  HIDAPI_Device& device = request->device;
  if (request->callback) request->callback(request->userdata);
  request.reset();
  --device.pending_rumble;  // From here on the device may be freed.
}

int writeRequests(void*) {
  KIV_SetThreadPriority(KIV_THREADPRIORITY_HIGH);
  for (;;) {
    KIV_SemWait(queue.requests.get());
    // Tested before taking a request, so at shutdown the rest of the list is left to
    // HIDAPI_QuitRumble.
    if (!queue.running) return 0;
    if (Request request = takeRequest()) {
      write(*request);
      finish(std::move(request));
      KIV_Delay(kiv::hidapi::kRumblePauseMs);
    }
  }
}

bool start() {
  queue.requests.reset(KIV_CreateSemaphore(0));
  // Set before the thread exists, so its loop cannot see false until HIDAPI_QuitRumble clears it.
  queue.running = true;
  if (queue.requests) queue.thread = KIV_SpawnThread(writeRequests, "HIDAPI Rumble", 0, nullptr);
  // Undoes a half-finished start, so that the next HIDAPI_LockRumble can try again from nothing.
  if (!queue.thread) HIDAPI_QuitRumble();
  return queue.thread != nullptr;
}

// The caller holds the queue's mutex.
int append(HIDAPI_Device& device, kiv::ByteView report, HIDAPI_RumbleSentCallback callback, void* userdata) {
  constexpr int kCapacity = sizeof(HIDAPI_RumbleRequest::data);
  const int size = static_cast<int>(report.size());
  if (size > kCapacity) return kiv::fail("Couldn't send rumble, size %d is greater than %d", size, kCapacity);
  HIDAPI_RumbleRequest* request = kiv::make<HIDAPI_RumbleRequest>(device).release();
  if (!request) return kiv::outOfMemory();
  std::ranges::copy(report, request->data.begin());
  request->size = report.size();
  request->callback = callback;
  request->userdata = userdata;

  // Raised under the mutex, which the thread needs to take the request, so the matching decrement
  // cannot come first.
  ++device.pending_rumble;
  (queue.tail ? queue.tail->next : queue.head) = request;
  queue.tail = request;
  return size;
}

}  // namespace

int HIDAPI_LockRumble() {
  if (!queue.thread && !start()) return kiv::failed();
  queue.mutex.lock();
  return 0;
}

void HIDAPI_UnlockRumble() { queue.mutex.unlock(); }

// Walks to the end, since requests of other devices may lie between. One that the thread has
// already taken is not found, and so cannot be edited during its write.
HIDAPI_RumbleRequest* HIDAPI_GetPendingRumbleLocked(const HIDAPI_Device& device) {
  HIDAPI_RumbleRequest* last = nullptr;
  for (HIDAPI_RumbleRequest* request = queue.head; request; request = request->next) {
    if (&request->device == &device) last = request;
  }
  return last;
}

int HIDAPI_SendRumbleAndUnlock(HIDAPI_Device& device, kiv::ByteView report) {
  return HIDAPI_SendRumbleWithCallbackAndUnlock(device, report, nullptr, nullptr);
}

int HIDAPI_SendRumbleWithCallbackAndUnlock(HIDAPI_Device& device, kiv::ByteView report,
                                           HIDAPI_RumbleSentCallback callback, void* userdata) {
  const int result = append(device, report, callback, userdata);
  HIDAPI_UnlockRumble();
  // Posted after the unlock, so the woken thread need not wait for this caller's lock. A refused
  // report gets no post.
  if (result >= 0) KIV_SemPost(queue.requests.get());
  return result;
}

int HIDAPI_SendRumble(HIDAPI_Device& device, kiv::ByteView report) {
  // The comparison below reads the first byte, so there must be one.
  if (report.empty()) return kiv::fail("Tried to send rumble with invalid size");
  if (HIDAPI_LockRumble() < 0) return kiv::failed();
  HIDAPI_RumbleRequest* waiting = HIDAPI_GetPendingRumbleLocked(device);
  if (!waiting || waiting->size != report.size() || waiting->data[0] != report[0]) {
    return HIDAPI_SendRumbleAndUnlock(device, report);
  }
  // The request keeps its place and its earlier post, so none is added here. If two 8-byte reports
  // starting with 1 come before the thread takes the first, the device gets just the second.
  std::ranges::copy(report, waiting->data.begin());
  HIDAPI_UnlockRumble();
  return static_cast<int>(report.size());
}

void HIDAPI_QuitRumble() {
  queue.running = false;
  if (queue.thread) {
    KIV_SemPost(queue.requests.get());
    KIV_WaitThread(std::exchange(queue.thread, nullptr), nullptr);
  }
  while (Request request = takeRequest()) finish(std::move(request));
  // Goes last, because the thread waits on it until it has been joined.
  queue.requests.reset();
}

namespace kiv::hidapi {

bool queueReport(HIDAPI_Device& device, ByteView report, HIDAPI_RumbleSentCallback callback, void* userdata) {
  // The order matters: the send unlocks the mutex, so it must not run when the lock was not taken.
  return HIDAPI_LockRumble() == 0 && HIDAPI_SendRumbleWithCallbackAndUnlock(device, report, callback, userdata) >= 0;
}

int rumbleResult(bool queued) {
  if (!queued) return fail("Couldn't send rumble packet");
  return 0;
}

int sendRumblePacket(HIDAPI_Device& device, ByteView packet) {
  return rumbleResult(HIDAPI_SendRumble(device, packet) >= 0);
}

}  // namespace kiv::hidapi
