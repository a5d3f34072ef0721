// Rectangle helpers for the library's own use.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "KIV_rect.h"

// The band of full-width rows of a `width` x `height` area that covers all of `rects`. KIV_FALSE when it has no rows.
KIV_Bool KIV_GetDirtySpanRect(int width, int height, int numrects, const KIV_Rect* rects, KIV_Rect* span);

namespace kiv {

constexpr bool isEmpty(const KIV_Rect& rect) { return rect.w <= 0 || rect.h <= 0; }
constexpr bool isEmpty(const KIV_FRect& rect) { return rect.w <= 0.0f || rect.h <= 0.0f; }

// Whether two rectangles share an area: KIV_HasIntersection() and KIV_HasIntersectionF() without their checks for
// null, inline because every sprite takes this test. Integer edges are summed in 64 bits, where they cannot wrap.
template <class Rect>
constexpr bool overlap(const Rect& a, const Rect& b) {
  using Edge = std::conditional_t<std::is_floating_point_v<decltype(a.x)>, decltype(a.x), int64_t>;
  const auto meet = [](Edge a_begin, Edge a_size, Edge b_begin, Edge b_size) {
    return std::min(a_begin + a_size, b_begin + b_size) - std::max(a_begin, b_begin) > 0;
  };
  return !isEmpty(a) && !isEmpty(b) && meet(a.x, a.w, b.x, b.w) && meet(a.y, a.h, b.y, b.h);
}

}  // namespace kiv
