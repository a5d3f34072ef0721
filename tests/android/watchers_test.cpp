// Event watchers and other threads that make, destroy and swap while Java sends its notices: nobody waits for ever,
// and Java's main thread waits for no application code.
#include <kiv_host/graphics_control.h>

#include <atomic>
#include <thread>

#include "android/lifecycle.h"
#include "android/windowed.h"
#include "base/support/owned.h"
#include "support/callback_table.h"
#include "video/android/driver.h"

namespace kiv::test {
namespace {

constexpr const char* kRefusedWhilePaused =
    "Can't create a window, GL context or renderer while the activity is paused, in an event watcher or under the "
    "activity's lock";

std::atomic<KIV_Window*> shown_window = nullptr;
std::atomic<int> swaps = 0;                   // By the application's thread.
std::atomic<int> touches = 0;                 // Passed on by the application's thread.
std::atomic<KIV_ThreadIDValue> provoker = 0;  // The row's second thread.

// What a callback does: each takes the activity's lock at some point.
void waitForASwap() {
  const int seen = swaps;
  EXPECT_TRUE(waitUntil([&] { return swaps > seen; })) << "The application's swap waits for this watcher";
}

void waitForATouch() {
  const int seen = touches;
  EXPECT_TRUE(waitUntil([&] { return touches > seen; })) << "The touch notice waits for this callback";
}

void makeAContext() {
  if (const KIV_GLContext context = KIV_GL_CreateContext(shown_window)) KIV_GL_DeleteContext(context);
}

void makeARenderer() {
  const Handle<KIV_Renderer, KIV_DestroyRenderer> renderer(KIV_CreateRenderer(shown_window, -1, 0));
}

void swap() { KIV_GL_SwapWindow(shown_window); }

// Three kinds of watcher: of a Java notice on the thread that sends it, of Java's notice on its main thread, and of an
// event that another thread of the application pushes.
template <void (*kAct)()>
int onFocusNotice(void*, KIV_Event* event) {
  if (event->type == KIV_WINDOWEVENT && event->window.event >= KIV_WINDOWEVENT_FOCUS_GAINED &&
      event->window.event <= KIV_WINDOWEVENT_FOCUS_LOST && KIV_ThreadID() == provoker) {
    kAct();
  }
  return 0;
}

template <void (*kAct)()>
int onLowMemory(void*, KIV_Event* event) {
  if (event->type == KIV_APP_LOWMEMORY) kAct();
  return 0;
}

template <void (*kAct)()>
int onUserEvent(void*, KIV_Event* event) {
  if (event->type == KIV_USEREVENT) kAct();
  return 0;
}

void sendFocus() {
  static std::atomic<bool> focused = false;
  provoker = KIV_ThreadID();
  java("KIVActivity.nativeFocusChanged", focused = !focused);
}

void sendLowMemory() { java("Task.runLowOnMemory"); }

void pushUserEvent() {
  KIV_Event event = {};
  event.type = KIV_USEREVENT;
  KIV_PushEvent(&event);
}

// What the application's thread does meanwhile: passes on notices as Java would, a pause among them, and draws
// unless another thread may make the window anew for a renderer.
void passOnNotices() {
  static int round = 0;
  for (const int action : {0, 1}) java("KIVActivity.onNativeTouch", 1, 0, action, 0.5f, 0.5f, 1.0f);
  ++touches;
  java("KIVActivity.onNativeResize");
  if (++round % 8 == 0) {
    java("KIVActivity.nativePause");
    java("KIVActivity.nativeResume");
  }
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

void drawAmidNotices() {
  KIV_GL_SwapWindow(shown_window);
  ++swaps;
  passOnNotices();
}

CallbackRow row(std::string name, KIV_EventFilter watcher, void (*provoke)(), void (*meanwhile)() = drawAmidNotices) {
  return {
      .name = std::move(name),
      .set_up = [watcher] { KIV_AddEventWatch(watcher, nullptr); },
      .provoke = provoke,
      .meanwhile = meanwhile,
      .tear_down = [watcher] { KIV_DelEventWatch(watcher, nullptr); },
      .rounds = 40,
  };
}

// A log output that waits, on the second thread, for a touch to pass when told of a new renderer.
CallbackRow logOutputRow() {
  return {
      .name = "LogOutputOfARendererWaitsForATouch",
      .set_up =
          [] {
            KIV_LogSetAllPriority(KIV_LOGPRIORITY_VERBOSE);
            KIV_LogSetOutputFunction(
                [](void*, KIV_LogCategory, KIV_LogPriority, const char* message) {
                  if (KIV_ThreadID() == provoker && std::string_view(message).starts_with("Created renderer")) {
                    waitForATouch();
                  }
                },
                nullptr);
          },
      .provoke =
          [] {
            provoker = KIV_ThreadID();
            makeARenderer();
          },
      .meanwhile = passOnNotices,
      .tear_down = KIV_LogResetPriorities,  // The case's CapturedLog puts its output back.
      .rounds = 40,
  };
}

// A watcher of the focus that a new window takes, on the thread that makes it anew.
int onNewWindowsFocus(void*, KIV_Event* event) {
  if (event->type == KIV_WINDOWEVENT && event->window.event == KIV_WINDOWEVENT_ENTER && KIV_ThreadID() == provoker) {
    waitForATouch();
  }
  return 0;
}

void makeTheWindowAnew() {
  provoker = KIV_ThreadID();
  KIV_DestroyWindow(shown_window.exchange(nullptr));
  shown_window = KIV_CreateWindow("", 0, 0, 1, 1, 0);
}

const CallbackRow kRows[] = {
    logOutputRow(),
    row("NewWindowsWatcherWaitsForATouch", onNewWindowsFocus, makeTheWindowAnew, passOnNotices),
    row("FocusWatcherWaitsForASwap", onFocusNotice<waitForASwap>, sendFocus),
    row("FocusWatcherMakesAContext", onFocusNotice<makeAContext>, sendFocus),
    row("FocusWatcherMakesARenderer", onFocusNotice<makeARenderer>, sendFocus, passOnNotices),
    row("FocusWatcherSwaps", onFocusNotice<swap>, sendFocus),
    row("LowMemoryWatcherWaitsForASwap", onLowMemory<waitForASwap>, sendLowMemory),
    row("LowMemoryWatcherMakesAContext", onLowMemory<makeAContext>, sendLowMemory),
    row("LowMemoryWatcherMakesARenderer", onLowMemory<makeARenderer>, sendLowMemory, passOnNotices),
    row("UserEventWatcherMakesAContext", onUserEvent<makeAContext>, pushUserEvent),
    row("UserEventWatcherMakesARenderer", onUserEvent<makeARenderer>, pushUserEvent, passOnNotices),
    row("UserEventWatcherSwaps", onUserEvent<swap>, pushUserEvent),
    {.name = "SecondThreadMakesAContext", .provoke = makeAContext, .meanwhile = drawAmidNotices, .rounds = 40},
    {.name = "SecondThreadMakesARenderer", .provoke = makeARenderer, .meanwhile = passOnNotices, .rounds = 40},
};

class ActivityCallbacks : public InActivity, public testing::WithParamInterface<CallbackRow> {};

TEST_P(ActivityCallbacks, RunBesideJavasNotices) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    const CapturedLog quiet;
    shown_window = window;
    runRow(GetParam());
    EXPECT_EQ(KIV_GetRenderer(shown_window), nullptr);
  });
}

