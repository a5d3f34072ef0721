/* The device's sensors. */
#pragma once

#include <android/looper.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { ASENSOR_TYPE_ACCELEROMETER = 1, ASENSOR_TYPE_GYROSCOPE = 4, ASENSOR_TYPE_LIGHT = 5 };

typedef struct ASensorManager ASensorManager;
typedef struct ASensorEventQueue ASensorEventQueue;
typedef struct ASensor ASensor;
typedef const ASensor* const* ASensorList;

typedef struct ASensorEvent {
  int32_t version; /* The size of this record. */
  int32_t sensor;
  int32_t type;
  int32_t reserved0;
  int64_t timestamp;
  float data[16];
  uint32_t flags;
  int32_t reserved1[3];
} ASensorEvent;

ASensorManager* ASensorManager_getInstance(void);
int ASensorManager_getSensorList(ASensorManager* manager, ASensorList* list);
ASensorEventQueue* ASensorManager_createEventQueue(ASensorManager* manager, ALooper* looper, int ident,
                                                   ALooper_callbackFunc callback, void* data);
int ASensorManager_destroyEventQueue(ASensorManager* manager, ASensorEventQueue* queue);

/* A negative result is a failure. Only a sensor that is enabled takes a rate. */
int ASensorEventQueue_enableSensor(ASensorEventQueue* queue, const ASensor* sensor);
int ASensorEventQueue_disableSensor(ASensorEventQueue* queue, const ASensor* sensor);
int ASensorEventQueue_setEventRate(ASensorEventQueue* queue, const ASensor* sensor, int32_t usec);
ssize_t ASensorEventQueue_getEvents(ASensorEventQueue* queue, ASensorEvent* events, size_t count);

const char* ASensor_getName(const ASensor* sensor);
int ASensor_getType(const ASensor* sensor);
int ASensor_getMinDelay(const ASensor* sensor); /* In microseconds; 0 for one that reports only changes. */

#ifdef __cplusplus
}
#endif
