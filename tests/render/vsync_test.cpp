// Simulated vsync, on a clock that moves only when it is told to.
#include "canvas.h"
#include "support/manual_clock.h"

namespace kiv::test {
namespace {

uint64_t waitOfPresentAt(KIV_Renderer* renderer, uint64_t time) {
  // The times are absolute and must not lie before the current tick, as the unsigned difference
  // would wrap.
  advanceClock(time - KIV_GetTicks64());
  KIV_RenderPresent(renderer);
  return KIV_GetTicks64() - time;
}

TEST(VSync, KeepsItsCadenceAndRestartsAfterAPause) {
  const WindowCanvas canvas(2, 2);
  EXPECT_FAILS(KIV_RenderSetVSync(canvas, 2), -1, kUnsupported);
  ASSERT_EQ(KIV_RenderSetVSync(canvas, 1), 0);
  // Frames are due every 16 ms. After 1000 comes 1016, so 1005 waits 11; 1040 is late, but the
  // beat of 1032 holds and 1041 waits for 1048. After the long pause counting restarts at 3001, so
  // 3002 waits for 3017.
  const std::pair<uint64_t, uint64_t> frames[] = {{1000, 0}, {1005, 11}, {1040, 0}, {1041, 7}, {3001, 0}, {3002, 15}};
  for (const auto& [time, wait] : frames) EXPECT_EQ(waitOfPresentAt(canvas, time), wait) << time;

  ASSERT_EQ(KIV_RenderSetVSync(canvas, 0), 0);
  EXPECT_EQ(waitOfPresentAt(canvas, 3018), 0u);
  EXPECT_FALSE(canvas.renderer->info.flags & KIV_RENDERER_PRESENTVSYNC);
}

TEST(VSync, StandsInForTheDriversWhileNothingIsShown) {
  const WindowCanvas canvas(2, 2);
  // With a driver that accepts vsync the renderer adds no wait of its own, until the window is
  // hidden.
  canvas.renderer->ops.SetVSync = [](KIV_Renderer*, int) { return 0; };
  KIV_RenderSetVSync(canvas, 1);
  waitOfPresentAt(canvas, 100);
  EXPECT_EQ(waitOfPresentAt(canvas, 101), 0u);
  KIV_HideWindow(canvas.window);
  waitOfPresentAt(canvas, 200);
  EXPECT_EQ(waitOfPresentAt(canvas, 201), 15u);
}

}  // namespace
}  // namespace kiv::test
