/*
 * Opens sensors by device index, counts the references to each, and turns the driver's readings
 * into stored values and events. The driver is called under `lock`, while getters of an open
 * sensor take only `records_lock`; where both are needed, `lock` is taken first. Events collected
 * within nested Locked scopes go out after the outermost has released the lock. A sensor without
 * references is closed by closeUnreferenced, at once or, during an update, when that update ends.
 */
#include <atomic>
#include <functional>
#include <type_traits>
#include <utility>

#include "KIV_init.h"
#include "base/subsystems.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/lock.h"
#include "base/support/open_list.h"
#include "events/outbox.h"
#include "events/queue.h"
#include "sensor/driver.h"
#include "sensor/reading.h"

namespace {

// Readings are gathered under the lock and posted once it is let go (events/outbox.h), so no watcher runs under it.
struct State {
  // Recursive because a driver's Update calls KIV_SensorReportData, which locks again on the same
  // thread.
  kiv::RecursiveMutex lock;
  kiv::Mutex records_lock;  // What the getters of an open sensor take instead, since they need not wait for a driver.
  kiv::OpenList<KIV_Sensor> sensors;  // The list and the readings change under both locks.
  kiv::events::Outbox outbox;
  int scopes = 0;  // Of Locked, on the thread that holds the lock.
  bool started = false;
  bool updating = false;  // Sensors that lose their last reference meanwhile stay listed until the update ends.
  std::atomic<KIV_SensorID> next_id = 0;
};

constinit State& state = kiv::immortal<State>();
constexpr const KIV_SensorDriver& kDriver = Android_SensorDriver;

bool validateIndex(int index) {
  const int count = index < 0 ? 0 : kDriver.GetCount();
  if (index >= 0 && index < count) return true;
  kiv::fail("There are %d sensors available", count);
  return false;
}

// The caller may hold either lock, since the list changes only under both.
bool validate(const KIV_Sensor* sensor) {
  if (state.sensors.contains(sensor)) return true;
  kiv::fail("Sensor hasn't been opened yet");
  return false;
}

// The failure value takes no part in deducing Result, so nullptr and -1 convert to what the query
// returns. Check and query share one lock, as an index means nothing once the list may change.
template <class Result>
Result askDriver(int index, std::type_identity_t<Result> failure, Result (*query)(int)) {
  const kiv::ScopedLock lock(state.lock);
  return validateIndex(index) ? query(index) : failure;
}

// Holds the lock for a scope, and posts what was gathered once the outermost one has let go.
class [[nodiscard]] Locked {
 public:
  Locked() {
    state.lock.lock();
    ++state.scopes;
  }
  ~Locked() {
    // The count is read before unlocking, because the lock protects it. During KIV_SensorUpdate it
    // is 1, a reading reported from the driver raises it to 2 and back, and only the drop to 0
    // delivers.
    const bool outermost = --state.scopes == 0;
    state.lock.unlock();
    if (outermost) state.outbox.deliver();
  }
  Locked(const Locked&) = delete;
};

// Result loses its reference, so a field named by a member pointer is copied out while the lock is
// still held.
template <class Action, class Result = std::remove_cvref_t<std::invoke_result_t<Action, KIV_Sensor&>>>
Result withSensor(KIV_Sensor* sensor, std::type_identity_t<Result> failure, Action action) {
  const kiv::ScopedLock lock(state.records_lock);
  return validate(sensor) ? std::invoke(action, *sensor) : failure;
}

KIV_Sensor* enlist(kiv::Owned<KIV_Sensor> sensor) {
  const kiv::ScopedLock lock(state.records_lock);
  return state.sensors.add(std::move(sensor));
}

kiv::Owned<KIV_Sensor> withdraw(KIV_Sensor& sensor) {
  const kiv::ScopedLock lock(state.records_lock);
  return state.sensors.remove(sensor);
}

void closeUnreferenced() {
  if (state.updating) return;
  while (KIV_Sensor* sensor = state.sensors.find([](const KIV_Sensor& open) { return open.ref_count == 0; })) {
    // The driver closes the sensor without `records_lock`, so getters are not held up. The record
    // has already left the list and is freed at the end of this statement, after Close has
    // returned.
    kDriver.Close(withdraw(*sensor).get());
  }
}

// A driver's Update may report through the joystick layer, which may close any sensor.
template <class Action>
void whileUpdating(Action action) {
  // Calls can nest, for instance when a sensor is opened during an update. The inner one restores
  // true, so its closeUnreferenced does nothing and the list stays intact for the outer loop.
  const bool was_updating = std::exchange(state.updating, true);
  action();
  state.updating = was_updating;
  closeUnreferenced();
}

KIV_Sensor* openSensor(int device_index) {
  const Locked lock;
  if (!validateIndex(device_index)) return nullptr;
  const KIV_SensorID instance_id = kDriver.GetDeviceInstanceID(device_index);
  // A device that is already open gains a reference instead of a second driver record. This also
  // revives a sensor that has dropped to 0 during an update and is still listed.
  if (KIV_Sensor* open = KIV_SensorFromInstanceID(instance_id)) {
    ++open->ref_count;
    return open;
  }

  auto fresh = kiv::make<KIV_Sensor>();
  if (!fresh || !fresh->name.assign(kDriver.GetDeviceName(device_index))) return kiv::outOfMemory();
  fresh->instance_id = instance_id;
  fresh->type = kDriver.GetDeviceType(device_index);
  fresh->non_portable_type = kDriver.GetDeviceNonPortableType(device_index);
  if (kDriver.Open(fresh.get(), device_index) < 0) return kiv::failed();
  // Set before the sensor is listed, since a listed one with 0 references is due to be closed.
  fresh->ref_count = 1;
  KIV_Sensor* sensor = enlist(std::move(fresh));
  whileUpdating([=] { kDriver.Update(sensor); });
  return sensor;
}

}  // namespace

