// The record of an open sensor and the interface between the sensor core and its one driver.
#pragma once

#include <array>
#include <cstdint>

#include "KIV_sensor.h"
#include "base/support/string.h"

// Every operation is called with the sensor lock held, and with an index below GetCount().
struct KIV_SensorDriver {
  int (*Init)();
  int (*GetCount)();
  void (*Detect)();
  const char* (*GetDeviceName)(int index);
  KIV_SensorType (*GetDeviceType)(int index);
  int (*GetDeviceNonPortableType)(int index);
  KIV_SensorID (*GetDeviceInstanceID)(int index);
  int (*Open)(KIV_Sensor* sensor, int index);
  void (*Update)(KIV_Sensor* sensor);  // Reports through KIV_SensorReportData; the sensor stays open meanwhile.
  void (*Close)(KIV_Sensor* sensor);
  void (*Quit)();
};

struct KIV_Sensor {
  KIV_SensorID instance_id = 0;
  kiv::String name;
  KIV_SensorType type = KIV_SENSORTYPE_UNKNOWN;
  int non_portable_type = 0;
  uint64_t timestamp_us = 0;
  std::array<float, 16> data{};
  void* driver_data = nullptr;
  int ref_count = 0;
  KIV_Sensor* next = nullptr;
};

extern const KIV_SensorDriver Android_SensorDriver;

KIV_SensorID KIV_NextSensorInstanceID();

// Stores a reading; returns 1 when an event was queued.
int KIV_SensorReportData(KIV_Sensor* sensor, uint64_t timestamp_us, const float* values, int count);
