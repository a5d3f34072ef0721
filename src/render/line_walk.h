// The pixels of a straight line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "KIV_rect.h"

namespace kiv::render {

// Bresenham's walk between two points that are not negative. It depends on which end comes first.
struct LineWalk {
  KIV_Point from;
  KIV_Point to;
  bool includes_end;

  int count() const { return std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) + includes_end; }

  template <class Visit>
  void forEach(Visit visit) const {
    const int64_t dx = std::abs(to.x - from.x);
    const int64_t dy = std::abs(to.y - from.y);
    const int64_t major = std::max(dx, dy);
    const int64_t minor = std::min(dx, dy);
    const KIV_Point diagonal = {from.x > to.x ? -1 : 1, from.y > to.y ? -1 : 1};
    const KIV_Point straight = dx >= dy ? KIV_Point{diagonal.x, 0} : KIV_Point{0, diagonal.y};

    KIV_Point at = from;
    int64_t error = 2 * minor - major;
    for (int left = count(); left > 0; --left) {
      visit(at);
      const KIV_Point step = error < 0 ? straight : diagonal;
      error += error < 0 ? 2 * minor : 2 * (minor - major);
      at = {at.x + step.x, at.y + step.y};
    }
  }
};

}  // namespace kiv::render