INSTANTIATE_TEST_SUITE_P(Rows, ActivityCallbacks, testing::ValuesIn(kRows), rowName);

class Watchers : public InActivity {};

class AfterPauses : public InActivity, public testing::WithParamInterface<bool> {
  ScopedEnv blocking_{"KIV_ANDROID_BLOCK_ON_PAUSE", GetParam() ? "1" : "0"};
};

INSTANTIATE_TEST_SUITE_P(Watchers, AfterPauses, testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocking" : "NonBlocking"; });

bool contextReleased() {
  const ScopedLock lock(Android_ActivityMutex);
  return Android_Window && android::dataOf(Android_Window)->context_released;
}

// A watcher of Java's focus notice destroys the window while another thread's touches are still on their way to it.
TEST_F(Watchers, AJavaNoticesWatcherMayDestroyTheWindowThatOtherNoticesReach) {
  runWithWindow(0, [](KIV_Window* window) {
    static std::atomic<KIV_Window*> doomed;
    doomed = window;
    const uint32_t id = KIV_GetWindowID(window);
    const KIV_EventFilter destroy = [](void*, KIV_Event* event) {
      if (event->type == KIV_WINDOWEVENT && event->window.event == KIV_WINDOWEVENT_FOCUS_LOST) {
        if (KIV_Window* window = doomed.exchange(nullptr)) KIV_DestroyWindow(window);
      }
      return 0;
    };
    std::atomic<bool> touching = true;
    std::jthread fingers([&] {
      for (int i = 0; touching; ++i) java("KIVActivity.onNativeTouch", 1, 0, i % 2, 0.5f, 0.5f, 1.0f);
    });
    java("Task.setFocus", true);
    KIV_AddEventWatch(destroy, nullptr);
    java("Task.setFocus", false);
    KIV_DelEventWatch(destroy, nullptr);
    touching = false;
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(KIV_GetWindowFromID(id), nullptr);
    java("Task.stop");
    java("Task.resume");
  });
}

// The creation waits for the resume without the application's context on the surface, so Java takes it at once.
TEST_P(AfterPauses, ACreationThatWaitsForTheResumeGivesUpTheContextMeanwhile) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    const KIV_GLContext context = KIV_GL_GetCurrentContext();
    java("Task.pause");
    std::atomic<bool> released_while_stopping = false;
    const std::jthread system([&] {
      java("Task.stop");
      released_while_stopping = contextReleased();
      java("Task.resume");
    });
    const Handle<KIV_Renderer, KIV_DestroyRenderer> renderer(KIV_CreateRenderer(window, -1, 0));
    ASSERT_TRUE(renderer) << KIV_GetError();
    EXPECT_TRUE(released_while_stopping);
    EXPECT_NE(KIV_GL_GetCurrentContext(), nullptr);
    EXPECT_NE(KIV_GL_GetCurrentContext(), context);  // The renderer's own.
    eventsDuring([] {});
    KIV_SetRenderDrawColor(renderer.get(), 0x12, 0x34, 0x56, 0xFF);
    KIV_RenderClear(renderer.get());
    KIV_RenderPresent(renderer.get());
    EXPECT_EQ(java<int>("Task.pixel", 0, 0), 0x123456);
  });
}

