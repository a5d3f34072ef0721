/*
 * Turns finger events into multi-finger gestures and recognised or recorded strokes. Each finger
 * event updates its device's record: a down restarts the path, a motion extends it, and an up
 * records the path as a template or compares it with the stored ones. The record is changed under
 * the input lock, and the resulting event is carried out by value and posted once the lock is
 * gone.
 */
#include "events/gesture.h"

#include <cmath>
#include <optional>
#include <utility>

#include "base/support/failure.h"
#include "base/support/saturate.h"
#include "events/gesture_records.h"
#include "events/queue.h"

using namespace kiv::events;

namespace {

// A stroke that is this far from every template matches none.
constexpr float kNoMatch = 10000;

// Adds the finger to the running mean: with one finger at 0.2, a second at 0.6 gives (0.2 * 1 +
// 0.6) / 2 = 0.4. For a first finger the factor is 0, which drops the centroid of the last stroke.
void fingerDown(KIV_GestureTouch& record, Vec2 place) {
  record.path.restart(place);
  record.fingers_down = kiv::saturate<uint16_t>(record.fingers_down + 1);
  const float count = record.fingers_down;
  record.centroid = (record.centroid * (count - 1) + place) / count;
}

// The angle from one vector to the other; neither may be zero.
float angleBetween(Vec2 from, Vec2 to) {
  from = from / from.length();
  to = to / to.length();
  // Cross and dot product give a signed angle: from (1, 0) to (0, 1) it is atan2(1, 0), a quarter
  // turn.
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}

std::optional<KIV_Event> fingerMoved(KIV_GestureTouch& record, Vec2 place, Vec2 motion) {
  const Vec2 old_centroid = record.centroid;
  record.path.append(old_centroid);  // One event behind; stored templates rely on that.
  // One finger of n moves the mean by an nth of its own motion. track() has ruled out a count of
  // 0.
  record.centroid = old_centroid + motion / record.fingers_down;
  if (record.fingers_down < 2) return std::nullopt;

  // Where the finger was, seen from the old centroid; `after` is the same for the new place and
  // centroid.
  const Vec2 before = place - motion - old_centroid;
  const Vec2 after = place - record.centroid;
  // A finger right on the centroid has no direction, so no turn or change of distance is reported
  // for it.
  const bool was_apart = before.length() != 0;
  return KIV_Event{.multi_gesture = {.type = KIV_MULTIGESTURE,
                                     .touchid = record.touch_id,
                                     .dtheta = was_apart && after.length() != 0 ? angleBetween(before, after) : 0,
                                     .ddist = was_apart ? after.length() - before.length() : 0,
                                     .x = record.centroid.x,
                                     .y = record.centroid.y,
                                     .numfingers = record.fingers_down}};
}

KIV_Event finishRecording(Gestures& gestures, KIV_GestureTouch& record) {
  record.recording = false;
  const Shape shape = KIV_GestureNormalizePath(record.path, true);
  // Takes the lock that track() already holds, which works because the mutex is recursive.
  const bool stored = KIV_GestureStoreTemplate(gestures.record_for_all ? nullptr : &record, shape) == 0;
  if (gestures.record_for_all) {
    for (KIV_GestureTouch& other : gestures.records) other.recording = false;
  }
  return {.dollar_gesture = {
              .type = KIV_DOLLARRECORD, .touchid = record.touch_id, .gestureid = stored ? gestureIdOf(shape) : -1}};
}

std::optional<KIV_Event> recognize(const KIV_GestureTouch& record) {
  if (record.templates.empty()) return std::nullopt;
  const Shape shape = KIV_GestureNormalizePath(record.path, false);
  const KIV_DollarTemplate* best = nullptr;
  float least = kNoMatch;
  for (const KIV_DollarTemplate& candidate : record.templates) {
    // Strictly less, so the earlier of two equally near templates wins.
    if (const float distance = bestDistance(shape, candidate.shape); distance < least) {
      best = &candidate;
      least = distance;
    }
  }
  if (!best) return std::nullopt;
  return KIV_Event{.dollar_gesture = {.type = KIV_DOLLARGESTURE,
                                      .touchid = record.touch_id,
                                      .gestureid = best->id,
                                      .numfingers = record.fingers_down,
                                      .error = least,
                                      .x = record.centroid.x,
                                      .y = record.centroid.y}};
}

// Any finger that lifts ends a stroke, not just the last one. The event is built before the count
// drops, so a recognised gesture's finger count includes the lifted finger.
std::optional<KIV_Event> fingerUp(Gestures& gestures, KIV_GestureTouch& record, Vec2 place) {
  const std::optional<KIV_Event> result = record.recording ? finishRecording(gestures, record) : recognize(record);
  const float left = --record.fingers_down;
  // Undoes the mean of fingerDown(): (0.4 * 2 - 0.6) / 1 = 0.2. With no finger left there is
  // nothing to divide by.
  if (left > 0) record.centroid = (record.centroid * (left + 1) - place) / left;
  return result;
}

std::optional<KIV_Event> track(const KIV_TouchFingerEvent& finger) {
  const LockedGestures gestures;
  KIV_GestureTouch* record = gestures->find(finger.touchid);
  if (!record) return std::nullopt;

  const Vec2 place = {finger.x, finger.y};
  if (finger.type == KIV_FINGERDOWN) {
    fingerDown(*record, place);
    return std::nullopt;
  }
  // Going on with 0 would divide by zero in fingerMoved() and wrap the unsigned count in
  // fingerUp().
  if (record->fingers_down == 0) return std::nullopt;  // The down was filtered out or disabled.
  if (finger.type == KIV_FINGERUP) return fingerUp(*gestures, *record, place);
  return fingerMoved(*record, place, {finger.dx, finger.dy});
}

}  // namespace

int KIV_GestureAddTouch(KIV_TouchID touch_id) {
  const bool added = LockedGestures()->records.push({.touch_id = touch_id});
  return added ? 0 : kiv::outOfMemory();
}

int KIV_GestureRemoveTouch(KIV_TouchID touch_id) {
  const LockedGestures gestures;
  KIV_GestureTouch* record = gestures->find(touch_id);
  if (!record) return -1;
  // Filling the gap with the last record saves moving the others, but changes their order.
  std::swap(*record, gestures->records.back());
  gestures->records.pop();
  if (gestures->records.empty()) gestures->records.reset();
  return 0;
}

void KIV_GestureProcessEvent(const KIV_Event& event) {
  if (event.type != KIV_FINGERDOWN && event.type != KIV_FINGERUP && event.type != KIV_FINGERMOTION) return;
  // track() has released the lock by the time it returns, as a push must not happen under it.
  if (const auto gesture = track(event.touch_finger)) post(*gesture);
}

int KIV_RecordGesture(KIV_TouchID touch_id) {
  const LockedGestures gestures;
  // A negative id means all devices and returns 1 even if there are none.
  if (touch_id < 0) {
    gestures->record_for_all = true;
    for (KIV_GestureTouch& record : gestures->records) record.recording = true;
    return 1;
  }
  KIV_GestureTouch* record = gestures->find(touch_id);
  if (record) record->recording = true;
  return record != nullptr;
}
