/*
 * Stands in for the Android sensor driver with two made-up devices, which tests steer through the
 * global fake and which log their updates, detections, closes and the quit there in order.
 */
#include "fake_sensors.h"

#include "KIV_error.h"
#include "sensor/driver.h"

namespace kiv::test {

FakeSensors fake;

}  // namespace kiv::test

using kiv::test::fake;

namespace {

int succeedUnlessBroken() { return fake.broken ? KIV_SetError("broken") : 0; }

void update(KIV_Sensor* sensor) {
  if (!fake.reading.empty()) {
    // The 77 is the timestamp that sensor_test.cpp expects back. With an empty reading nothing is
    // reported, so the update leaves just its entry in the log.
    KIV_SensorReportData(sensor, 77, fake.reading.data(), static_cast<int>(fake.reading.size()));
  }
  fake.calls += "update" + std::to_string(sensor->instance_id) + " ";
}

}  // namespace

const KIV_SensorDriver Android_SensorDriver = {
    .Init = succeedUnlessBroken,
    .GetCount = [] { return 2; },
    .Detect = [] { fake.calls += "detect "; },
    .GetDeviceName = [](int index) { return index == 0 ? "Accelerometer" : "Gyroscope"; },
    .GetDeviceType = [](int index) { return KIV_SENSORTYPE_ACCELEROMETER + index; },
    .GetDeviceNonPortableType = [](int index) { return 40 + index; },
    .GetDeviceInstanceID = [](int index) { return 5 + index; },
    .Open = [](KIV_Sensor*, int) { return succeedUnlessBroken(); },
    .Update = update,
    .Close = [](KIV_Sensor* sensor) { fake.calls += "close" + std::to_string(sensor->instance_id) + " "; },
    .Quit = [] { fake.calls += "quit "; },
};
