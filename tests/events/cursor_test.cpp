/*
 * Checks how cursors are made, chosen for display and freed, by replacing the driver's hooks in
 * the mouse record with fakes. The fakes append a line to the fixture's `calls`, and a test
 * compares those lines with what it expects through takeCalls, which also empties them. Cursors
 * from the fake driver carry a number in place of driver data, so a line such as "show 2" tells
 * which one was meant.
 */
#include <climits>

#include "events/mouse.h"
#include "fixture.h"
#include "surface/surface.h"

namespace kiv::test {
namespace {

constexpr uint8_t kBits[] = {0b1100'0000, 0b0000'0001};

// A driver whose cursors are known by a number.
class Cursors : public WithWindow {
 protected:
  static std::string nameOf(const KIV_Cursor* cursor) {
    return cursor ? std::to_string(reinterpret_cast<intptr_t>(cursor->driver_data)) : "none";
  }

  static void fakeDriver() {
    hooks.CreateSystemCursor = [](KIV_SystemCursor id) {
      return make<KIV_Cursor>(nullptr, reinterpret_cast<void*>(intptr_t{id})).release();
    };
    hooks.ShowCursor = [](KIV_Cursor* cursor) { return calls.push_back("show " + nameOf(cursor)), 0; };
    hooks.MoveCursor = [](KIV_Cursor* cursor) { calls.push_back("move " + nameOf(cursor)); };
    // The fake cursor was released from its owner when made, so this hook has to free it.
    hooks.FreeCursor = [](KIV_Cursor* cursor) {
      calls.push_back("free " + nameOf(cursor));
      KIV_free(cursor);
    };
    hooks.SetRelativeMouseMode = [](KIV_Bool) { return 0; };
    // Cursor 1 becomes the default; taking its "show 1" here lets each test start with an empty
    // list.
    KIV_SetDefaultCursorObject(hooks.CreateSystemCursor(1));
    EXPECT_EQ(takeCalls(), Lines{"show 1"});
  }

