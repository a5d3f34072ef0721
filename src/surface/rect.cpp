// Rectangle arithmetic, written once for integers and floats.
#include "surface/rect.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

#include "base/support/failure.h"
#include "base/support/saturate.h"

// Intersects, unites and encloses rectangles and clips lines to them, with one set of templates
// for integers and floats that the exported functions instantiate. Pointers are checked first;
// then a rectangle is split into an Interval of columns and one of rows, integers in 64 bits, so
// that each axis can be handled alone. rectOf() puts two intervals together again and narrows them
// to the caller's type. Lines pass through LineClipper, which works on copies of their ends.
// Nothing is kept between calls.
static_assert(sizeof(KIV_Point) == 8 && sizeof(KIV_FPoint) == 8 && sizeof(KIV_Rect) == 16 && sizeof(KIV_FRect) == 16);

namespace kiv {
namespace {

// The conditions in a list are all evaluated before check() runs, so an entry must not dereference
// a pointer that an earlier entry tests.
struct Argument {
  bool valid;
  const char* name;
};

// Reports the first argument that is not valid.
bool check(std::initializer_list<Argument> arguments) {
  const auto* invalid = std::ranges::find(arguments, false, &Argument::valid);
  if (invalid != arguments.end()) invalidParameter(invalid->name);
  return invalid == arguments.end();
}

// A coordinate in a type in which the sum of two cannot wrap.
constexpr int64_t widen(int value) { return value; }
constexpr float widen(float value) { return value; }
// Results that do not fit an int are held at its limits instead of wrapping.
constexpr int narrow(int64_t value) { return saturate<int>(value); }
constexpr float narrow(float value) { return value; }

// What a rectangle covers on one axis.
template <class T>
struct Interval {
  // The interval is half-open: begin belongs to it, end does not. meet() of two intervals that lie
  // apart gives an end before its begin, which callers must test for; join() also covers the gap
  // between them.
  T begin;
  T end;

  // Floats follow the same rule of whole pixels, so an interval from 0 to 10 holds 9 but not 9.5.
  T last() const { return end - 1; }
  bool holds(T value) const { return value >= begin && value <= last(); }
  T clamp(T value) const { return value < begin ? begin : std::min(value, last()); }
  // True only when both values lie beyond the same side; with one on either side, the line between
  // them may still cross.
  bool missedBy(T a, T b) const { return (a < begin && b < begin) || (a > last() && b > last()); }
  Interval meet(Interval other) const { return {std::max(begin, other.begin), std::min(end, other.end)}; }
  Interval join(Interval other) const { return {std::min(begin, other.begin), std::max(end, other.end)}; }
};

template <class Rect>
auto columnsOf(const Rect& rect) {
  // Widening x before adding w keeps the sum from wrapping: 2147483647 + 10 becomes 2147483657.
  return Interval<decltype(widen(rect.x))>{widen(rect.x), widen(rect.x) + rect.w};
}

template <class Rect>
auto rowsOf(const Rect& rect) {
  return Interval<decltype(widen(rect.y))>{widen(rect.y), widen(rect.y) + rect.h};
}

template <class Rect, class T>
Rect rectOf(Interval<T> columns, Interval<T> rows) {
  // The size is taken from the wide edges and narrowed last. A union from -2000000000 to
  // 2000000010 is 4000000010 wide, which narrow() cuts to 2147483647.
  return {narrow(columns.begin), narrow(rows.begin), narrow(columns.end - columns.begin),
          narrow(rows.end - rows.begin)};
}

template <class Rect>
bool intersect(const Rect* a, const Rect* b, Rect* result) {
  if (!check({{a != nullptr, "A"}, {b != nullptr, "B"}, {result != nullptr, "result"}})) return false;
  if (isEmpty(*a) || isEmpty(*b)) {
    // Only the size is cleared; x and y of the result keep what they held.
    result->w = result->h = 0;
    return false;
  }
  *result = rectOf<Rect>(columnsOf(*a).meet(columnsOf(*b)), rowsOf(*a).meet(rowsOf(*b)));
  // The result has been written even when this is false: columns 0 to 10 and 20 to 30 give x 20
  // and a width of -10. It may be the same object as a or b, since it is worked out in full before
  // it is assigned.
  return result->w > 0 && result->h > 0;
}

template <class Rect>
bool checkedOverlap(const Rect* a, const Rect* b) {
  // The && keeps overlap() from dereferencing a null pointer.
  return check({{a != nullptr, "A"}, {b != nullptr, "B"}}) && overlap(*a, *b);
}

template <class Rect>
void unite(const Rect* a, const Rect* b, Rect* result) {
  if (!check({{a != nullptr, "A"}, {b != nullptr, "B"}, {result != nullptr, "result"}})) return;
  // An empty rectangle adds nothing, not even its position. Two empty ones give a rectangle of
  // zeros.
  if (isEmpty(*a)) {
    *result = isEmpty(*b) ? Rect{} : *b;
  } else if (isEmpty(*b)) {
    *result = *a;
  } else {
    *result = rectOf<Rect>(columnsOf(*a).join(columnsOf(*b)), rowsOf(*a).join(rowsOf(*b)));
  }
}

template <class Point, class Rect>
bool enclose(const Point* points, int count, const Rect* clip, Rect* result) {
  // The clip and the result may be null, so they are not checked here. When no point is found, the
  // result stays untouched.
  if (!check({{points != nullptr, "points"}, {count > 0, "count"}})) return false;
  if (clip && isEmpty(*clip)) return false;

  bool found = false;
  Point least{};
  Point most{};
  for (const Point point : std::span(points, count)) {
    if (clip && !(columnsOf(*clip).holds(point.x) && rowsOf(*clip).holds(point.y))) continue;
    // Without a result the caller only asks whether some point lies in the clip, so the first one
    // settles it.
    if (!result) return true;
    // The first point found sets both corners; starting from zeros would pull the origin into the
    // box.
    if (!found) least = most = point;
    found = true;
    least = {std::min(least.x, point.x), std::min(least.y, point.y)};
    most = {std::max(most.x, point.x), std::max(most.y, point.y)};
  }
  // Both extremes belong to the box, hence the + 1: points at 3 and 7 give a width of 5, and a
  // single point gives 1 by 1.
  if (found) *result = {least.x, least.y, narrow(widen(most.x) - least.x + 1), narrow(widen(most.y) - least.y + 1)};
  return found;
}

// Where the line through (u1, v1) and (u2, v2) crosses `v`.
int64_t crossing(int64_t u1, int64_t v1, int64_t u2, int64_t v2, int64_t v) {
  // Each difference can take more than 32 bits, so their product may not fit in 64. The quotient
  // is cut towards zero: from (0, 0) to (10, 4), row 1 is crossed at 10 * 1 / 4 = 2. v1 and v2
  // must differ, which holds because clip() asks only for edges that separate the two ends.
  return u1 + static_cast<int64_t>(static_cast<__int128>(u2 - u1) * (v - v1) / (v2 - v1));
}

float crossing(float u1, float v1, float u2, float v2, float v) {
  // The product is formed in double, as two large floats could overflow a float.
  return static_cast<float>(u1 + double{u2 - u1} * double{v - v1} / double{v2 - v1});
}

// Cohen-Sutherland clipping against a rectangle that is not empty.
template <class T>
class LineClipper {
 public:
  struct End {
    T x;
    T y;
  };

