/*
 * Checks the integer and float rectangle functions against results worked out by hand:
 * intersection, union, enclosing points, clipping lines and the dirty span. Tables pair ordinary
 * inputs with ones whose edges pass the range of int, where sums have to saturate and not wrap.
 * The last test covers the error reported for null pointers and a zero count.
 */
#include "surface/rect.h"

#include <array>
#include <climits>

#include "fixtures.h"

namespace kiv::test {
namespace {

TEST(Rects, IntersectAndUniteWithoutWrapping) {
  const struct {
    KIV_Rect a, b, intersection, both;
  } kCases[] = {
      {{0, 0, 10, 10}, {5, -5, 10, 10}, {5, 0, 5, 5}, {0, -5, 15, 15}},
      {{0, 0, 10, 10}, {10, 0, 5, 5}, {10, 0, 0, 5}, {0, 0, 15, 10}},
      {{0, 0, 0, 10}, {1, 2, 3, 4}, {7, 7, 0, 0}, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, {0, 0, 9, -1}, {7, 7, 0, 0}, {1, 2, 3, 4}},
      {{1, 1, 0, 0}, {2, 2, -1, 5}, {7, 7, 0, 0}, {0, 0, 0, 0}},
      {{0x7FFFFFF0, 0, 100, 1}, {0, 0, 16, 1}, {0x7FFFFFF0, 0, 32 + INT_MIN, 1}, {0, 0, INT_MAX, 1}},
      {{INT_MAX, 0, 9, 1}, {INT_MIN, 0, 1, 1}, {INT_MAX, 0, INT_MIN, 1}, {INT_MIN, 0, INT_MAX, 1}},
      {{5, 5, INT_MAX, INT_MAX}, {0, 0, 8, 8}, {5, 5, 3, 3}, {0, 0, INT_MAX, INT_MAX}},
  };
  for (const auto& [a, b, intersection, both] : kCases) {
    // The 7s show what is left alone: for an empty input only the size is set to 0 and the
    // position stays, hence the expected {7, 7, 0, 0}.
    KIV_Rect result = {7, 7, 7, 7};
    EXPECT_EQ(KIV_IntersectRect(&a, &b, &result), !isEmpty(intersection));
    // Rectangles that lie apart give a negative width: in the sixth case the right edge 16 less
    // the left edge 0x7FFFFFF0 is 32 + INT_MIN.
    EXPECT_EQ(result, intersection);
    EXPECT_EQ(KIV_HasIntersection(&a, &b), !isEmpty(intersection));
    result = a;
    // The output is also the first input, so no field of it may be overwritten while it is still
    // needed.
    KIV_UnionRect(&result, &b, &result);
    EXPECT_EQ(result, both);
  }
}

TEST(Rects, FloatsKeepTheirFractions) {
  const KIV_FRect a = {0, 0, 1.5f, 1};
  const KIV_FRect b = {1.25f, 0.5f, 1, 1};
  KIV_FRect result;
  EXPECT_TRUE(KIV_HasIntersectionF(&a, &b));
  EXPECT_TRUE(KIV_IntersectFRect(&a, &b, &result));
  EXPECT_THAT(result, testing::FieldsAre(1.25f, 0.5f, 0.25f, 0.5f));
  KIV_UnionFRect(&a, &b, &result);
  EXPECT_THAT(result, testing::FieldsAre(0, 0, 2.25f, 1.5f));

  const KIV_FPoint points[] = {{4.5f, 1}, {0.5f, 2}};
  const KIV_FRect clip = {0, 0, 5, 5};
  // The clip reaches to 0 + 5 - 1 = 4, as with whole pixels. The point at 4.5 is therefore
  // outside, and the other alone gives a rectangle of size 1 by 1.
  EXPECT_TRUE(KIV_EncloseFPoints(points, 2, &clip, &result));
  EXPECT_THAT(result, testing::FieldsAre(0.5f, 2, 1, 1));
}

TEST(Rects, EnclosePoints) {
  const KIV_Point points[] = {{5, 5}, {1, 4}, {3, -2}, {INT_MIN, 0}};
  const KIV_Rect clip = {0, -9, 5, 14};
  KIV_Rect result;
  EXPECT_FALSE(KIV_EnclosePoints(points, 1, &clip, &result));
  // Without a result the call still answers whether any point lies inside.
  EXPECT_TRUE(KIV_EnclosePoints(points, 2, &clip, nullptr));
  EXPECT_TRUE(KIV_EnclosePoints(points, 4, &clip, &result));
  // The clip holds columns 0 to 4 and rows -9 to 4, which leaves the second and third points. Both
  // ends count: 3 - 1 + 1 = 3 columns and 4 + 2 + 1 = 7 rows.
  EXPECT_EQ(result, (KIV_Rect{1, -2, 3, 7}));
  EXPECT_TRUE(KIV_EnclosePoints(points, 4, nullptr, &result));
  // From INT_MIN to 5 is wider than an int can tell, so the width stops at INT_MAX.
  EXPECT_EQ(result, (KIV_Rect{INT_MIN, -2, INT_MAX, 8}));
}

TEST(Rects, ClipLines) {
  using Line = std::array<int, 4>;
  // Line ends are inclusive, so clipped ends land on column or row 9 and not 10. The line from
  // {20, 1} to {-3, 8} meets column 9 at 1 + 7 * 11 / 23, cut to 4.
  constexpr KIV_Rect kBox = {0, 0, 10, 10};
  const std::tuple<KIV_Rect, Line, std::optional<Line>> kCases[] = {
      {kBox, {1, 2, 9, 9}, Line{1, 2, 9, 9}},
      {kBox, {-5, 5, 15, 5}, Line{0, 5, 9, 5}},
      {kBox, {3, 20, 3, -20}, Line{3, 9, 3, 0}},
      {kBox, {-5, -5, 15, 15}, Line{0, 0, 9, 9}},
      {kBox, {20, 1, -3, 8}, Line{9, 4, 0, 7}},
      {kBox, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Line{0, 0, 9, 9}},
      {{5, 5, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}, Line{5, 5, INT_MAX, INT_MAX}},
      {kBox, {10, 0, 12, 5}, std::nullopt},
      {kBox, {-5, 2, 2, -5}, std::nullopt},
      {{0, 0, 0, 10}, {0, 0, 0, 5}, std::nullopt},
  };
  for (const auto& [rect, line, clipped] : kCases) {
    Line ends = line;
    EXPECT_EQ(KIV_IntersectRectAndLine(&rect, &ends[0], &ends[1], &ends[2], &ends[3]), clipped.has_value());
    // A line that misses the rectangle must keep its ends as they were.
    EXPECT_EQ(ends, clipped.value_or(line));
  }
}

TEST(Rects, ClipFloatLinesAndAlwaysComeToAnEnd) {
  using Line = std::array<float, 4>;
  // Floats near 1e8 are 8 apart, so 1e8f - 1 is 1e8f again. Halfway along that line, y is 7.5.
  const std::tuple<KIV_FRect, Line, std::optional<Line>> kCases[] = {
      {{0, 0, 10, 10}, {-2, 0, 14, 8}, Line{0, 1, 9, 5.5f}},
      {{0, 0, 1e8f, 1e8f}, {2e8f, 5, 5, 10}, Line{1e8f, 7.5f, 5, 10}},  // The last column rounds to the edge.
      {{0, 0, 10, 10}, {15, 4.5f, 9.75f, 9.75f}, std::nullopt},         // Each move ends beyond the other edge.
  };
  for (const auto& [rect, line, clipped] : kCases) {
    Line ends = line;
    EXPECT_EQ(KIV_IntersectFRectAndLine(&rect, &ends[0], &ends[1], &ends[2], &ends[3]), clipped.has_value());
    EXPECT_EQ(ends, clipped.value_or(line));
  }
}

TEST(Rects, DirtySpanIsAFullWidthBand) {
  const KIV_Rect rects[] = {{0, 60, 5, 5}, {10, 7, 1, 3}, {10, -5, 1, 1}, {0, 40, 1, INT_MAX}};
  KIV_Rect span;
  EXPECT_FALSE(KIV_GetDirtySpanRect(100, 50, 1, rects, &span));
  EXPECT_TRUE(KIV_GetDirtySpanRect(100, 50, 1, rects + 1, &span));
  EXPECT_EQ(span, (KIV_Rect{0, 7, 100, 3}));
  EXPECT_TRUE(KIV_GetDirtySpanRect(100, 50, 2, rects + 2, &span));
  // The rectangle above the surface still pulls the top to row 0, and the one whose bottom passes
  // INT_MAX is cut at row 50.
  EXPECT_EQ(span, (KIV_Rect{0, 0, 100, 50}));
}

TEST(Rects, ReportTheFirstMissingArgument) {
  KIV_Rect rect = {0, 0, 1, 1};
  const KIV_Point point = {};
  EXPECT_FAILS(KIV_HasIntersection(&rect, nullptr), KIV_FALSE, invalid("B"));
  EXPECT_FAILS(KIV_IntersectRect(&rect, &rect, nullptr), KIV_FALSE, invalid("result"));
  EXPECT_FAILS(KIV_EnclosePoints(&point, 0, nullptr, &rect), KIV_FALSE, invalid("count"));
  // X2 and Y2 are missing too, but the first gap in argument order is the one reported.
  EXPECT_FAILS(KIV_IntersectRectAndLine(&rect, &rect.x, nullptr, nullptr, nullptr), KIV_FALSE, invalid("Y1"));
  EXPECT_FAILS(KIV_GetDirtySpanRect(1, 1, 0, &rect, nullptr), KIV_FALSE, invalid("span"));
}

}  // namespace
}  // namespace kiv::test
