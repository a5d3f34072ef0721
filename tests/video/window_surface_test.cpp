/*
 * Exercises the surface through which an application draws straight into a window: who owns it,
 * when a resize makes it stale and what a failed request leaves. A request makes the surface or
 * returns the current one, and an update presents it, so a resize calls for a new request before
 * the next update. The tests of saved frames share one helper, run against the dummy and the
 * offscreen driver, which reads a presented frame back from disk.
 */
#include <filesystem>

#include "events/senders.h"
#include "fixture.h"
#include "surface/surface.h"
#include "video/memory_framebuffer.h"

namespace kiv::test {
namespace {

using WindowSurface = VideoTest;
using OffscreenSurface = OffscreenTest;

constexpr const char* kOutdated = "Window surface is invalid, please call KIV_GetWindowSurface() to get a new surface";

TEST_F(WindowSurface, BelongsToTheWindowUntilItIsResized) {
  KIV_Window* window = makeWindow();
  EXPECT_FAILS(KIV_UpdateWindowSurface(window), -1, kOutdated);
  KIV_Surface* surface = KIV_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr);
  // The window owns its surface, so freeing it from outside must leave it usable, and the next
  // request returns the same one.
  KIV_FreeSurface(surface);
  EXPECT_EQ(KIV_GetWindowSurface(window), surface);
  EXPECT_EQ(surface->format->format, KIV_PIXELFORMAT_RGB888);
  {
    const AllocationCounter allocations;
    EXPECT_EQ(KIV_UpdateWindowSurface(window), 0);
    EXPECT_EQ(allocations.count(), 0);
  }

  KIV_SetWindowSize(window, 700, 500);
  EXPECT_FAILS(KIV_UpdateWindowSurface(window), -1, kOutdated);
  // A stale surface still counts as present until the next request replaces it.
  EXPECT_TRUE(KIV_HasWindowSurface(window));
  surface = KIV_GetWindowSurface(window);
  EXPECT_EQ(Pair(surface->w, surface->h), Pair(700, 500));
  EXPECT_EQ(KIV_FillRect(surface, nullptr, 0), 0);

  // Setting the data to null returns the old pointer, so the framebuffer's surface is freed here
  // once and the update finds none.
  KIV_FreeSurface(static_cast<KIV_Surface*>(KIV_SetWindowData(window, "_KIV_DummySurface", nullptr)));
  EXPECT_FAILS(KIV_UpdateWindowSurface(window), -1, "Couldn't find dummy surface for window");
  EXPECT_EQ(KIV_DestroyWindowSurface(window), 0);
  EXPECT_FALSE(KIV_HasWindowSurface(window));
}

TEST_F(WindowSurface, AFailedRequestLeavesNone) {
  KIV_Window* window = makeWindow();
  KIV_GetWindowSurface(window);
  KIV_SetWindowSize(window, 1, 1);
  FAKE(CreateWindowFramebuffer, KIV_SetError("No video memory"));
  EXPECT_FAILS(KIV_GetWindowSurface(window), nullptr, "No video memory");
  EXPECT_FALSE(KIV_HasWindowSurface(window));
  device().UpdateWindowFramebuffer = nullptr;
  EXPECT_FAILS(KIV_GetWindowSurface(window), nullptr, "Window framebuffer support not available");
}

TEST_F(WindowSurface, MatchesItsFramebufferWhenThePlatformResizesMeanwhile) {
  // The resize to a height of 10 arrives while the framebuffer is being made. The surface must
  // take the size that the framebuffer got, not one read before this call.
  device().CreateWindowFramebuffer = [](KIV_VideoDevice* device, KIV_Window* window, auto... results) {
    KIV_PostWindowEvent(window, KIV_WINDOWEVENT_RESIZED, 640, 10);
    return video::createMemoryFramebuffer(device, window, results...);
  };
  EXPECT_EQ(KIV_GetWindowSurface(makeWindow())->h, 10);
}

// Presents two frames of one window and one of another, and reads the second back.
void expectFramesSaved(const char* variable) {
  const TemporaryDirectory directory;
  KIV_Window* first = makeWindow(0, 6, 4);
  KIV_Window* second = makeWindow(0, 2, 2);
  KIV_Surface* surface = KIV_GetWindowSurface(first);
  ASSERT_TRUE(surface && KIV_GetWindowSurface(second)) << KIV_GetError();
  KIV_UpdateWindowSurface(first);
  EXPECT_TRUE(std::filesystem::is_empty("."));

  const ScopedEnv save(variable, "");
  KIV_UpdateWindowSurface(first);
  const KIV_Rect corner = {5, 3, 1, 1};
  KIV_FillRect(surface, &corner, 0x123456);
  KIV_UpdateWindowSurfaceRects(first, &corner, 1);
  KIV_UpdateWindowSurface(second);
  // The frame number is shared by the windows and starts with the saving: 1 and 2 are the first
  // window's, 3 is the second's. The directory occupies the name of frame 4, so that frame cannot
  // be saved, yet the update still succeeds.
  std::filesystem::create_directory("KIV_window2-00000004.bmp");
  EXPECT_EQ(KIV_UpdateWindowSurface(second), 0);

  EXPECT_TRUE(std::filesystem::exists("KIV_window1-00000001.bmp"));
  EXPECT_TRUE(std::filesystem::exists("KIV_window2-00000003.bmp"));
  const SurfacePtr saved(KIV_LoadBMP_RW(KIV_RWFromFile("KIV_window1-00000002.bmp", "rb"), KIV_TRUE));
  ASSERT_TRUE(saved) << KIV_GetError();
  const SurfacePtr frame(KIV_ConvertSurfaceFormat(saved.get(), KIV_PIXELFORMAT_ARGB8888, 0));
  ASSERT_EQ(Pair(frame->w, frame->h), Pair(6, 4));
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(rowAt(*frame, 3))[5], 0xFF123456);
}

TEST_F(WindowSurface, FramesAreSavedOnRequest) {
  const ScopedHint ignored("KIV_FRAMEBUFFER_ACCELERATION", "1");
  expectFramesSaved("KIV_VIDEO_DUMMY_SAVE_FRAMES");
}

TEST_F(OffscreenSurface, FramesAreSavedOnRequest) {
  const ScopedHint plain("KIV_FRAMEBUFFER_ACCELERATION", "Software");
  expectFramesSaved("KIV_VIDEO_OFFSCREEN_SAVE_FRAMES");
}

TEST_F(OffscreenSurface, FallsBackForGoodWhenThereIsNoRenderer) {
  // The first name finds no renderer, and that failure is remembered: the second window asks for
  // acceleration again but gets the plain memory surface too.
  for (const char* acceleration : {"no such renderer", "1"}) {
    const ScopedHint hint("KIV_FRAMEBUFFER_ACCELERATION", acceleration);
    KIV_Window* window = makeWindow();
    EXPECT_NE(KIV_GetWindowSurface(window), nullptr);
    EXPECT_NE(KIV_GetWindowData(window, "_KIV_DummySurface"), nullptr);
  }
}

}  // namespace
}  // namespace kiv::test
