/**
 * @file
 * The battery.
 */
#ifndef KIV_POWER_H
#define KIV_POWER_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Where the device's power comes from. */
typedef int32_t KIV_PowerState;

/** The values of KIV_PowerState. */
enum {
  KIV_POWERSTATE_UNKNOWN = 0,
  KIV_POWERSTATE_ON_BATTERY = 1,
  KIV_POWERSTATE_NO_BATTERY = 2,
  KIV_POWERSTATE_CHARGING = 3,
  KIV_POWERSTATE_CHARGED = 4
};

/**
 * Returns the state, and stores the seconds and the percentage left, -1 when unknown, through the pointers that are not
 * NULL. Never fails. Any thread.
 */
KIV_API KIV_PowerState KIV_GetPowerInfo(int* seconds, int* percent);

KIV_END_DECLS

#endif
