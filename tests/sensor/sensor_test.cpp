/*
 * Tests the sensor layer against the fake driver: listing, shared openings, readings, watchers,
 * locking and shutdown. The tests set in fake what the driver reports, call the public functions,
 * and compare the driver's log, which takeCalls fetches and empties. Opening a closed sensor
 * updates it once, so a log taken after an opening has "update5" in it before any close.
 */
#include <numeric>
#include <thread>

#include "base/subsystems.h"
#include "fake_sensors.h"
#include "sensor/driver.h"
#include "support/test.h"

namespace kiv::test {
namespace {

constexpr char kNotOpen[] = "Sensor hasn't been opened yet";

std::string takeCalls() { return std::exchange(fake.calls, {}); }

class Sensor : public testing::Test {
 protected:
  Sensor() { fake = {}; }

  LeakCheck leaks_;
  Started started_{KIV_INIT_SENSOR};
};

TEST_F(Sensor, DescribesWhatTheDriverLists) {
  EXPECT_EQ(KIV_NumSensors(), 2);
  EXPECT_STREQ(KIV_SensorGetDeviceName(0), "Accelerometer");
  EXPECT_FAILS(KIV_SensorGetDeviceType(2), KIV_SENSORTYPE_INVALID, "There are 2 sensors available");
  EXPECT_FAILS(KIV_SensorOpen(-1), nullptr, "There are 0 sensors available");
  KIV_Sensor* sensor = KIV_SensorOpen(1);
  EXPECT_STREQ(KIV_SensorGetName(sensor), "Gyroscope");
  EXPECT_EQ(KIV_SensorGetType(sensor), KIV_SENSORTYPE_GYROSCOPE);
  EXPECT_EQ(KIV_SensorGetNonPortableType(sensor), 41);
  EXPECT_EQ(KIV_SensorFromInstanceID(6), sensor);
  fake.broken = true;
  EXPECT_FAILS(KIV_SensorOpen(0), nullptr, "broken");
}

TEST_F(Sensor, IsSharedUntilTheLastCloseAndRefusedAfterIt) {
  KIV_Sensor* sensor = KIV_SensorOpen(0);
  EXPECT_EQ(KIV_SensorOpen(0), sensor);
  KIV_SensorClose(sensor);
  EXPECT_EQ(takeCalls(), "update5 ");
  KIV_SensorClose(sensor);
  // The third close finds the sensor gone, so three calls leave a single "close5" in the log.
  KIV_SensorClose(sensor);
  EXPECT_EQ(takeCalls(), "close5 ");
  EXPECT_FAILS(KIV_SensorGetInstanceID(sensor), -1, kNotOpen);
  EXPECT_FAILS(KIV_SensorGetName(nullptr), nullptr, kNotOpen);
}

TEST_F(Sensor, ReadingsBecomeStateAndEvents) {
  KIV_Sensor* sensor = KIV_SensorOpen(0);
  for (const size_t count : {20, 3}) {
    fake.reading.resize(count);
    std::iota(fake.reading.begin(), fake.reading.end(), 1.0f);
    KIV_PumpEvents();
    KIV_Event event;
    ASSERT_EQ(KIV_PeepEvents(&event, 1, KIV_EVENTACTION_GET, KIV_SENSORUPDATE, KIV_SENSORUPDATE), 1);
    EXPECT_EQ(event.sensor.which, 5);
    EXPECT_EQ(event.sensor.data[2], 3);
    // After the long reading the sixth value is 6; after the short one it must be 0 and not a
    // leftover.
    EXPECT_EQ(event.sensor.data[5], count > 5 ? 6 : 0);
  }
  for (const int count : {20, -1}) {
    float data[20] = {};
    uint64_t timestamp = 0;
    EXPECT_EQ(KIV_SensorGetDataWithTimestamp(sensor, &timestamp, data, count), 0);
    // The state holds 16 values, so index 15 still has the 16 of the long reading, which the short
    // one did not reach, and index 16 stays 0. A count of -1 acts like one that is too large.
    EXPECT_EQ(std::tuple(timestamp, data[15], data[16]), std::tuple(77, 16, 0));
  }
  EXPECT_FAILS(KIV_SensorGetData(sensor, nullptr, 3), -1, invalid("data"));
}

TEST_F(Sensor, WatchersRunAfterTheUpdate) {
  KIV_SensorOpen(0);
  KIV_SensorOpen(1);
  KIV_AddEventWatch(
      [](void*, KIV_Event* event) {
        KIV_SensorClose(KIV_SensorFromInstanceID(event->sensor.which));
        KIV_SensorUpdate();
        return 1;
      },
      nullptr);
  // Replacing fake also clears the log of the two openings, so the log below begins with this
  // update.
  fake = {.reading = {1}};
  KIV_SensorUpdate();
  // The watcher's own update posts its reading behind the two of the first, and finds nothing open by then.
  EXPECT_EQ(takeCalls(), "update6 update5 detect close6 update5 detect close5 detect detect ");
  // Opening updates the sensor, the watcher closes it on that reading, and so the call has nothing
  // left to return.
  EXPECT_FAILS(KIV_SensorOpen(0), nullptr, kNotOpen);
  EXPECT_EQ(takeCalls(), "update5 close5 detect ");
}

TEST_F(Sensor, CanBeReadWhileAnotherThreadHoldsTheLock) {
  fake.reading = {4};
  KIV_Sensor* sensor = KIV_SensorOpen(0);
  float value = 0;
  KIV_LockSensors();
  // If reading took the lock, join would wait for a lock that this thread gives up only
  // afterwards.
  std::thread([&] { KIV_SensorGetData(sensor, &value, 1); }).join();
  KIV_UnlockSensors();
  EXPECT_EQ(value, 4);
}

TEST_F(Sensor, StopClosesAllAndAFailedStartKeepsNothing) {
  KIV_SensorOpen(0);
  KIV_SensorOpen(0);
  KIV_QuitSubSystem(KIV_INIT_SENSOR);
  KIV_StopSensors();
  KIV_SensorUpdate();
  EXPECT_EQ(takeCalls(), "update5 close5 quit ");
  fake.broken = true;
  EXPECT_FAILS(KIV_Init(KIV_INIT_SENSOR), -1, "broken");
  EXPECT_EQ(KIV_WasInit(0), 0u);
}

}  // namespace
}  // namespace kiv::test
