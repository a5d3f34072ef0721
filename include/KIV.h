/**
 * @file
 * The whole interface of KIV.
 */
#ifndef KIV_H
#define KIV_H

#include "KIV_android.h"
#include "KIV_assert.h"
#include "KIV_atomic.h"
#include "KIV_audio.h"
#include "KIV_cpu.h"
#include "KIV_error.h"
#include "KIV_events.h"
#include "KIV_gamecontroller.h"
#include "KIV_gesture.h"
#include "KIV_guid.h"
#include "KIV_haptic.h"
#include "KIV_hid.h"
#include "KIV_hints.h"
#include "KIV_iconv.h"
#include "KIV_init.h"
#include "KIV_joystick.h"
#include "KIV_keyboard.h"
#include "KIV_keycode.h"
#include "KIV_loader.h"
#include "KIV_locale.h"
#include "KIV_log.h"
#include "KIV_main.h"
#include "KIV_math.h"
#include "KIV_memory.h"
#include "KIV_mouse.h"
#include "KIV_mutex.h"
#include "KIV_paths.h"
#include "KIV_platform.h"
#include "KIV_power.h"
#include "KIV_rwops.h"
#include "KIV_scancode.h"
#include "KIV_sensor.h"
#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "KIV_thread.h"
#include "KIV_timer.h"
#include "KIV_touch.h"
#include "KIV_types.h"
#include "KIV_version.h"

#endif
