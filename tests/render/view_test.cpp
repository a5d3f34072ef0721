/*
 * Tests how a renderer maps between window, logical and target coordinates, and how that view
 * follows resizes and target changes. One group sets a logical size and checks the viewport, the
 * scale and the coordinates of events, which a watcher rewrites while they are being pushed.
 * Another switches render targets and expects the window's view to come back untouched. The last
 * ones push events from other threads while the main thread draws, since the watcher and the
 * drawing share the view.
 */
#include <atomic>
#include <thread>

#include "canvas.h"
#include "events/senders.h"

namespace kiv::test {
namespace {

Box viewportOf(KIV_Renderer* renderer) {
  KIV_Rect viewport{};
  KIV_RenderGetViewport(renderer, &viewport);
  return boxOf(viewport);
}

// The event as the watchers leave it.
KIV_Event pushed(KIV_Event event) {
  // The watchers edit this function's own copy. Flushing keeps the queue from filling up in long
  // loops, and it may drop another thread's queued events of that type without harm, as each
  // caller returns its own copy.
  KIV_PushEvent(&event);
  KIV_FlushEvents(event.type, event.type);
  return event;
}

TEST(View, ALogicalSizeIsFitted) {
  // Fitting takes the smaller of the two ratios and overscan the larger. 640x480 on 1920x1080 has
  // ratios 3 and 2.25: fitted it is 1440 wide and starts at 240, overscanned it is 1440 high and
  // starts at -180. Integer scaling cuts 2.25 to 2, but never goes below 1, so a width of 2001
  // sticks out on both sides.
  const struct {
    KIV_Point logical;
    const char* mode;
    bool integer;
    float scale;
    Box viewport;
  } cases[] = {
      {{640, 480}, "0", false, 2.25f, {240, 0, 1440, 1080}},     {{640, 480}, "10", false, 3, {0, -180, 1920, 1440}},
      {{640, 480}, "", true, 2, {320, 60, 1280, 960}},           {{960, 270}, "word", false, 2, {0, 270, 1920, 540}},
      {{960, 270}, "OverScan", false, 4, {-960, 0, 3840, 1080}}, {{320, 180}, "", false, 6, {0, 0, 1920, 1080}},
      {{2001, 100}, "", true, 1, {-40, 490, 2001, 100}},
  };
  for (const auto& each : cases) {
    const ScopedHint mode("KIV_RENDER_LOGICAL_SIZE_MODE", each.mode);
    const Canvas canvas(1920, 1080, KIV_PIXELFORMAT_RGB332);
    EXPECT_EQ(KIV_RenderSetLogicalSize(canvas, each.logical.x, each.logical.y), 0);
    EXPECT_EQ(KIV_RenderSetIntegerScale(canvas, each.integer), 0);
    EXPECT_EQ(canvas.renderer->view.scale.y, each.scale);
    EXPECT_EQ(boxOf(canvas.renderer->view.viewport.floored()), each.viewport);
    // A zero in either dimension switches the logical size off and restores the full viewport.
    KIV_RenderSetLogicalSize(canvas, 0, 5);
    EXPECT_EQ(viewportOf(canvas), (Box{0, 0, 1920, 1080}));
  }
}

TEST(View, ConvertsBetweenWindowAndLogicalUnits) {
  const Canvas canvas(40, 20);
  KIV_RenderSetLogicalSize(canvas, 5, 5);
  KIV_FPoint logical{};
  KIV_Point window{};
  KIV_RenderWindowToLogical(canvas, 12, 8, &logical.x, &logical.y);
  KIV_RenderLogicalToWindow(canvas, logical.x, logical.y, &window.x, &window.y);
  // The scale is 20 / 5 = 4 and the viewport starts at x = 10, so 12 maps to (12 - 10) / 4 = 0.5
  // and 8 to 2.
  EXPECT_THAT(logical, testing::FieldsAre(0.5f, 2));
  EXPECT_THAT(window, testing::FieldsAre(12, 8));
}

TEST(View, ATargetHasAViewOfItsOwn) {
  const Canvas canvas(8, 8);
  KIV_Texture* first = canvas.texture(2, Pixels(4), KIV_TEXTUREACCESS_TARGET);
  KIV_Texture* emulated = KIV_CreateTexture(canvas, KIV_PIXELFORMAT_IYUV, KIV_TEXTUREACCESS_TARGET, 4, 2);
  KIV_RenderSetScale(canvas, 2, 2);
  KIV_RenderSetViewport(canvas, rect({1, 1, 2, 3}));
  KIV_RenderSetClipRect(canvas, rect({0, 1, 1, 1}));
  EXPECT_FAILS(KIV_SetRenderTarget(canvas, canvas.texture(1, {0})), -1,
               "Texture not created with KIV_TEXTUREACCESS_TARGET");

  EXPECT_EQ(KIV_SetRenderTarget(canvas, first), 0);
  // Going straight from one target to another must not save the first target's view over the
  // window's.
  EXPECT_EQ(KIV_SetRenderTarget(canvas, emulated), 0);
  // The caller gets the native texture here, not the one it passed in.
  EXPECT_EQ(KIV_GetRenderTarget(canvas), emulated->native);
  EXPECT_EQ(viewportOf(canvas), (Box{0, 0, 4, 2}));
  EXPECT_FALSE(KIV_RenderIsClipEnabled(canvas));

  // Destroying the bound target returns to the window, with its viewport and clip as they were set
  // above.
  KIV_DestroyTexture(emulated);
  KIV_Rect clip{};
  KIV_RenderGetClipRect(canvas, &clip);
  EXPECT_EQ(KIV_GetRenderTarget(canvas), nullptr);
  EXPECT_EQ(viewportOf(canvas), (Box{1, 1, 2, 3}));
  EXPECT_EQ(boxOf(clip), (Box{0, 1, 1, 1}));
  // A clip without a positive size turns clipping off.
  KIV_RenderSetClipRect(canvas, rect({0, 0, -1, 1}));
  EXPECT_FALSE(KIV_RenderIsClipEnabled(canvas));
}

TEST(View, ATargetThatTheDriverRefusesChangesNothing) {
  const Canvas canvas(2, 1);
  KIV_Texture* target = canvas.texture(1, {0}, KIV_TEXTUREACCESS_TARGET);
  // Static, so that the lambda can use it without a capture and still convert to a plain function
  // pointer.
  static const auto bind = canvas.renderer->ops.SetRenderTarget;
  canvas.renderer->ops.SetRenderTarget = [](KIV_Renderer* renderer, KIV_Texture* texture) -> int {
    // Binds before it fails, so the driver is left on the refused target and has to be sent back
    // to the window.
    bind(renderer, texture);
    return texture ? fail("incomplete") : 0;
  };
  // The second attempt must fail like the first; success would mean that the refused target had
  // been remembered as the current one.
  for (int attempt = 0; attempt < 2; ++attempt) EXPECT_FAILS(KIV_SetRenderTarget(canvas, target), -1, "incomplete");
  canvas.count();
  KIV_RenderFillRect(canvas, nullptr);
  EXPECT_EQ(canvas.art(), Art{"11"});
}

TEST(View, PointerEventsArriveInLogicalUnits) {
  const WindowCanvas canvas(192, 108);
  const uint32_t id = KIV_GetWindowID(canvas.window);
  KIV_RenderSetLogicalSize(canvas, 64, 48);
  // Events concern the window, so the view of this 7x7 target must play no part in the mapping.
  KIV_SetRenderTarget(canvas, KIV_CreateTexture(canvas, 0, KIV_TEXTUREACCESS_TARGET, 7, 7));

  // The scale is 108 / 48 = 2.25 and the viewport starts at 24, so x becomes 10 / 2.25, cut to 4.
  // A relative step of 1 is only 0.44 logical units; the fractions are carried over and reach a
  // whole unit at the third event.
  for (const int expected : {0, 0, 1}) {
    const KIV_Event motion =
        pushed({.mouse_motion = {.type = KIV_MOUSEMOTION, .windowid = id, .x = 34, .y = 10, .xrel = 1}});
    EXPECT_EQ(motion.mouse_motion.x, 4);
    EXPECT_EQ(motion.mouse_motion.y, 4);
    EXPECT_EQ(motion.mouse_motion.xrel, expected);
  }
  // Positions in the border are not clamped: (15 - 24) / 2.25 = -4. An event for another window
  // passes unchanged.
  EXPECT_EQ(pushed({.mouse_button = {.type = KIV_MOUSEBUTTONUP, .windowid = id, .x = 15}}).mouse_button.x, -4);
  EXPECT_EQ(pushed({.mouse_button = {.type = KIV_MOUSEBUTTONUP, .windowid = id + 1, .x = 15}}).mouse_button.x, 15);
  EXPECT_EQ(pushed({.mouse_wheel = {.type = KIV_MOUSEWHEEL, .windowid = id, .mouseX = 42}}).mouse_wheel.mouseX, 8);
  // Touches are fractions of the window and become fractions of the viewport, 144 wide: 0.3125 *
  // 192 = 60, and (60 - 24) / 144 = 0.25. Unlike mouse positions they are clamped to 0 and 1.
  for (const auto [given, mapped] : {KIV_FPoint{0.05f, 0}, {0.3125f, 0.25f}, {0.9f, 1}}) {
    EXPECT_EQ(pushed({.touch_finger = {.type = KIV_FINGERMOTION, .x = given}}).touch_finger.x, mapped);
  }
}

TEST(View, AResizeRefitsTheWindowAndSparesTheTarget) {
  const WindowCanvas canvas(4, 2);
  KIV_RenderSetLogicalSize(canvas, 1, 1);
  KIV_Texture* target = KIV_CreateTexture(canvas, 0, KIV_TEXTUREACCESS_TARGET, 1, 1);
  KIV_SetRenderTarget(canvas, target);
  KIV_SetRenderDrawColor(canvas, 0, 0, 5, 255);
  KIV_RenderFillRect(canvas, nullptr);
  // Resized while the texture is the target: the window's view has to be refitted without
  // unbinding the texture or changing its own view.
  KIV_SetWindowSize(canvas.window, 5, 3);
  EXPECT_EQ(KIV_GetRenderTarget(canvas), target);

  KIV_SetRenderTarget(canvas, nullptr);
  KIV_RenderCopy(canvas, target, nullptr, nullptr);
  KIV_RenderPresent(canvas);
  // A square logical size in a 5x3 window is 3 pixels wide and starts at x = 1, which leaves a
  // column free on each side.
  EXPECT_EQ(artOf(*KIV_GetWindowSurface(canvas.window)), (Art{".555.", ".555.", ".555."}));
}

TEST(View, AResizeOnAnotherThreadWaitsForTheNextCall) {
  const WindowCanvas canvas(4, 2);
  static std::thread::id told;
  canvas.renderer->ops.WindowEvent = [](KIV_Renderer*, const KIV_WindowEvent* event) {
    if (event->event == KIV_WINDOWEVENT_SIZE_CHANGED) told = std::this_thread::get_id();
  };
  // Joined at once, so the checks below see the event as posted and do not race with the thread.
  std::thread([&] { KIV_PostWindowEvent(canvas.window, KIV_WINDOWEVENT_RESIZED, 6, 3); }).join();
  // Reads the field directly, because a public call such as the one in the next check would
  // already apply the resize.
  EXPECT_EQ(canvas.renderer->view.viewport.w, 4);
  EXPECT_EQ(viewportOf(canvas), (Box{0, 0, 6, 3}));
  // The driver must hear of the new size on the thread that uses the renderer, not on the one that
  // posted the event.
  EXPECT_EQ(told, std::this_thread::get_id());
}

TEST(View, DrawingBearsEventsFromAnotherThread) {
  const WindowCanvas canvas(8, 8);
  const uint32_t id = KIV_GetWindowID(canvas.window);
  KIV_Texture* target = KIV_CreateTexture(canvas, 0, KIV_TEXTUREACCESS_TARGET, 2, 2);
  KIV_RenderSetLogicalSize(canvas, 4, 4);
  std::atomic<bool> done = false;
  std::thread java([&] {
    for (int i = 0; i < 500; ++i) {
      pushed({.window = {.type = KIV_WINDOWEVENT, .windowid = id, .event = KIV_WINDOWEVENT_SIZE_CHANGED}});
      // The window stays 8x8 with a logical size of 4x4, so 6 maps to 3 whichever target the main
      // thread has bound at that moment.
      EXPECT_EQ(pushed({.mouse_button = {.type = KIV_MOUSEBUTTONUP, .windowid = id, .x = 6}}).mouse_button.x, 3);
    }
    done = true;
  });
  while (!done) {
    KIV_SetRenderTarget(canvas, target);
    KIV_RenderClear(canvas);
    KIV_SetRenderTarget(canvas, nullptr);
    EXPECT_EQ(KIV_RenderCopy(canvas, target, nullptr, nullptr), 0);
    KIV_RenderPresent(canvas);
  }
  java.join();
}

// The watch runs on each pushing thread, and must map with an output size and a view of the same moment: a touch in
// the middle of a window that is square or twice as wide stays in the middle of a square logical size.
TEST(View, TouchesAndMotionFromTwoThreadsMeetResizesAndDrawing) {
  const WindowCanvas canvas(100, 100);
  const uint32_t id = KIV_GetWindowID(canvas.window);
  KIV_RenderSetLogicalSize(canvas, 100, 100);
  std::atomic<int> running = 2;
  const auto push = [&] {
    for (int i = 0; i < 1000; ++i) {
      // At 200 pixels wide the viewport starts at 50, and (0.5 * 200 - 50) / 100 is 0.5 again. The
      // new width combined with the old viewport would give 1.
      EXPECT_EQ(pushed({.touch_finger = {.type = KIV_FINGERMOTION, .x = 0.5f, .y = 0.5f}}).touch_finger.x, 0.5f);
      pushed({.mouse_motion = {.type = KIV_MOUSEMOTION, .windowid = id, .x = 60, .xrel = 1, .yrel = -1}});
    }
    --running;
  };
  std::thread first(push);
  std::thread second(push);
  for (int round = 0; running > 0; ++round) {
    // Alternating the widths makes each round a real resize for as long as either thread is still
    // pushing.
    KIV_SetWindowSize(canvas.window, round % 2 ? 200 : 100, 100);
    KIV_RenderFillRect(canvas, nullptr);
    KIV_RenderPresent(canvas);
  }
  first.join();
  second.join();
}

}  // namespace
}  // namespace kiv::test