int KIV_StartSensors() {
  if (KIV_InitSubSystem(KIV_INIT_EVENTS) < 0) return kiv::failed();
  const kiv::ScopedLock lock(state.lock);
  state.started = kDriver.Init() >= 0;
  if (state.started) return 0;
  // Shutting down the event subsystem may set its own error; the driver's is the one to report.
  const kiv::KeepError reason;
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
  return kiv::failed();
}

void KIV_StopSensors() {
  {
    const Locked lock;
    // Without a successful start there is no hold on the event subsystem to give back, so a
    // repeated stop ends here.
    if (!std::exchange(state.started, false)) return;
    // References still held by the application are overridden, because each sensor must be closed
    // before the driver quits.
    state.sensors.forEach([](KIV_Sensor& sensor) { sensor.ref_count = 0; });
    closeUnreferenced();
    kDriver.Quit();
  }
  // Comes after the scope above, whose end still delivers what was gathered.
  state.outbox.release();
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
}

KIV_SensorID KIV_NextSensorInstanceID() { return state.next_id++; }

int KIV_SensorReportData(KIV_Sensor* sensor, uint64_t timestamp_us, const float* values, int count) {
  const Locked lock;
  {
    // Values and timestamp change together, so a getter never sees the new values with the old
    // time.
    const kiv::ScopedLock records(state.records_lock);
    kiv::sensor::storeReading(sensor->data, values, count);
    sensor->timestamp_us = timestamp_us;
  }
  KIV_Event event = kiv::events::blankEvent(KIV_SENSORUPDATE);
  event.sensor = {.type = KIV_SENSORUPDATE, .which = sensor->instance_id, .timestamp_us = timestamp_us};
  kiv::sensor::storeReading(event.sensor.data, values, count);
  return state.outbox.post(event);
}

void KIV_SensorUpdate() {
  if (!KIV_WasInit(KIV_INIT_SENSOR)) return;
  const Locked lock;
  // A call from within a driver's Update returns here instead of updating the sensors again.
  if (!state.started || state.updating) return;
  whileUpdating([] { state.sensors.forEach([](KIV_Sensor& sensor) { kDriver.Update(&sensor); }); });
  // Tested again because code run by the update may have stopped the sensors.
  if (state.started) kDriver.Detect();
}

void KIV_LockSensors() { state.lock.lock(); }

void KIV_UnlockSensors() { state.lock.unlock(); }

int KIV_NumSensors() {
  const kiv::ScopedLock lock(state.lock);
  return kDriver.GetCount();
}

const char* KIV_SensorGetDeviceName(int device_index) {
  return askDriver(device_index, nullptr, kDriver.GetDeviceName);
}

KIV_SensorType KIV_SensorGetDeviceType(int device_index) {
  return askDriver(device_index, KIV_SENSORTYPE_INVALID, kDriver.GetDeviceType);
}

int KIV_SensorGetDeviceNonPortableType(int device_index) {
  return askDriver(device_index, -1, kDriver.GetDeviceNonPortableType);
}

KIV_SensorID KIV_SensorGetDeviceInstanceID(int device_index) {
  return askDriver(device_index, -1, kDriver.GetDeviceInstanceID);
}

KIV_Sensor* KIV_SensorOpen(int device_index) {
  KIV_Sensor* sensor = openSensor(device_index);
  if (!sensor) return nullptr;
  // Its first readings have been posted meanwhile, and a watcher may have closed it.
  const kiv::ScopedLock lock(state.lock);
  return validate(sensor) ? sensor : nullptr;
}

KIV_Sensor* KIV_SensorFromInstanceID(KIV_SensorID instance_id) {
  const kiv::ScopedLock lock(state.lock);
  return state.sensors.find([=](const KIV_Sensor& sensor) { return sensor.instance_id == instance_id; });
}

void KIV_SensorClose(KIV_Sensor* sensor) {
  const Locked lock;
  // A sensor at 0 can still be listed until an update ends; another close must not take the count
  // below 0.
  if (!validate(sensor) || sensor->ref_count == 0) return;
  --sensor->ref_count;
  closeUnreferenced();
}

// The text belongs to the sensor's record, so the pointer is good only until the sensor is closed.
const char* KIV_SensorGetName(KIV_Sensor* sensor) {
  return withSensor(sensor, nullptr, [](const KIV_Sensor& open) { return open.name.get(); });
}

KIV_SensorType KIV_SensorGetType(KIV_Sensor* sensor) {
  return withSensor(sensor, KIV_SENSORTYPE_INVALID, &KIV_Sensor::type);
}

int KIV_SensorGetNonPortableType(KIV_Sensor* sensor) { return withSensor(sensor, -1, &KIV_Sensor::non_portable_type); }

KIV_SensorID KIV_SensorGetInstanceID(KIV_Sensor* sensor) { return withSensor(sensor, -1, &KIV_Sensor::instance_id); }

int KIV_SensorGetData(KIV_Sensor* sensor, float* data, int count) {
  return KIV_SensorGetDataWithTimestamp(sensor, nullptr, data, count);
}

int KIV_SensorGetDataWithTimestamp(KIV_Sensor* sensor, uint64_t* timestamp_us, float* data, int count) {
  return withSensor(sensor, -1,
                    [=](const KIV_Sensor& open) { return kiv::sensor::fetchReading(open, timestamp_us, data, count); });
}
