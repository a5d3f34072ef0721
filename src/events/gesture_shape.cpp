/*
 * Reduces a stroke to 64 comparable points and measures how far two such shapes are apart. A path
 * is resampled at even steps, turned by the angle between its first point and its centroid, and
 * scaled on each axis separately, so place, size and proportions drop out. Matching then searches
 * for the small extra turn that brings the shape nearest to a template.
 */
#include "events/gesture_shape.h"

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <numeric>

#include "base/support/failure.h"
#include "base/support/saturate.h"

namespace kiv::events {
namespace {

constexpr size_t kPoints = Shape().size();
constexpr float kBoxSize = 256;

class Rotation {
 public:
  // The type of the angle picks the precision of the sine and cosine: float when normalising,
  // double when comparing. Changing either would change the results.
  template <class Real>
  explicit Rotation(Real angle)
      : cos_(static_cast<float>(std::cos(angle))), sin_(static_cast<float>(std::sin(angle))) {}

  Vec2 operator()(Vec2 p) const { return {p.x * cos_ - p.y * sin_, p.x * sin_ + p.y * cos_}; }

 private:
  float cos_;
  float sin_;
};

// Returns the number of points written. Rounding decides whether the very last one is among them.
size_t resample(const KIV_GesturePath& path, Shape& shape) {
  const std::span<const Vec2> points = path.points();
  // 64 points have 63 gaps between them.
  const float interval = path.length() / (kPoints - 1);
  // Starting with a full interval puts the first point at the very start of the path.
  float carried = interval;
  size_t count = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    const Vec2 segment = points[i] - points[i - 1];
    const float length = segment.length();
    // With an interval of 10, a first segment of 25 gives points at 0, 10 and 20 and leaves 5
    // carried over. A segment of no length never gets in here, so the division is sound.
    for (; count < kPoints && carried + length > interval; carried -= interval) {
      shape[count++] = points[i - 1] + segment * ((interval - carried) / length);
    }
    carried += length;
  }
  return count;
}

// A straight stroke can have no extent along one axis.
void scaleAxis(Shape& shape, float Vec2::*axis, float centre) {
  // Starting from the centre makes it part of the extent even if all points lie to one side.
  float low = centre;
  float high = centre;
  for (const Vec2& point : shape) {
    low = std::min(low, point.*axis);
    high = std::max(high, point.*axis);
  }
  const float side = high - low;
  for (Vec2& point : shape) point.*axis = side == 0 ? 0 : (point.*axis - centre) * kBoxSize / side;
}

}  // namespace

void KIV_GesturePath::restart(Vec2 point) {
  length_ = 0;
  count_ = 0;
  append(point);
}

void KIV_GesturePath::append(Vec2 point) {
  // Leaves before the length grows, so it stays the length of the points held.
  if (count_ == points_.size()) return;
  if (count_ > 0) length_ += (point - points_[count_ - 1]).length();
  points_[count_++] = point;
}

Shape KIV_GestureNormalizePath(const KIV_GesturePath& path, bool report_error) {
  Shape shape{};
  const size_t count = resample(path, shape);
  // 63 points will do, since the last is filled in from the end of the path.
  if (count < kPoints - 1) {
    if (report_error) kiv::fail("ERROR: NumPoints = %i", static_cast<int>(count));
    return shape;
  }

  // Stored templates rely on three oddities: the last point is the stroke's end before the centroid is taken, the
  // divisor is 64 even for 63 points, and the turn is by +theta.
  shape.back() = path.points().back();
  // Sums only the points that resample() wrote, so with 63 the filled-in one is left out.
  const Vec2 centroid = std::accumulate(shape.begin(), shape.begin() + count, Vec2{}) / kPoints;
  const Rotation rotate(std::atan2(centroid.y - shape[0].y, centroid.x - shape[0].x));
  for (Vec2& point : shape) point = rotate(point - centroid) + centroid;

  scaleAxis(shape, &Vec2::x, centroid.x);
  scaleAxis(shape, &Vec2::y, centroid.y);
  return shape;
}

float KIV_GestureTemplateDistance(const Shape& shape, const Shape& pattern, double angle) {
  const Rotation rotate(angle);
  float sum = 0;
  for (size_t i = 0; i < kPoints; ++i) sum += (rotate(shape[i]) - pattern[i]).length();
  return sum / kPoints;
}

// A golden-section search over the angle.
float bestDistance(const Shape& shape, const Shape& pattern) {
  constexpr double kPhi = 0.618033989;
  constexpr double kTolerance = std::numbers::pi / 90;
  struct Probe {
    double angle;
    float distance;
  };
  // From -45 to 45 degrees the two probes lie at about -10.6 and 10.6.
  const auto probe_nearer = [&](double near, double far) {
    const double angle = kPhi * near + (1 - kPhi) * far;
    return Probe{angle, KIV_GestureTemplateDistance(shape, pattern, angle)};
  };

  double low = -std::numbers::pi / 4;
  double high = std::numbers::pi / 4;
  Probe left = probe_nearer(low, high);
  Probe right = probe_nearer(high, low);
  // Each pass keeps 0.618 of the range, so it takes 8 to get from 90 degrees to below 2.
  while (high - low > kTolerance) {
    if (left.distance < right.distance) {
      // The old left probe lies just where the new right one belongs, so each pass measures only
      // one new angle.
      high = right.angle;
      right = left;
      left = probe_nearer(low, high);
    } else {
      low = left.angle;
      left = right;
      right = probe_nearer(high, low);
    }
  }
  return std::min(left.distance, right.distance);
}

// Depends on the points alone, so a template gets the same id on every device and after loading.
KIV_GestureID gestureIdOf(const Shape& shape) {
  uint64_t hash = 5381;
  for (const Vec2& point : shape) {
    for (const float coordinate : {point.x, point.y}) hash = hash * 33 + kiv::saturate<uint64_t>(coordinate);
  }
  return static_cast<KIV_GestureID>(hash);
}

}  // namespace kiv::events
