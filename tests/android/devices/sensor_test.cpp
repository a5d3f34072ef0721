#include <android/sensor.h>
#include <kiv_host/sensor_control.h>

#include <array>
#include <thread>

#include "android/devices/devices.h"

namespace kiv::test {
namespace {

using host::SensorFault;
using testing::ElementsAre;

class AndroidSensor : public InActivity {};

TEST_F(AndroidSensor, ListsTheSensorsAndRunsThemAtSixtyHertzAtMost) {
  runWith(KIV_INIT_SENSOR, [] {
    const struct {
      int platform_type;
      KIV_SensorType type;
      // In microseconds: 1'000'000 / 60 is 16'666. The gyroscope runs at 20'000, or 50 hertz,
      // which is below the limit.
      int period;
    } rows[] = {{ASENSOR_TYPE_ACCELEROMETER, KIV_SENSORTYPE_ACCELEROMETER, 16'666},
                {ASENSOR_TYPE_GYROSCOPE, KIV_SENSORTYPE_GYROSCOPE, 20'000},
                {ASENSOR_TYPE_LIGHT, KIV_SENSORTYPE_UNKNOWN, 16'666}};
    ASSERT_EQ(KIV_NumSensors(), 3);
    EXPECT_STREQ(KIV_SensorGetDeviceName(1), "Host gyroscope");
    for (int index = 0; index < 3; ++index) {
      KIV_Sensor* sensor = KIV_SensorOpen(index);
      EXPECT_EQ(KIV_SensorGetType(sensor), rows[index].type);
      EXPECT_EQ(KIV_SensorGetNonPortableType(sensor), rows[index].platform_type);
      EXPECT_EQ(host::sensorPeriod(rows[index].platform_type), rows[index].period);
      KIV_SensorClose(sensor);
      EXPECT_EQ(host::sensorQueueCount(), 0);
    }
  });
}

TEST_F(AndroidSensor, EachOpenSensorGetsAllOfItsOwnReadings) {
  runWith(KIV_INIT_SENSOR, [] {
    KIV_Sensor* accelerometer = KIV_SensorOpen(0);
    KIV_Sensor* gyroscope = KIV_SensorOpen(1);
    host::measure(ASENSOR_TYPE_ACCELEROMETER, std::array{1.0f, 2.0f, 3.0f});
    host::measure(ASENSOR_TYPE_GYROSCOPE, std::array{4.0f, 5.0f, 6.0f});
    host::measure(ASENSOR_TYPE_GYROSCOPE, std::array{7.0f, 8.0f, 9.0f});
    // A single update has to drain both queues. Peeking counts the three events without removing
    // them, while the sensor's own data keeps just the latest reading, so 7, 8, 9 replaces 4, 5,
    // 6.
    KIV_SensorUpdate();
    EXPECT_EQ(KIV_PeepEvents(nullptr, 0, KIV_EVENTACTION_PEEK, KIV_SENSORUPDATE, KIV_SENSORUPDATE), 3);
    float values[3];
    KIV_SensorGetData(accelerometer, values, 3);
    EXPECT_THAT(values, ElementsAre(1, 2, 3));
    KIV_SensorGetData(gyroscope, values, 3);
    EXPECT_THAT(values, ElementsAre(7, 8, 9));
  });
  // The case closed neither sensor, so this falls to the shutdown.
  EXPECT_EQ(host::sensorQueueCount(), 0);
}

TEST(AndroidSensorLooper, OutlivesTheThreadThatStartedSensors) {
  // An ALooper belongs to the thread that prepared it and goes with that thread unless a reference
  // is held. The join makes sure the thread is gone before the open.
  std::thread([] { EXPECT_EQ(KIV_Init(KIV_INIT_SENSOR), 0); }).join();
  EXPECT_TRUE(KIV_SensorOpen(0));
  KIV_Quit();
}

TEST(AndroidSensorFailure, LeavesNothingBehind) {
  const auto open = [] {
    // The error is read and the queues are counted before `KIV_Quit`, so a failed open must have
    // cleaned up by itself.
    const bool opened = KIV_Init(KIV_INIT_SENSOR) == 0 && KIV_SensorOpen(0);
    const std::string error = opened ? "" : KIV_GetError();
    EXPECT_EQ(host::sensorQueueCount(), opened ? 1 : 0);
    KIV_Quit();
    return error;
  };
  // `kNone` has to stay last: it clears the fault, so that failing allocations are the only
  // trouble in the run after the loop.
  for (const auto& [fault, text] : {std::pair{SensorFault::kManager, "Couldn't create sensor manager"},
                                    {SensorFault::kLooper, "Couldn't create sensor event loop"},
                                    {SensorFault::kQueue, "Couldn't create sensor event queue"},
                                    {SensorFault::kEnable, "Couldn't enable sensor"},
                                    {SensorFault::kNone, ""}}) {
    const LeakCheck leaks;
    host::setSensorFault(fault);
    EXPECT_EQ(open(), text);
  }
  EXPECT_GT(forEachFailingAllocation([&](const FailingAllocation&) { open(); }), 0);
}

}  // namespace
}  // namespace kiv::test