  static inline KIV_MouseRecord& hooks = *KIV_GetMouseRecord();
};

TEST_F(Cursors, AreMadeFromBitmapsOrAnySurface) {
  static std::vector<uint32_t> pixels;
  hooks.CreateCursor = [](KIV_Surface* surface, int hot_x, int hot_y) {
    calls.push_back(pair(surface->w, surface->h) + " at " + pair(hot_x, hot_y));
    const auto* first = static_cast<const uint32_t*>(surface->pixels);
    pixels.assign(first, first + surface->w * surface->h);
    return make<KIV_Cursor>().release();
  };
  const uint8_t mask[] = {0b1010'0000, 0};
  // The width of 5 is rounded up to 8, one byte per row with the high bit leftmost, so a hot spot
  // at x = 7 is accepted. A set data bit gives black whatever the mask says, a mask bit alone
  // gives white, and neither gives transparent: the first row, 11000000 with mask 10100000,
  // becomes black, black, white and five clear pixels.
  EXPECT_NE(KIV_CreateCursor(kBits, mask, 5, 2, 7, 1), nullptr);
  constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
  EXPECT_THAT(pixels, testing::ElementsAreArray<uint32_t>(
                          {kBlack, kBlack, kWhite, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kBlack}));

  const SurfacePtr red = makeSurface(1, 1, KIV_PIXELFORMAT_ABGR8888);
  // Opaque red in ABGR; the hook must get it converted to ARGB, 0xFFFF0000.
  KIV_FillRect(red.get(), nullptr, 0xFF0000FF);
  EXPECT_NE(KIV_CreateColorCursor(red.get(), 0, 0), nullptr);
  EXPECT_THAT(pixels, testing::ElementsAre(0xFFFF0000));
  EXPECT_EQ(takeCalls(), (Lines{"8,2 at 7,1", "1,1 at 0,0"}));
}

TEST_F(Cursors, RefuseBadArguments) {
  EXPECT_FAILS(KIV_CreateCursor(nullptr, kBits, 8, 1, 0, 0), nullptr, invalid("data"));
  EXPECT_FAILS(KIV_CreateCursor(kBits, nullptr, 8, 1, 0, 0), nullptr, invalid("mask"));
  // The smallest width that can't be rounded up to a multiple of 8 within an int: INT_MAX - 7 is
  // itself such a multiple.
  EXPECT_FAILS(KIV_CreateCursor(kBits, kBits, INT_MAX - 6, 1, 0, 0), nullptr, invalid("w"));
  EXPECT_FAILS(KIV_CreateColorCursor(nullptr, 0, 0), nullptr, invalid("surface"));
  // Each point lies one step outside the 8 by 1 cursor, on a different side.
  for (const KIV_Point hot : {KIV_Point{-1, 0}, {0, -1}, {8, 0}, {0, 1}}) {
    EXPECT_FAILS(KIV_CreateCursor(kBits, kBits, 8, 1, hot.x, hot.y), nullptr,
                 "Cursor hot spot doesn't lie within cursor");
  }
  EXPECT_FAILS(KIV_CreateSystemCursor(0), nullptr, "CreateSystemCursor is not currently supported");

  KIV_Cursor* freed = KIV_CreateCursor(kBits, kBits, 8, 1, 0, 0);
  KIV_FreeCursor(freed);
  KIV_FreeCursor(freed);
  KIV_SetCursor(freed);
  EXPECT_STREQ(KIV_GetError(), "Cursor not associated with the current mouse");
  EXPECT_EQ(KIV_GetCursor(), KIV_GetDefaultCursor());
}

TEST_F(Cursors, TheOneShownDependsOnFocusModeAndSwitch) {
  fakeDriver();
  KIV_Cursor* cursor = KIV_CreateSystemCursor(2);
  KIV_SetCursor(cursor);
  KIV_SetCursor(cursor);
  KIV_PostMouseMotion(window, 0, false, 1, 1);
  KIV_SetMouseFocusWindow(nullptr);
  KIV_SetMouseFocusWindow(window);
  // Setting the same cursor twice shows it once. Losing the mouse focus brings back the default,
  // 1, and regaining it brings back 2.
  EXPECT_EQ(takeCalls(), (Lines{"show 2", "move 2", "show 1", "show 2"}));

  EXPECT_EQ(KIV_ShowCursor(0), 1);
  // A negative argument asks for the state without changing it, so it adds no line to the calls.
  EXPECT_EQ(KIV_ShowCursor(-1), 0);
  EXPECT_EQ(KIV_ShowCursor(1), 0);
  KIV_SetRelativeMouseMode(KIV_TRUE);
  const ScopedHint visible("KIV_MOUSE_RELATIVE_CURSOR_VISIBLE", "1");
  KIV_SetCursor(nullptr);
  EXPECT_EQ(takeCalls(), (Lines{"show none", "show 2", "show none", "show 2"}));
}

TEST_F(Cursors, AreFreedOnceAndNeverWhileShown) {
  fakeDriver();
  KIV_CreateSystemCursor(3);
  KIV_SetCursor(KIV_CreateSystemCursor(2));
  // The default cursor can't be freed this way: no "free 1" appears until KIV_Quit. Freeing the
  // current one shows the default first.
  KIV_FreeCursor(KIV_GetDefaultCursor());
  KIV_FreeCursor(KIV_GetCursor());
  EXPECT_EQ(takeCalls(), (Lines{"show 2", "show 1", "free 2"}));

  KIV_Quit();
  EXPECT_EQ(takeCalls(), (Lines{"free 3", "free 1"}));
  EXPECT_EQ(KIV_GetCursor(), nullptr);
  EXPECT_EQ(KIV_GetDefaultCursor(), nullptr);
}

}  // namespace
}  // namespace kiv::test