// Once the pump has given up the context for a pause, a creation would bind what no restore knows of.
TEST_F(Watchers, ACreationAfterTheNonBlockingPumpHasStoppedIsRefused) {
  const ScopedEnv blocking("KIV_ANDROID_BLOCK_ON_PAUSE", "0");
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    eventsDuring([] { java("Task.pause"); });
    KIV_DestroyWindow(window);
    KIV_ClearError();
    EXPECT_EQ(KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL), nullptr);
    EXPECT_STREQ(KIV_GetError(), kRefusedWhilePaused);
    java("Task.stop");
    EXPECT_EQ(host::liveWindowCount(), 0);
    eventsDuring([] { java("Task.resume"); });

    window = KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL);
    ASSERT_TRUE(window) << KIV_GetError();
    ASSERT_TRUE(KIV_GL_CreateContext(window)) << KIV_GetError();
    eventsDuring([] {
      java("Task.stop");
      java("Task.resume");
    });
    EXPECT_NE(KIV_GL_GetCurrentContext(), nullptr);
    showColor(window, 0x345678);
    EXPECT_EQ(java<int>("Task.pixel", 0, 0), 0x345678);
  });
}

// Java's main thread, inside the surface notice that comes before its resume, runs the log output: a creation there
// would wait for itself. So would one in any other native that Java calls.
TEST_F(Watchers, ACreationOnJavasThreadInsideANativeIsRefusedWhilePaused) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    struct Made {
      KIV_Window* window;
      KIV_ThreadIDValue application = KIV_ThreadID();
      std::atomic<bool> tried = false;
      std::string error;
    } made{window};
    KIV_LogSetOutputFunction(
        [](void* userdata, KIV_LogCategory, KIV_LogPriority, const char* message) {
          auto& made = *static_cast<Made*>(userdata);
          if (KIV_ThreadID() == made.application || !std::string_view(message).starts_with("pixel format") ||
              made.tried) {
            return;
          }
          const KIV_GLContext context = KIV_GL_CreateContext(made.window);
          made.error = context ? "made" : KIV_GetError();
          if (context) KIV_GL_DeleteContext(context);
          made.tried = true;
        },
        &made);
    std::atomic<bool> resumed = false;
    std::jthread system([&] {
      java("Task.stop");
      java("Task.resume");
      resumed = true;
    });
    const bool in_time = waitUntil([&] { return resumed.load(); });
    if (!in_time) {
      KIV_Event quit = {};  // Ends the wait, so that the test can end.
      quit.type = KIV_QUIT;
      KIV_PushEvent(&quit);
    }
    system.join();
    KIV_LogSetOutputFunction(nullptr, nullptr);
    EXPECT_TRUE(in_time) << "Java's main thread waits for its own resume";
    EXPECT_TRUE(made.tried);
    EXPECT_EQ(made.error, kRefusedWhilePaused);
    eventsDuring([] {});
  });
}