  LineClipper(Interval<T> columns, Interval<T> rows) : columns_(columns), rows_(rows) {}

  // Both ends count as part of the line. When this returns false, one or both may already have
  // been moved, so callers must discard them.
  bool clip(End& first, End& second) const {
    if (holds(first) && holds(second)) return true;
    if (columns_.missedBy(first.x, second.x) || rows_.missedBy(first.y, second.y)) return false;
    // After missedBy() the shared row is known to be inside, so clamping the columns is enough.
    // This also keeps a division by zero out of crossing().
    if (first.y == second.y) {
      for (End* end : {&first, &second}) end->x = columns_.clamp(end->x);
    } else if (first.x == second.x) {
      for (End* end : {&first, &second}) end->y = rows_.clamp(end->y);
    } else {
      for (int moves = 0; outcode(first) | outcode(second); ++moves) {
        // A side shared by both ends means that the line passes by a corner. With columns and rows
        // 0 to 10, the line from (-6, 4) to (4, -6) first moves to (0, -2); both ends are then
        // above the top.
        if ((outcode(first) & outcode(second)) || moves == kMostMoves) return false;
        End& outside = outcode(first) ? first : second;
        outside = movedToEdge(outside, first, second);
      }
    }
    return true;
  }

 private:
  // Separate bits, because an end can be outside on two axes at once: above and to the left is 2 |
  // 4 = 6.
  enum Edge : unsigned { kBottom = 1, kTop = 2, kLeft = 4, kRight = 8 };

  // Four do for integers. With one float end past the last pixel on both axes, the other can go to and fro for ever.
  static constexpr int kMostMoves = 16;

  bool holds(const End& end) const { return columns_.holds(end.x) && rows_.holds(end.y); }

  unsigned outcode(const End& end) const {
    // An end moved to last() has to test as inside here, or the loop in clip() would keep moving
    // it.
    const auto side = [](Interval<T> interval, T value, unsigned before, unsigned after) {
      if (value < interval.begin) return before;
      // Among large floats, the last column is no different from the end.
      return value >= interval.end && value > interval.last() ? after : 0;
    };
    return side(rows_, end.y, kTop, kBottom) | side(columns_, end.x, kLeft, kRight);
  }

