/*
 * Checks what the library reports about displays: their modes, their bounds, and which of them a
 * point or rectangle belongs to. Most tests run on a fixture with one 1024x768 display at 60 Hz
 * and then add modes, displays or driver hooks to it; one uses the offscreen driver, whose mode is
 * all zeros. Hooks and hints are changed halfway through a test, so the steps inside a test depend
 * on their order.
 */
#include <climits>

#include "fixture.h"

namespace kiv::test {
namespace {

using Display = VideoTest;
using OffscreenDisplay = OffscreenTest;

constexpr uint32_t k32 = KIV_PIXELFORMAT_RGB888;
constexpr uint32_t k16 = KIV_PIXELFORMAT_RGB565;

// Turns the out-parameter into an array that can be compared in one go. The rectangle starts
// zeroed, so a getter that fails still gives a defined result.
std::array<int, 4> rectFrom(int (*getter)(int, KIV_Rect*), int display) {
  KIV_Rect rect = {};
  EXPECT_EQ(getter(display, &rect), 0);
  return {rect.x, rect.y, rect.w, rect.h};
}

TEST_F(Display, ChecksItsArguments) {
  KIV_DisplayMode mode = {};
  EXPECT_EQ(KIV_GetNumVideoDisplays(), 1);
  EXPECT_STREQ(KIV_GetDisplayName(0), "0");
  EXPECT_EQ(currentMode(), "1024x768@60");
  EXPECT_EQ(KIV_GetDisplayMode(0, 0, nullptr), 0);
  EXPECT_FAILS(KIV_GetDisplayName(1), nullptr, "displayIndex must be in the range 0 - 0");
  EXPECT_FAILS(KIV_GetNumDisplayModes(-1), -1, "displayIndex must be in the range 0 - 0");
  EXPECT_FAILS(KIV_GetDisplayMode(0, 1, &mode), -1, "index must be in the range of 0 - 0");
  EXPECT_FAILS(KIV_GetDisplayUsableBounds(0, nullptr), -1, invalid("rect"));
  EXPECT_FAILS(KIV_GetClosestDisplayMode(0, &mode, nullptr), nullptr, invalid("mode/closest"));
  EXPECT_FAILS(KIV_GetPointDisplayIndex(nullptr), -1, invalid("point"));
  EXPECT_FAILS(KIV_GetRectDisplayIndex(nullptr), -1, invalid("rect"));
  EXPECT_FAILS(KIV_GetDisplayDPI(0, nullptr, nullptr, nullptr), -1, kUnsupported);
  // The driver's own failure value, here 1, is not passed on; callers get -1.
  FAKE(GetDisplayDPI, 1);
  EXPECT_EQ(KIV_GetDisplayDPI(0, nullptr, nullptr, nullptr), -1);
}

TEST_F(Display, ModesAreFetchedOnceSortedAndUnique) {
  // The list has to be emptied first, or the driver hook would not be needed to fill it.
  KIV_FreeDisplayModes(KIV_DisplayByIndex(0));
  device().GetDisplayModes = [](KIV_VideoDevice*, KIV_VideoDisplay* display) {
    logCall("fetched");
    for (const KIV_DisplayMode& mode : std::vector<KIV_DisplayMode>{{k32, 640, 480, 60},
                                                                    {k16, 800, 600, 75},
                                                                    {k32, 800, 600, 30},
                                                                    {k32, 800, 600, 60},
                                                                    {KIV_PIXELFORMAT_BGR888, 800, 600, 60},
                                                                    {k32, 800, 480, 90}}) {
      KIV_AddModeToDisplay(display, &mode);
    }
  };
  Lines listed;
  for (KIV_DisplayMode mode; KIV_GetDisplayMode(0, listed.size(), &mode) == 0;) listed.push_back(describe(mode));
  // Larger sizes come first, then the deeper format, then the higher rate, which is why the 16-bit
  // mode at 75 Hz follows the 32-bit one at 30 Hz. The two 800x600@60 modes differ only in channel
  // order and collapse into one, so six additions list as five.
  EXPECT_EQ(listed, (Lines{"800x600@60", "800x600@30", "800x600@75", "800x480@90", "640x480@60"}));
  EXPECT_EQ(takeCalls(), Lines{"fetched"});
}

TEST_F(Display, ClosestModeIsTheSmallestThatFits) {
  for (const KIV_DisplayMode& mode : std::vector<KIV_DisplayMode>{{k32, 1024, 768, 120},
                                                                  {k32, 1024, 768, 30},
                                                                  {k16, 1024, 768, 50},
                                                                  {k32, 900, 300, 60},
                                                                  {k32, 800, 600, 60}}) {
    KIV_AddModeToDisplay(KIV_DisplayByIndex(0), &mode);
  }
  // Size decides first: 640x480 skips 900x300 for its height and takes 800x600, and a request one
  // line too tall, 1024x769, finds nothing. Among equal sizes a rate of 25 goes up to 30, while
  // 200, beyond them all, settles for 120.
  const std::pair<KIV_DisplayMode, const char*> cases[] = {
      {{0, 1000, 700, 0}, "1024x768@60"},   {{0, 1000, 700, 25}, "1024x768@30"}, {{0, 1000, 700, 200}, "1024x768@120"},
      {{k16, 1000, 700, 0}, "1024x768@50"}, {{0, 640, 480, 0}, "800x600@60"},    {{0, 850, 200, 0}, "900x300@60"},
      {{0, 1280, 1024, 0}, "none"},         {{0, 1024, 769, 0}, "none"},
  };
  for (auto [mode, expected] : cases) {
    SCOPED_TRACE(describe(mode));
    // The request is also the output, so the search must finish reading it before writing. The
    // loop copies each row for the same reason.
    EXPECT_EQ(KIV_GetClosestDisplayMode(0, &mode, &mode) ? describe(mode) : "none", expected);
  }
}

TEST_F(OffscreenDisplay, OneZeroModeMatchesEveryRequest) {
  KIV_DisplayMode mode = {};
  ASSERT_EQ(KIV_GetNumDisplayModes(0), 1);
  KIV_GetDesktopDisplayMode(0, &mode);
  EXPECT_EQ(describe(mode), "1024x768@0");
  KIV_GetDisplayMode(0, 0, &mode);
  EXPECT_EQ(describe(mode), "0x0@0");
  // Zero fields are filled with defaults, while nonzero ones pass through untouched, even a size
  // as odd as 5000x7.
  EXPECT_EQ(describe(*KIV_GetClosestDisplayMode(0, &mode, &mode)), "640x480@0");
  EXPECT_EQ(mode.format, k32);
  mode = {k16, 5000, 7, 144};
  EXPECT_EQ(describe(*KIV_GetClosestDisplayMode(0, &mode, &mode)), "5000x7@144");
  EXPECT_EQ(mode.format, k16);
}

TEST_F(Display, BoundsComeFromHintDriverOrLayout) {
  KIV_VideoDisplay second;
  second.name = String::copy("side");
  second.current_mode = {k32, 800, 600, 60};
  EXPECT_EQ(KIV_AppendDisplay(std::move(second), true), 1);
  EXPECT_EQ(takeEvents(), Lines{"150"});
  EXPECT_STREQ(KIV_GetDisplayName(1), "side");

  const ScopedHint usable("KIV_DISPLAY_USABLE_BOUNDS", "1,2,3,4");
  EXPECT_EQ(rectFrom(KIV_GetDisplayUsableBounds, 0), (std::array{1, 2, 3, 4}));
  EXPECT_EQ(rectFrom(KIV_GetDisplayUsableBounds, 1), (std::array{1024, 0, 800, 600}));
  KIV_SetHint("KIV_DISPLAY_USABLE_BOUNDS", "1,2,3");
  EXPECT_EQ(rectFrom(KIV_GetDisplayUsableBounds, 0), (std::array{0, 0, 1024, 768}));

  // Returning the index makes the hook succeed for display 0 and fail for display 1, after it has
  // already written the rectangle.
  constexpr auto only_first = [](KIV_VideoDevice*, KIV_VideoDisplay* display, KIV_Rect* rect) {
    *rect = {5, 6, 100, 100};
    return KIV_IndexOfDisplay(display);
  };
  device().GetDisplayUsableBounds = only_first;
  EXPECT_EQ(rectFrom(KIV_GetDisplayUsableBounds, 0), (std::array{5, 6, 100, 100}));
  device().GetDisplayBounds = only_first;
  // The failed hook's rectangle must be dropped. Layout places the display to the right of the
  // first, at 5 + 100 = 105, with its own size.
  EXPECT_EQ(rectFrom(KIV_GetDisplayBounds, 1), (std::array{105, 6, 800, 600}));
}

TEST_F(Display, RectanglesBelongToTheNearestHoweverFar) {
  // The centre decides: 1000 plus half of 48 is 1024, the first column of the second display. The
  // point 1030,767 lies 7 columns from the first display but 168 rows below the second. The
  // extreme values overflow int if the centre is computed naively, and at 70000 the squared
  // distance, 68177 times itself, no longer fits 32 bits.
  const std::pair<KIV_Rect, int> cases[] = {
      {{1023, 0, 1, 1}, 0},         {{1000, 0, 48, 1}, 1},         {{1030, 767, 1, 1}, 0},
      {{1024, -50, 1, 1}, 1},       {{INT_MAX, 0, INT_MAX, 1}, 1}, {{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 0},
      {{1100, INT_MAX, 1, 100}, 0}, {{70000, 0, 1, 1}, 1},
  };
  // With one display the answer is 0 even for rectangles far outside it.
  for (const auto& [rect, nearest] : cases) EXPECT_EQ(KIV_GetRectDisplayIndex(&rect), 0);
  addDisplay(800, 600);
  for (const auto& [rect, nearest] : cases) EXPECT_EQ(KIV_GetRectDisplayIndex(&rect), nearest) << rect.x;
}

}  // namespace
}  // namespace kiv::test
