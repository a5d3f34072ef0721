// Watchers of window events, and the renderer's own watch, on a second thread that pushes a resize, a touch and a
// pointer motion, while this thread resizes the window, draws and presents.
#include <atomic>

#include "canvas.h"
#include "support/callback_table.h"

namespace kiv::test {
namespace {

constexpr int kFromElsewhere = -7;  // The width of the resizes that the second thread pushes.

struct Scene {
  KIV_Window* window = nullptr;
  KIV_Renderer* renderer = nullptr;
  uint32_t id = 0;  // For the second thread, which must not ask the window.
  int round = 0;
};
Scene scene;
std::atomic<int> calls = 0;

void push(KIV_Event event) { EXPECT_EQ(KIV_PushEvent(&event), 1) << KIV_GetError(); }

void pushFromElsewhere() {
  const uint32_t id = scene.id;
  push({.window = {
            .type = KIV_WINDOWEVENT, .windowid = id, .event = KIV_WINDOWEVENT_SIZE_CHANGED, .data1 = kFromElsewhere}});
  push({.touch_finger = {.type = KIV_FINGERMOTION, .x = 0.5f, .y = 0.5f}});
  push({.mouse_motion = {.type = KIV_MOUSEMOTION, .windowid = id, .x = 5, .xrel = 1, .yrel = 1}});
}

void resizeDrawAndPresent() {
  ++scene.round;
  KIV_SetWindowSize(scene.window, scene.round % 2 ? 40 : 20, 20);
  KIV_RenderFillRect(scene.renderer, nullptr);
  KIV_RenderPresent(scene.renderer);
  push({.mouse_motion = {.type = KIV_MOUSEMOTION, .windowid = scene.id, .xrel = 1}});
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

// A watcher that acts on the second thread's resizes only.
template <void (*kAct)()>
int actOnResize(void* /*userdata*/, KIV_Event* event) {
  if (event->type != KIV_WINDOWEVENT || event->window.data1 != kFromElsewhere) return 0;
  kAct();
  ++calls;
  return 0;
}

void pushAUserEvent() { push({.user = {.type = KIV_USEREVENT}}); }
void askTheQueue() { KIV_HasEvents(KIV_FIRSTEVENT, KIV_LASTEVENT); }
void logALine() { KIV_Log("from a watcher of a resize"); }
int another(void*, KIV_Event*) { return 0; }
void addAndRemoveAWatcher() {
  KIV_AddEventWatch(another, nullptr);
  KIV_DelEventWatch(another, nullptr);
}

CallbackRow watcherRow(std::string name, KIV_EventFilter watcher) {
  return {
      .name = std::move(name),
      .set_up = [watcher] { KIV_AddEventWatch(watcher, nullptr); },
      .provoke = pushFromElsewhere,
      .meanwhile = resizeDrawAndPresent,
      .tear_down =
          [watcher] {
            KIV_DelEventWatch(watcher, nullptr);
            EXPECT_EQ(calls.exchange(0), 200);
          },
  };
}

const CallbackRow kRows[] = {
    watcherRow("WatcherOfAResizePushes", actOnResize<pushAUserEvent>),
    watcherRow("WatcherOfAResizeAsksTheQueue", actOnResize<askTheQueue>),
    watcherRow("WatcherOfAResizeLogs", actOnResize<logALine>),
    watcherRow("WatcherOfAResizeAddsAndRemovesAWatcher", actOnResize<addAndRemoveAWatcher>),
    {.name = "RenderersWatchAlone", .provoke = pushFromElsewhere, .meanwhile = resizeDrawAndPresent},
};

class RenderCallbacks : public testing::TestWithParam<CallbackRow> {};

TEST_P(RenderCallbacks, RunBesideResizingDrawingAndPresenting) {
  const WindowCanvas canvas(20, 20);
  KIV_RenderSetLogicalSize(canvas, 20, 20);
  scene = {canvas.window, canvas.renderer, KIV_GetWindowID(canvas.window)};
  const CapturedLog log;
  runRow(GetParam());
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

INSTANTIATE_TEST_SUITE_P(Rows, RenderCallbacks, testing::ValuesIn(kRows), rowName);

}  // namespace
}  // namespace kiv::test
