// What gesture recognition knows of each touch device.
#pragma once

#include <cstdint>

#include "base/support/vector.h"
#include "events/gesture_shape.h"
#include "events/input_lock.h"

namespace kiv::events {

struct KIV_DollarTemplate {
  Shape shape;
  KIV_GestureID id;
};

struct KIV_GestureTouch {
  KIV_TouchID touch_id = 0;
  Vec2 centroid;
  KIV_GesturePath path;  // Of the centroid, since the last finger went down.
  uint16_t fingers_down = 0;
  bool recording = false;
  Vector<KIV_DollarTemplate> templates;
};

struct Gestures {
  Vector<KIV_GestureTouch> records;
  bool record_for_all = false;  // Once set, for good.

  KIV_GestureTouch* find(KIV_TouchID touch_id) {
    return records.find([&](const KIV_GestureTouch& record) { return record.touch_id == touch_id; });
  }
};

using LockedGestures = Locked<Gestures>;

// Stores in one record, or for null in all of them up to the first failure. Returns 0, or -1 with the error text set.
int KIV_GestureStoreTemplate(KIV_GestureTouch* record, const Shape& shape);

}  // namespace kiv::events