  End movedToEdge(const End& end, const End& first, const End& second) const {
    // Rows are settled first, one axis per call. An end beyond a corner therefore needs a second
    // move for its columns, and below this block only kLeft or kRight can be set.
    if (const unsigned edge = outcode(end) & (kTop | kBottom)) {
      const T y = edge == kTop ? rows_.begin : rows_.last();
      return {crossing(first.x, first.y, second.x, second.y, y), y};
    }
    const T x = outcode(end) == kLeft ? columns_.begin : columns_.last();
    // The axes trade places: here the row is sought at a known column.
    return {x, crossing(first.y, first.x, second.y, second.x, x)};
  }

  Interval<T> columns_;
  Interval<T> rows_;
};

template <class Rect, class Coordinate>
bool clipLine(const Rect* rect, Coordinate* x1, Coordinate* y1, Coordinate* x2, Coordinate* y2) {
  const bool given = check({{rect != nullptr, "rect"},
                            {x1 != nullptr, "X1"},
                            {y1 != nullptr, "Y1"},
                            {x2 != nullptr, "X2"},
                            {y2 != nullptr, "Y2"}});
  if (!given || isEmpty(*rect)) return false;

  using Clipper = LineClipper<decltype(widen(*x1))>;
  typename Clipper::End first = {*x1, *y1};
  typename Clipper::End second = {*x2, *y2};
  // The caller's coordinates are still untouched here, so a line that misses leaves them as they
  // were.
  if (!Clipper(columnsOf(*rect), rowsOf(*rect)).clip(first, second)) return false;
  *x1 = narrow(first.x);
  *y1 = narrow(first.y);
  *x2 = narrow(second.x);
  *y2 = narrow(second.y);
  return true;
}

}  // namespace
}  // namespace kiv

KIV_Bool KIV_HasIntersection(const KIV_Rect* A, const KIV_Rect* B) { return kiv::checkedOverlap(A, B); }
KIV_Bool KIV_HasIntersectionF(const KIV_FRect* A, const KIV_FRect* B) { return kiv::checkedOverlap(A, B); }

KIV_Bool KIV_IntersectRect(const KIV_Rect* A, const KIV_Rect* B, KIV_Rect* result) {
  return kiv::intersect(A, B, result);
}

KIV_Bool KIV_IntersectFRect(const KIV_FRect* A, const KIV_FRect* B, KIV_FRect* result) {
  return kiv::intersect(A, B, result);
}

void KIV_UnionRect(const KIV_Rect* A, const KIV_Rect* B, KIV_Rect* result) { kiv::unite(A, B, result); }
void KIV_UnionFRect(const KIV_FRect* A, const KIV_FRect* B, KIV_FRect* result) { kiv::unite(A, B, result); }

KIV_Bool KIV_EnclosePoints(const KIV_Point* points, int count, const KIV_Rect* clip, KIV_Rect* result) {
  return kiv::enclose(points, count, clip, result);
}

KIV_Bool KIV_EncloseFPoints(const KIV_FPoint* points, int count, const KIV_FRect* clip, KIV_FRect* result) {
  return kiv::enclose(points, count, clip, result);
}

KIV_Bool KIV_IntersectRectAndLine(const KIV_Rect* rect, int* X1, int* Y1, int* X2, int* Y2) {
  return kiv::clipLine(rect, X1, Y1, X2, Y2);
}

KIV_Bool KIV_IntersectFRectAndLine(const KIV_FRect* rect, float* X1, float* Y1, float* X2, float* Y2) {
  return kiv::clipLine(rect, X1, Y1, X2, Y2);
}

KIV_Bool KIV_GetDirtySpanRect(int width, int height, int numrects, const KIV_Rect* rects, KIV_Rect* span) {
  const bool given = kiv::check({{width > 0, "width"},
                                 {height > 0, "height"},
                                 {rects != nullptr, "rects"},
                                 {span != nullptr, "span"},
                                 {numrects > 0, "numrects"}});
  if (!given) return KIV_FALSE;

  // Starts inside out, so that the first join takes over the rows of its rectangle. With height
  // 100, rows 10 to 20 and 40 to 50 give 10 to 50, while rows 120 to 130 alone give 100 to 130,
  // which the next step reduces to nothing.
  kiv::Interval<int64_t> band = {height, 0};
  for (const KIV_Rect& rect : std::span(rects, numrects)) band = band.join(kiv::rowsOf(rect));
  band = band.meet({0, height});
  if (band.end <= band.begin) return KIV_FALSE;
  *span = kiv::rectOf<KIV_Rect, int64_t>({0, width}, band);
  return KIV_TRUE;
}
