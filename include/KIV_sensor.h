/**
 * @file
 * The device's own sensors. Those of a game controller are read through KIV_gamecontroller.h.
 *
 * Every function may be called from any thread. A bad index, or a sensor that is not open, sets the error text and
 * gives the failure value. Returned texts belong to the library. Readings arrive only in updates, or event pumps, that
 * run on the thread which started the subsystem.
 *
 * An update gathers its readings and posts them once it has let go of the sensor lock, so a watcher of
 * KIV_SENSORUPDATE, or of any other event, on any thread, may call every function of this header and of the joysticks
 * and controllers: open and close sensors (the one of the reading included), read them and update. The same holds for
 * the readings that a sensor's open posts; KIV_SensorOpen returns NULL when a watcher has closed the sensor meanwhile.
 */
#ifndef KIV_SENSOR_H
#define KIV_SENSOR_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** An open sensor, shared by everybody who opened it. */
typedef struct KIV_Sensor KIV_Sensor;

/** Names a sensor for as long as the subsystem runs; ids count from 0 and are never reused. */
typedef int32_t KIV_SensorID;

/** What a sensor measures. */
typedef int32_t KIV_SensorType;

/** The values of KIV_SensorType. */
enum {
  KIV_SENSORTYPE_INVALID = -1,
  KIV_SENSORTYPE_UNKNOWN = 0,
  KIV_SENSORTYPE_ACCELEROMETER = 1,       /**< Metres per second squared along x, y and z, gravity included. */
  KIV_SENSORTYPE_GYROSCOPE = 2,           /**< Radians per second around x, y and z. */
  KIV_SENSORTYPE_ACCELEROMETER_LEFT = 3,  /**< In the left half of a two-part controller. */
  KIV_SENSORTYPE_GYROSCOPE_LEFT = 4,      /**< In the left half of a two-part controller. */
  KIV_SENSORTYPE_ACCELEROMETER_RIGHT = 5, /**< In the right half of a two-part controller. */
  KIV_SENSORTYPE_GYROSCOPE_RIGHT = 6      /**< In the right half of a two-part controller. */
};

/**
 * Takes the recursive lock of the sensors, so that nothing about them changes between calls. Reading an open sensor
 * does not wait for it. Whatever the application calls while it holds the lock runs its watchers under it.
 */
KIV_API void KIV_LockSensors(void);

/** Undoes one KIV_LockSensors of the calling thread. */
KIV_API void KIV_UnlockSensors(void);

/** Returns the number of sensors present. */
KIV_API int KIV_NumSensors(void);

/** Returns a sensor's name, or NULL. */
KIV_API const char* KIV_SensorGetDeviceName(int device_index);

/** Returns what a sensor measures, or KIV_SENSORTYPE_INVALID. */
KIV_API KIV_SensorType KIV_SensorGetDeviceType(int device_index);

/** Returns the platform's own number for a sensor's type, or -1. */
KIV_API int KIV_SensorGetDeviceNonPortableType(int device_index);

/** Returns a sensor's instance id, or -1. */
KIV_API KIV_SensorID KIV_SensorGetDeviceInstanceID(int device_index);

/** Starts a sensor, or adds a reference when it is open already. Returns NULL on failure; see KIV_SensorClose. */
KIV_API KIV_Sensor* KIV_SensorOpen(int device_index);

/** Returns the open sensor with this instance id, or NULL. No reference is added. */
KIV_API KIV_Sensor* KIV_SensorFromInstanceID(KIV_SensorID instance_id);

/** Drops one reference; the last one stops the sensor, at the end of the update if one is running. */
KIV_API void KIV_SensorClose(KIV_Sensor* sensor);

/** Returns the sensor's name, or NULL. */
KIV_API const char* KIV_SensorGetName(KIV_Sensor* sensor);

/** Returns what the sensor measures, or KIV_SENSORTYPE_INVALID. */
KIV_API KIV_SensorType KIV_SensorGetType(KIV_Sensor* sensor);

/** Returns the platform's own number for the sensor's type, or -1. */
KIV_API int KIV_SensorGetNonPortableType(KIV_Sensor* sensor);

/** Returns the sensor's instance id, or -1. */
KIV_API KIV_SensorID KIV_SensorGetInstanceID(KIV_Sensor* sensor);

/** Copies `count` values, at most 16, of the last reading. Returns 0 or -1. */
KIV_API int KIV_SensorGetData(KIV_Sensor* sensor, float* data, int count);

/** Like KIV_SensorGetData; also stores the reading's time in microseconds (0 if unknown) unless `timestamp_us` is NULL.
 */
KIV_API int KIV_SensorGetDataWithTimestamp(KIV_Sensor* sensor, uint64_t* timestamp_us, float* data, int count);

/** Reads the open sensors. The event pump does this by default. */
KIV_API void KIV_SensorUpdate(void);

KIV_END_DECLS

#endif
