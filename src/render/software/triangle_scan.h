// The pixels that a triangle covers, and values that vary across it, in exact integer arithmetic.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "KIV_rect.h"

namespace kiv::render {

// Covers a pixel when its centre lies inside, or on a top or left edge, so that neighbours share no pixel.
class TriangleScan {
 public:
  using Weights = std::array<int64_t, 3>;  // One for each vertex; they add up to the area.

  // The covered pixels of one row.
  struct Span {
    int x;
    int y;
    int count;
    Weights weights;  // At the first of them.
  };

  // The vertices are in half pixels. Only pixels in `clip` are visited.
  TriangleScan(std::array<KIV_Point, 3> vertices, const KIV_Rect& clip) {
    for (KIV_Point& vertex : vertices) {
      vertex = {std::clamp(vertex.x, -kReach, kReach), std::clamp(vertex.y, -kReach, kReach)};
    }
    const int64_t signed_area = edgeValue(vertices[0], vertices[1], vertices[2]);
    area_ = signed_area < 0 ? -signed_area : signed_area;

    const auto [left, right] = std::minmax({vertices[0].x, vertices[1].x, vertices[2].x});
    const auto [top, bottom] = std::minmax({vertices[0].y, vertices[1].y, vertices[2].y});
    const KIV_Rect bounds = {left >> 1, top >> 1, (right - left) >> 1, (bottom - top) >> 1};
    if (area_ == 0 || !KIV_IntersectRect(&bounds, &clip, &box_)) {
      box_ = {};
      return;
    }
    for (int i = 0; i < 3; ++i) {
      KIV_Point from = vertices[(i + 1) % 3];
      KIV_Point to = vertices[(i + 2) % 3];
      if (signed_area < 0) std::swap(from, to);
      first_[i] = edgeValue(from, to, {2 * box_.x + 1, 2 * box_.y + 1});
      column_step_[i] = 2 * (int64_t{from.y} - to.y);
      row_step_[i] = 2 * (int64_t{to.x} - from.x);
      bias_[i] = to.y < from.y || (to.y == from.y && to.x > from.x) ? 0 : 1;
    }
  }

  int64_t area() const { return area_; }
  const KIV_Rect& box() const { return box_; }  // Empty when there is nothing to draw.
  const Weights& columnStep() const { return column_step_; }

  template <class Visit>
  void forEachSpan(Visit visit) const {
    for (int row = 0; row < box_.h; ++row) {
      Weights weights;
      int64_t begin = 0;
      int64_t end = box_.w;
      for (int i = 0; i < 3; ++i) {
        weights[i] = first_[i] + row * row_step_[i];
        const int64_t margin = weights[i] - bias_[i];
        const int64_t step = column_step_[i];
        if (margin < 0) begin = std::max(begin, step > 0 ? (step - 1 - margin) / step : box_.w);
        if (margin >= 0 && step < 0) end = std::min(end, margin / -step + 1);
      }
      if (begin >= end) continue;
      for (int i = 0; i < 3; ++i) weights[i] += begin * column_step_[i];
      visit(Span{box_.x + static_cast<int>(begin), box_.y + row, static_cast<int>(end - begin), weights});
    }
  }

 private:
  // Half a billion pixels from the origin. Within it, areas and weights stay below 2^62.
  static constexpr int kReach = (1 << 30) - 2;

  static int64_t edgeValue(KIV_Point from, KIV_Point to, KIV_Point at) {
    return int64_t{at.y - from.y} * (to.x - from.x) - int64_t{at.x - from.x} * (to.y - from.y);
  }

  int64_t area_;
  KIV_Rect box_{};
  Weights first_{};
  Weights column_step_{};
  Weights row_step_{};
  Weights bias_{};
};

// The weighted mean of three values, rounded down, along a span. It carries the remainder, and so never divides there.
class Interpolant {
 public:
  Interpolant(const TriangleScan& scan, std::array<int, 3> values)
      : values_(values), area_(scan.area()), step_(meanBy(scan.columnStep())) {}

  void startAt(const TriangleScan::Span& span) { current_ = meanBy(span.weights); }

  int next() {
    const auto value = static_cast<int>(current_.quotient);
    current_.remainder += step_.remainder;
    const bool carries = current_.remainder >= area_;
    current_.remainder -= carries ? area_ : 0;
    current_.quotient += step_.quotient + carries;
    return value;
  }

 private:
  struct Fraction {
    int64_t quotient;
    int64_t remainder;  // Not negative.
  };

  Fraction meanBy(const TriangleScan::Weights& weights) const {
    __int128_t sum = 0;
    for (int i = 0; i < 3; ++i) sum += __int128_t{weights[i]} * values_[i];
    const auto quotient = static_cast<int64_t>(sum / area_);
    const auto remainder = static_cast<int64_t>(sum - __int128_t{quotient} * area_);
    return remainder < 0 ? Fraction{quotient - 1, remainder + area_} : Fraction{quotient, remainder};
  }

  std::array<int, 3> values_;
  int64_t area_;
  Fraction step_;
  Fraction current_{};
};

}  // namespace kiv::render
