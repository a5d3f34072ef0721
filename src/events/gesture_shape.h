// The geometry of template matching. Template files hold its results, so the order of its float operations is part of
// their format.
#pragma once

#include <array>
#include <cmath>
#include <span>

#include "KIV_gesture.h"

namespace kiv::events {

struct Vec2 {
  float x = 0;
  float y = 0;

  float length() const { return std::sqrt(x * x + y * y); }
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float factor) { return {a.x * factor, a.y * factor}; }
  friend Vec2 operator/(Vec2 a, float divisor) { return {a.x / divisor, a.y / divisor}; }
};

// A stroke as it was drawn. Points beyond its capacity are ignored.
class KIV_GesturePath {
 public:
  void restart(Vec2 point);
  void append(Vec2 point);

  std::span<const Vec2> points() const { return std::span(points_).first(count_); }
  float length() const { return length_; }

 private:
  float length_ = 0;
  size_t count_ = 0;
  std::array<Vec2, 1024> points_{};
};

// A stroke resampled at even steps, turned about its centroid and scaled into a box around the origin.
using Shape = std::array<Vec2, 64>;

// A path that is too short leaves the shape half made, as far as it went, and zero beyond.
Shape KIV_GestureNormalizePath(const KIV_GesturePath& path, bool report_error);

// The mean distance between the points of `shape`, turned by `angle`, and those of `pattern`.
float KIV_GestureTemplateDistance(const Shape& shape, const Shape& pattern, double angle);

// The least such distance within an eighth of a turn either way.
float bestDistance(const Shape& shape, const Shape& pattern);

KIV_GestureID gestureIdOf(const Shape& shape);

}  // namespace kiv::events
