// Lets a test move and upset the sensors: an accelerometer, a gyroscope and a light meter, each named by its type.
#pragma once

#include <span>

namespace kiv::host {

// Gives a reading to every queue that has the sensor enabled.
void measure(int type, std::span<const float> values);

// The time between readings that was asked for, in microseconds. -1 while the sensor is off.
int sensorPeriod(int type);

int sensorQueueCount();

// Makes one step of reaching a sensor fail from now on.
enum class SensorFault { kNone, kManager, kLooper, kQueue, kEnable };
void setSensorFault(SensorFault fault);

}  // namespace kiv::host
