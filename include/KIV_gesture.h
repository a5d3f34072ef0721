/**
 * @file
 * Gesture templates: recorded strokes that later strokes on the same touch device are matched against.
 *
 * A template file is a run of 512-byte records, each 64 points as little-endian floats x and y. Any thread may call
 * these; streams stay open and belong to the caller.
 */
#ifndef KIV_GESTURE_H
#define KIV_GESTURE_H

#include "KIV_rwops.h"
#include "KIV_touch.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Identifies a template. It is a hash of the points, and so the same in every run and on every device. */
typedef int64_t KIV_GestureID;

/**
 * Has the next stroke on a touch device, or on any for a negative id, stored as a template and announced by a
 * KIV_DOLLARRECORD event. Once a negative id has been given, every later recording is stored for all devices. Returns
 * 1, or 0 for an unknown device.
 */
KIV_API int KIV_RecordGesture(KIV_TouchID touchId);

/** Writes the templates of all devices. Returns how many were written completely. */
KIV_API int KIV_SaveAllDollarTemplates(KIV_RWops* stream);

/** Writes one template. Returns 1, 0 when it could not be written, or -1 when there is no such template. */
KIV_API int KIV_SaveDollarTemplate(KIV_GestureID gestureId, KIV_RWops* stream);

/**
 * Reads templates up to the end of the stream for a touch device, or for all of them for a negative id. Returns how
 * many were stored, 0 for a NULL stream, or -1 when the device is unknown or none could be read and stored.
 */
KIV_API int KIV_LoadDollarTemplates(KIV_TouchID touchId, KIV_RWops* stream);

KIV_END_DECLS

#endif
