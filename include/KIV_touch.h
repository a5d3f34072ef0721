/**
 * @file
 * Touch devices and the fingers on them.
 *
 * Any thread may call these. Input arrives on other threads, so a count may be out of date by the time it is used.
 */
#ifndef KIV_TOUCH_H
#define KIV_TOUCH_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Identifies a touch device. */
typedef int64_t KIV_TouchID;

/** Identifies a finger on its device for as long as it is down. */
typedef int64_t KIV_FingerID;

/** The touch device of touch events that were made from mouse input. */
#define KIV_MOUSE_TOUCHID ((KIV_TouchID)-1)

/** The kind of a touch device, as the platform gives it. */
typedef int32_t KIV_TouchDeviceType;

/** Values of KIV_TouchDeviceType. */
enum {
  KIV_TOUCHDEVICE_INVALID = -1, /**< No such device. */
  KIV_TOUCHDEVICE_DIRECT = 0    /**< A touch screen. */
};

/** A finger that is down. */
typedef struct KIV_Finger {
  KIV_FingerID id; /**< The finger. */
  float x;         /**< 0 at the left of the window to 1 at its right. */
  float y;         /**< 0 at the top of the window to 1 at its bottom. */
  float pressure;  /**< 0 to 1. */
} KIV_Finger;

/** Returns the number of touch devices. */
KIV_API int KIV_GetNumTouchDevices(void);

/** Returns the id of the device at `index`, or 0 with an error. */
KIV_API KIV_TouchID KIV_GetTouchDevice(int index);

/** Returns the name of the device at `index`, valid while the device exists, or NULL with an error. */
KIV_API const char* KIV_GetTouchName(int index);

/** Returns a device's kind, or KIV_TOUCHDEVICE_INVALID with an error. */
KIV_API KIV_TouchDeviceType KIV_GetTouchDeviceType(KIV_TouchID id);

/** Returns the number of fingers down on a device; 0 with an error for an unknown one. */
KIV_API int KIV_GetNumTouchFingers(KIV_TouchID id);

/**
 * Returns a finger that is down, or NULL with an error. The record is the library's and follows the finger until it is
 * lifted; it may be read for as long as the device exists.
 */
KIV_API KIV_Finger* KIV_GetTouchFinger(KIV_TouchID id, int index);

KIV_END_DECLS

#endif
