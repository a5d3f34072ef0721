// The device's sensors, through the NDK. Each open one has an event queue on the looper of the thread that ran Init.
#include "sensor/driver.h"

#include <android/looper.h>
#include <android/sensor.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/owned.h"
#include "base/support/vector.h"

static_assert(sizeof(ASensorEvent) == 104);

namespace {

// Must not be negative, as ALooper_pollOnce uses negative results for timeouts, wake-ups and
// errors.
constexpr int kQueueIdentifier = 3;
// 16666 microseconds, which is about 60 readings a second.
constexpr int kShortestPeriodUs = 1'000'000 / 60;

struct ListedSensor {
  const ASensor* sensor;
  KIV_SensorID instance_id;
};

// Has no destructor for the queue, so whoever drops the record must destroy the queue first.
struct OpenSensor {
  const ASensor* sensor;
  ASensorEventQueue* queue = nullptr;
};

struct State {
  ASensorManager* manager = nullptr;
  kiv::Handle<ALooper, ALooper_release> looper;  // Without a reference of ours it would end with its thread.
  kiv::Vector<ListedSensor> sensors;
};

constinit State& state = kiv::immortal<State>();

int Android_SensorInit() {
  state.manager = ASensorManager_getInstance();
  if (!state.manager) return kiv::fail("Couldn't create sensor manager");
  ALooper* looper = ALooper_forThread();
  // Queues opened later have no callback and are told apart by identifier, which a looper accepts
  // only with this option.
  if (!looper) looper = ALooper_prepare(ALOOPER_PREPARE_ALLOW_NON_CALLBACKS);
  if (!looper) return kiv::fail("Couldn't create sensor event loop");

  ASensorList list = nullptr;
  // A negative count reports an error and is treated as a device without sensors.
  const int count = std::max(ASensorManager_getSensorList(state.manager, &list), 0);
  if (!state.sensors.resize(count)) return kiv::outOfMemory();
  for (int index = 0; index < count; ++index) state.sensors[index] = {list[index], KIV_NextSensorInstanceID()};
  // The reference is taken after the last step that can fail, so the early returns have none to
  // give back.
  ALooper_acquire(looper);
  state.looper.reset(looper);
  return 0;
}

// Open sensors must be closed before this, since their queues are attached to the looper. The
// manager is not ours to free.
void Android_SensorQuit() {
  state.sensors.reset();
  state.looper.reset();
}

int Android_SensorGetDeviceNonPortableType(int index) { return ASensor_getType(state.sensors[index].sensor); }

KIV_SensorType Android_SensorGetDeviceType(int index) {
  switch (Android_SensorGetDeviceNonPortableType(index)) {
    case ASENSOR_TYPE_ACCELEROMETER: return KIV_SENSORTYPE_ACCELEROMETER;
    case ASENSOR_TYPE_GYROSCOPE: return KIV_SENSORTYPE_GYROSCOPE;
    default: return KIV_SENSORTYPE_UNKNOWN;
  }
}

int Android_SensorOpen(KIV_Sensor* sensor, int index) {
  auto open = kiv::make<OpenSensor>(state.sensors[index].sensor);
  if (!open) return kiv::outOfMemory();
  open->queue = ASensorManager_createEventQueue(state.manager, state.looper.get(), kQueueIdentifier, nullptr, nullptr);
  if (!open->queue) return kiv::fail("Couldn't create sensor event queue");
  if (ASensorEventQueue_enableSensor(open->queue, open->sensor) < 0) {
    ASensorManager_destroyEventQueue(state.manager, open->queue);
    return kiv::fail("Couldn't enable sensor");
  }
  // The larger period wins: a sensor capable of 5000 microseconds is slowed to 16666, and one that
  // needs 20000 keeps that. Sensors that report only on change give a minimum of 0 and also get
  // 16666.
  const int period = std::max(ASensor_getMinDelay(open->sensor), kShortestPeriodUs);
  ASensorEventQueue_setEventRate(open->queue, open->sensor, period);
  // From here the sensor owns the record, until Android_SensorClose takes it back.
  sensor->driver_data = open.release();
  return 0;
}

void Android_SensorUpdate(KIV_Sensor* sensor) {
  // Polls the looper of the calling thread, so readings arrive only on the thread that ran Init.
  // The timeout of 0 means it never waits, which matters because the caller holds the sensor lock.
  if (ALooper_pollOnce(0, nullptr, nullptr, nullptr) != kQueueIdentifier) return;
  ASensorEventQueue* queue = static_cast<OpenSensor*>(sensor->driver_data)->queue;
  // Takes one event at a time until the queue is empty, so several readings since the last call
  // are each reported, the oldest first.
  for (ASensorEvent event{}; ASensorEventQueue_getEvents(queue, &event, 1) > 0;) {
    KIV_SensorReportData(sensor, 0, event.data, std::size(event.data));
  }
}

void Android_SensorClose(KIV_Sensor* sensor) {
  // Clearing the pointer makes a second close return early. The record itself is freed at the end
  // of the scope, after its queue.
  const kiv::Owned<OpenSensor> open(static_cast<OpenSensor*>(std::exchange(sensor->driver_data, nullptr)));
  if (!open) return;
  ASensorEventQueue_disableSensor(open->queue, open->sensor);
  ASensorManager_destroyEventQueue(state.manager, open->queue);
}

}  // namespace

constinit const KIV_SensorDriver Android_SensorDriver = {
    .Init = Android_SensorInit,
    .GetCount = [] { return state.sensors.count(); },
    .Detect = [] {},
    .GetDeviceName = [](int index) { return ASensor_getName(state.sensors[index].sensor); },
    .GetDeviceType = Android_SensorGetDeviceType,
    .GetDeviceNonPortableType = Android_SensorGetDeviceNonPortableType,
    .GetDeviceInstanceID = [](int index) { return state.sensors[index].instance_id; },
    .Open = Android_SensorOpen,
    .Update = Android_SensorUpdate,
    .Close = Android_SensorClose,
    .Quit = Android_SensorQuit,
};