// A second thread's creation waits for the resume; the context current on this thread stays the pump's to give up, and
// the window never claims a release that has not happened.
TEST_F(Watchers, AWaitingCreationOnAnotherThreadLeavesThisThreadsContextAlone) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    const CapturedLog quiet;
    const KIV_GLContext mine = KIV_GL_GetCurrentContext();
    java("Task.pause");
    std::atomic<bool> entering = false;
    std::jthread second([&] {
      entering = true;
      if (const KIV_GLContext made = KIV_GL_CreateContext(window)) KIV_GL_DeleteContext(made);
    });
    ASSERT_TRUE(waitUntil([&] { return entering.load(); }));
    java("Task.stop");
    EXPECT_EQ(KIV_GL_GetCurrentContext(), mine);
    EXPECT_FALSE(contextReleased()) << "Released on paper while current on this thread";
    java("Task.resume");
    second.join();
    eventsDuring([] {});
  });
}

// The non-blocking pump has stopped for a pause when video ends, or the application: the next start makes things.
TEST_F(Watchers, AStopForAPauseEndsWithVideoAndWithTheActivity) {
  const ScopedEnv blocking("KIV_ANDROID_BLOCK_ON_PAUSE", "0");
  runApplication([] {
    {
      const Started video(KIV_INIT_VIDEO);
      ASSERT_TRUE(KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL)) << KIV_GetError();
      eventsDuring([] { java("Task.pause"); });
      java("Task.stop");
    }
    java("Task.resume");
    const Started video(KIV_INIT_VIDEO);
    KIV_Window* window = KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL);
    ASSERT_TRUE(window) << "After video started again: " << KIV_GetError();
    ASSERT_TRUE(KIV_GL_CreateContext(window)) << KIV_GetError();
    // The pause that the last start took is this one's to announce and to end.
    const std::vector<KIV_Event> events = eventsDuring([] {
      java("Task.stop");
      java("Task.resume");
    });
    EXPECT_TRUE(std::ranges::count(events, KIV_APP_DIDENTERFOREGROUND, &KIV_Event::type));
    showColor(window, 0x456789);
    EXPECT_EQ(java<int>("Task.pixel", 0, 0), 0x456789);
    eventsDuring([] { java("Task.pause"); });
    java("Task.stop");
  });
  runApplication([] {
    const Started video(KIV_INIT_VIDEO);
    EXPECT_TRUE(KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL)) << "In the next activity: " << KIV_GetError();
  });
}

// The restore of a lost context waits for a pause that followed the resume; the activity's quit ends that wait.
TEST_P(AfterPauses, AQuitThatEndsTheRestoresWaitSkipsTheRestore) {
  struct PauseThenQuit {
    static int watch(void* userdata, KIV_Event* event) {
      auto& self = *static_cast<PauseThenQuit*>(userdata);
      if (event->type == KIV_APP_DIDENTERFOREGROUND && !self.system.joinable()) {
        java("KIVActivity.nativePause");
        self.system = std::jthread([] { java("KIVActivity.nativeSendQuit"); });
      }
      return 0;
    }
    std::jthread system;
  } again;
  std::vector<KIV_Event> events;
  launchApplication([&](int, char**) {
    const Started video(KIV_INIT_VIDEO);
    KIV_Window* window = KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL);
    EXPECT_TRUE(window && KIV_GL_CreateContext(window)) << KIV_GetError();
    host::loseGlContexts();
    KIV_AddEventWatch(PauseThenQuit::watch, &again);
    events = eventsDuring([] {
      java("Task.stop");
      java("Task.resume");
    });
    KIV_DelEventWatch(PauseThenQuit::watch, &again);
    return 0;
  });
  awaitActivityEnd();
  EXPECT_TRUE(std::ranges::count(events, KIV_QUIT, &KIV_Event::type));
  EXPECT_FALSE(std::ranges::count(events, KIV_RENDER_DEVICE_RESET, &KIV_Event::type));
}

// Java's resize reaches the display and the window on the application's thread, at its next pump.
TEST_F(Watchers, AResizeReachesTheWindowAtThePump) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    std::atomic<bool> over = false;
    const std::jthread system([&] {
      for (int i = 0; i < 20; ++i) java("Task.setScreen", 100 + i, 80 + i, 1);
      over = true;
    });
    for (int w = 0, h = 0; !over; KIV_PumpEvents()) {
      KIV_GL_GetDrawableSize(window, &w, &h);
      if (w != kScreenWidth) {
        EXPECT_EQ(w - 100, h - 80) << "Half of one resize";
      }
      KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
    }
    KIV_PumpEvents();
    int size[2];
    KIV_GetWindowSize(window, &size[0], &size[1]);
    EXPECT_THAT(size, testing::ElementsAre(119, 99));
  });
}

}  // namespace
}  // namespace kiv::test
