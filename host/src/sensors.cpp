// The sensors, and the loopers that their queues are attached to.
#include <android/sensor.h>
#include <kiv_host/sensor_control.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>

using kiv::host::SensorFault;

struct ASensor {
  const char* name;
  int type;
  int min_delay_us;
};

// Counted because a queue may outlast the thread whose looper it uses: the thread holds one
// reference and each queue another.
struct ALooper {
  bool allows_polling;
  std::atomic<int> references = 1;
};

// Periods and events are guarded by the manager's lock. An entry in the periods is what marks a
// sensor as enabled.
struct ASensorEventQueue {
  ALooper* looper;
  int identifier;
  std::map<int, int> periods;  // Of the enabled sensors, by type.
  std::deque<ASensorEvent> events;
};

struct ASensorManager {
  std::mutex lock;
  // A list, because callers hold pointers to its elements, which must not move when queues are
  // added or removed.
  std::list<ASensorEventQueue> queues;
  // Atomic, since it is tested without the lock.
  std::atomic<SensorFault> fault = SensorFault::kNone;
};

namespace {

constexpr int kDefaultPeriodUs = 200'000;
constexpr ASensor kAccelerometer = {"Host accelerometer", ASENSOR_TYPE_ACCELEROMETER, 5000};
constexpr ASensor kGyroscope = {"Host gyroscope", ASENSOR_TYPE_GYROSCOPE, 20'000};
constexpr ASensor kLightMeter = {"Host light meter", ASENSOR_TYPE_LIGHT, 0};
constexpr const ASensor* kSensors[] = {&kAccelerometer, &kGyroscope, &kLightMeter};

ASensorManager& manager = *new ASensorManager;  // Threads outlive the static destructors.
// Drops the thread's reference when the thread ends.
thread_local std::unique_ptr<ALooper, decltype(&ALooper_release)> own_looper(nullptr, ALooper_release);

}  // namespace

ALooper* ALooper_forThread() { return own_looper.get(); }

// The options count only in a thread's first call; later calls return the same looper unchanged.
ALooper* ALooper_prepare(int opts) {
  if (manager.fault == SensorFault::kLooper) return nullptr;
  if (!own_looper) own_looper.reset(new ALooper{(opts & ALOOPER_PREPARE_ALLOW_NON_CALLBACKS) != 0});
  return own_looper.get();
}

void ALooper_acquire(ALooper* looper) { ++looper->references; }

void ALooper_release(ALooper* looper) {
  if (--looper->references == 0) delete looper;
}

// Never waits, whatever the timeout. It reports the first queue of this thread's looper that has
// events and takes none out, so the answer repeats until ASensorEventQueue_getEvents empties that
// queue. A thread without a looper, or with one that was prepared without
// ALOOPER_PREPARE_ALLOW_NON_CALLBACKS, gets an error.
int ALooper_pollOnce(int /*timeoutMillis*/, int*, int*, void**) {
  if (!own_looper || !own_looper->allows_polling) return ALOOPER_POLL_ERROR;
  const std::scoped_lock lock(manager.lock);
  for (const ASensorEventQueue& queue : manager.queues) {
    if (queue.looper == own_looper.get() && !queue.events.empty()) return queue.identifier;
  }
  return ALOOPER_POLL_TIMEOUT;
}

ASensorManager* ASensorManager_getInstance() { return manager.fault == SensorFault::kManager ? nullptr : &manager; }

int ASensorManager_getSensorList(ASensorManager*, ASensorList* list) {
  *list = kSensors;
  return std::size(kSensors);
}

// The callback and its data are ignored, so events are found only by polling. The looper must not
// be null.
ASensorEventQueue* ASensorManager_createEventQueue(ASensorManager*, ALooper* looper, int ident, ALooper_callbackFunc,
                                                   void*) {
  if (manager.fault == SensorFault::kQueue) return nullptr;
  const std::scoped_lock lock(manager.lock);
  ALooper_acquire(looper);
  manager.queues.push_back({looper, ident});
  return &manager.queues.back();
}

int ASensorManager_destroyEventQueue(ASensorManager*, ASensorEventQueue* queue) {
  const std::scoped_lock lock(manager.lock);
  // Has to come before the removal, which destroys the queue that the looper is read from.
  ALooper_release(queue->looper);
  manager.queues.remove_if([=](const ASensorEventQueue& listed) { return &listed == queue; });
  return 0;
}

int ASensorEventQueue_enableSensor(ASensorEventQueue* queue, const ASensor* sensor) {
  if (manager.fault == SensorFault::kEnable) return -EPERM;
  const std::scoped_lock lock(manager.lock);
  // Enabling a sensor again also puts its period back to the default.
  queue->periods[sensor->type] = kDefaultPeriodUs;
  return 0;
}

// Events that are already queued stay there to be read. A sensor that was not enabled is an error.
int ASensorEventQueue_disableSensor(ASensorEventQueue* queue, const ASensor* sensor) {
  const std::scoped_lock lock(manager.lock);
  return queue->periods.erase(sensor->type) ? 0 : -EINVAL;
}

int ASensorEventQueue_setEventRate(ASensorEventQueue* queue, const ASensor* sensor, int32_t usec) {
  const std::scoped_lock lock(manager.lock);
  // A rate can be set only after enabling, and no faster than the sensor allows: the gyroscope
  // refuses 10,000 us and accepts 20,000.
  if (!queue->periods.contains(sensor->type) || usec < sensor->min_delay_us) return -EINVAL;
  queue->periods[sensor->type] = usec;
  return 0;
}

ssize_t ASensorEventQueue_getEvents(ASensorEventQueue* queue, ASensorEvent* events, size_t count) {
  const std::scoped_lock lock(manager.lock);
  // Takes the oldest events first. With 5 queued and room for 3, it returns 3 and leaves 2; an
  // empty queue gives 0.
  const auto taken = static_cast<ssize_t>(std::min(count, queue->events.size()));
  std::copy_n(queue->events.begin(), taken, events);
  queue->events.erase(queue->events.begin(), queue->events.begin() + taken);
  return taken;
}

const char* ASensor_getName(const ASensor* sensor) { return sensor->name; }

int ASensor_getType(const ASensor* sensor) { return sensor->type; }

int ASensor_getMinDelay(const ASensor* sensor) { return sensor->min_delay_us; }

namespace kiv::host {

// Gives a copy of one event to each queue that has the sensor enabled, at once and whatever its
// period. Values beyond the event's room are dropped, and missing ones stay zero.
void measure(int type, std::span<const float> values) {
  ASensorEvent event = {.version = sizeof event, .sensor = type, .type = type};
  std::copy_n(values.begin(), std::min(values.size(), std::size(event.data)), event.data);
  const std::scoped_lock lock(manager.lock);
  for (ASensorEventQueue& queue : manager.queues) {
    if (queue.periods.contains(type)) queue.events.push_back(event);
  }
}

// The period in microseconds from the oldest queue that has the sensor enabled, or -1 if none has.
// Other queues may have set different ones.
int sensorPeriod(int type) {
  const std::scoped_lock lock(manager.lock);
  for (const ASensorEventQueue& queue : manager.queues) {
    if (queue.periods.contains(type)) return queue.periods.at(type);
  }
  return -1;
}

int sensorQueueCount() {
  const std::scoped_lock lock(manager.lock);
  return static_cast<int>(manager.queues.size());
}

// Stays in force until it is set again; the calls concerned fail before they change anything.
void setSensorFault(SensorFault fault) { manager.fault = fault; }

}  // namespace kiv::host
