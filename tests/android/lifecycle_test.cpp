// Pause and resume under both pumps, lost contexts, and one activity after another.
#include <kiv_host/graphics_control.h>

#include <atomic>
#include <barrier>
#include <thread>

#include "android/lifecycle.h"
#include "android/windowed.h"
#include "base/support/owned.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Sends the activity away and back while an application draws, and checks the order of the events,
// the fate of the GL context and the pixels on the screen. The Java side is moved through `Task`,
// or through the glue's natives where a pause has to fall at an exact moment; the application's
// side sees it when it pumps, mostly in eventsDuring(). lifecycleOf() reduces the pumped events to
// lifecycle steps, to be compared with kOneVisit, once per visit. Storm repeats such visits
// against other threads, while SendAway and PauseAgain slip a second pause in from an event
// watcher.
class Lifecycle : public InActivity {};

class EitherPump : public InActivity, public testing::WithParamInterface<bool> {
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() works here. The
  // variable is in place before a test body starts its application.
  ScopedEnv blocking_{"KIV_ANDROID_BLOCK_ON_PAUSE", GetParam() ? "1" : "0"};
};

INSTANTIATE_TEST_SUITE_P(Lifecycle, EitherPump, testing::Bool(),
                         [](const auto& info) { return info.param ? "Blocking" : "NonBlocking"; });

// Stops and does not merely pause: Task.stop takes the native window away, so the surface must be
// made anew. It may run on any thread, as java() attaches its caller.
void visitBackground() {
  java("Task.stop");
  java("Task.resume");
}

// The types of the lifecycle events; a window's minimising and restoring count with their own codes.
std::vector<KIV_EventType> lifecycleOf(const std::vector<KIV_Event>& events) {
  std::vector<KIV_EventType> steps;
  for (const KIV_Event& event : events) {
    // Window codes and event types share one list from here on. That works as long as the code of
    // no other window event falls into the range below.
    const KIV_EventType step = event.type == KIV_WINDOWEVENT ? event.window.event : event.type;
    // The range also lets a quit through, so an unexpected one breaks the comparison with
    // kOneVisit.
    if (step == KIV_WINDOWEVENT_MINIMIZED || step == KIV_WINDOWEVENT_RESTORED || step == KIV_RENDER_DEVICE_RESET ||
        (step >= KIV_QUIT && step <= KIV_APP_DIDENTERFOREGROUND)) {
      steps.push_back(step);
    }
  }
  return steps;
}

// The order is part of the promise: minimised before the way to the background, restored after the
// way back. Where a context was lost, KIV_RENDER_DEVICE_RESET follows the last step.
const std::vector<KIV_EventType> kOneVisit = {KIV_WINDOWEVENT_MINIMIZED,  KIV_APP_WILLENTERBACKGROUND,
                                              KIV_APP_DIDENTERBACKGROUND, KIV_APP_WILLENTERFOREGROUND,
                                              KIV_APP_DIDENTERFOREGROUND, KIV_WINDOWEVENT_RESTORED};

// The color is 0xRRGGBB, without alpha. Reading the pixel back through Java shows that the frame
// has reached the activity's surface and not just the context.
void expectToDraw(KIV_Window* window, int color) {
  showColor(window, color);
  EXPECT_EQ(java<int>("Task.pixel", 0, 0), color);
}

TEST_P(EitherPump, KeepsTheContextWhileTheSurfaceIsMadeAnew) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    const KIV_GLContext context = KIV_GL_GetCurrentContext();
    expectToDraw(window, 0xFF0000);
    EXPECT_EQ(lifecycleOf(eventsDuring([] {
                java("Task.stop");
                // Checked between stop and resume: no native window may be left once Task.stop has
                // returned.
                EXPECT_EQ(host::liveWindowCount(), 0);
                java("Task.resume");
              })),
              kOneVisit);
    EXPECT_EQ(KIV_GL_GetCurrentContext(), context);
    // A frame was shown before the stop, so this counts for the new surface alone. Zero means that
    // restoring the context presents nothing of its own.
    EXPECT_EQ(java<int>("Task.framesShown"), 0);
    expectToDraw(window, 0x00FF00);
  });
}

TEST_P(EitherPump, ReplacesALostContext) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    const KIV_GLContext lost = KIV_GL_GetCurrentContext();
    // Lost while the activity is still in front; the resume is where the loss has to be noticed
    // and the context replaced.
    host::loseGlContexts();
    std::vector<KIV_EventType> expected = kOneVisit;
    expected.push_back(KIV_RENDER_DEVICE_RESET);
    EXPECT_EQ(lifecycleOf(eventsDuring(visitBackground)), expected);
    EXPECT_NE(KIV_GL_GetCurrentContext(), lost);
    expectToDraw(window, 0x0000FF);
  });
}

TEST_F(Lifecycle, EveryRendererSurvivesAPauseAndCanBeReplacedAfterAContextLoss) {
  runWithWindow(0, [](KIV_Window* window) {
    for (int driver = 0; driver < KIV_GetNumRenderDrivers(); ++driver) {
      KIV_Renderer* renderer = KIV_CreateRenderer(window, driver, 0);
      ASSERT_TRUE(renderer) << KIV_GetError();
      const auto expect_to_show = [&](uint8_t red) {
        KIV_SetRenderDrawColor(renderer, red, 0x20, driver, 255);
        KIV_RenderFillRect(renderer, nullptr);
        KIV_RenderPresent(renderer);
        // The driver's number is the blue part, so the picture of another driver does not pass:
        // driver 2 with red 0x40 must give 0x402002.
        EXPECT_EQ(java<int>("Task.pixel", 0, 0), red << 16 | 0x2000 | driver);
      };
      expect_to_show(0x40);
      eventsDuring(visitBackground);
      expect_to_show(0x80);

      host::loseGlContexts();
      // The old renderer is not drawn with after the loss. The reset tells the application to
      // replace it, and comes as the last step of the visit.
      EXPECT_EQ(lifecycleOf(eventsDuring(visitBackground)).back(), KIV_RENDER_DEVICE_RESET);
      KIV_DestroyRenderer(renderer);
      renderer = KIV_CreateRenderer(window, driver, 0);
      expect_to_show(0xC0);
      KIV_DestroyRenderer(renderer);
    }
  });
}

TEST_P(EitherPump, WaitsUntilTheApplicationHasSeenThePause) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window*) {
    java("Task.pause");
    // Pumping fills the queue but takes nothing out, so the application has not seen the pause
    // yet. The pump must neither release the context nor block: the resume comes from this same
    // thread, after the loop.
    for (int i = 0; i < 5; ++i) KIV_PumpEvents();
    EXPECT_NE(KIV_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(lifecycleOf(eventsDuring([] { java("Task.resume"); })), kOneVisit);
  });
}

TEST_P(EitherPump, DoesThePauseWorkOnceWhenWaitingFails) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window*) {
    const KIV_GLContext context = KIV_GL_GetCurrentContext();
    java("Task.pause");
    // Without its semaphore the pump has nothing to wait on, and waiting fails. It must still have
    // released the context by then, as the next check shows.
    KIV_Semaphore* semaphore = Android_ResumeSem.exchange(nullptr);
    eventsDuring([] {});
    EXPECT_EQ(KIV_GL_GetCurrentContext(), nullptr);
    // Put back before the resume, which needs it again. Had the pause work been done a second
    // time, with no context current, the saved one could be lost, and the last comparison would
    // fail.
    Android_ResumeSem = semaphore;
    eventsDuring([] { java("Task.resume"); });
    EXPECT_EQ(KIV_GL_GetCurrentContext(), context);
  });
}

TEST_P(EitherPump, WakesOnlyToQuitWhenDestroyedInTheBackground) {
  // Both flags are set on the application's thread and polled on the test's. They keep the
  // contexts from being lost before there is one, and the activity from being destroyed before the
  // application has seen the pause.
  std::atomic<bool> drawing = false;
  std::atomic<bool> paused = false;
  launchApplication([&](int, char**) {
    const Started video(KIV_INIT_VIDEO);
    drawing = KIV_GL_CreateContext(KIV_CreateWindow("", 0, 0, 1, 1, KIV_WINDOW_OPENGL)) != nullptr;
    awaitEvent(KIV_APP_DIDENTERBACKGROUND);
    paused = true;
    awaitEvent(KIV_QUIT);
    // Replacing the lost context would have left this event in the queue.
    EXPECT_FALSE(KIV_HasEvent(KIV_RENDER_DEVICE_RESET));
    return 0;
  });
  ASSERT_TRUE(waitUntil([&] { return drawing.load(); }));
  host::loseGlContexts();  // A restore would show itself.
  java("Task.stop");
  ASSERT_TRUE(waitUntil([&] { return paused.load(); }));
  java("Task.destroy");
  EXPECT_EQ(host::liveWindowCount(), 0);
}

// Rounds, of which each is a visit to the background, raced by input and by a resize.
class Storm {
 public:
  // drawThroughStorm() multiplies by this, so an input must go on yielding exactly one event of
  // each type counted there.
  static constexpr int kInputsPerRound = 10;

  // The threads start here, and all three play the same number of rounds; one that stopped early
  // would leave the others at the barrier for good.
  explicit Storm(int rounds)
      : threads_{play(rounds, [](int) { visitBackground(); }), play(rounds, sendInput), play(rounds, resize)} {}

  bool isOver() const { return finished_ == std::size(threads_); }

 private:
  // Straight into the natives, so that the main thread does not put it in order with the rest.
  static void sendInput(int) {
    for (int i = 0; i < kInputsPerRound; ++i) {
      for (const int action : {0, 1}) java("KIVActivity.onNativeTouch", 1, i, action, 0.5f, 0.5f, 1.0f);
      // The face has no key of its own, so it adds a text event and no key events to the count.
      java("KIVInputConnection.nativeCommitText", "\U0001F600", 1);
      java("KIVActivity.onNativeKeyDown", 29);
      java("KIVActivity.onNativeKeyUp", 29);
      KIV_Delay(1);
    }
  }

  static void resize(int round) {
    // The delay moves the resize to another point of the visit from one round to the next, between
    // 0 and 19 ms after the start.
    KIV_Delay(round % 20);
    // Neighbouring rounds differ in both width and height, and the last size follows from the
    // number of rounds.
    java("Task.setScreen", 64 + round % 7, 48 + round % 5, 1);
  }

  std::jthread play(int rounds, void (*step)(int round)) {
    return std::jthread([=, this] {
      for (int round = 0; round < rounds; ++round) {
        // A round starts when all three threads have finished the one before, so visits, input and
        // resizes overlap within a round but never drift apart.
        start_.arrive_and_wait();
        step(round);
      }
      ++finished_;
    });
  }

  // The barrier and the counter stand before the threads: they must exist when the constructor
  // starts these, and the threads, destroyed first, are joined while both are still there.
  std::barrier<> start_{3};
  std::atomic<size_t> finished_ = 0;
  std::jthread threads_[3];
};

void drawThroughStorm(int rounds, const std::function<void()>& draw) {
  std::vector<KIV_Event> events;
  // The storm lives as long as the loop, so its threads have been joined when the loop is left.
  // Nothing more is sent after that.
  for (const Storm storm(rounds); !storm.isOver(); draw()) {
    for (KIV_Event event; KIV_PollEvent(&event);) events.push_back(event);
    KIV_Delay(1);
  }
  // Takes what the last round left behind; without it the counts below could fall short.
  std::ranges::copy(eventsDuring([] {}), std::back_inserter(events));

  std::vector<KIV_EventType> visits;
  // Three rounds, for example, must give kOneVisit three times in a row and 30 events of each
  // counted type. A visit that is merged, lost or reordered shows here.
  for (int i = 0; i < rounds; ++i) visits.insert(visits.end(), kOneVisit.begin(), kOneVisit.end());
  EXPECT_EQ(lifecycleOf(events), visits);
  for (const KIV_EventType type : {KIV_FINGERDOWN, KIV_FINGERUP, KIV_KEYDOWN, KIV_KEYUP, KIV_TEXTINPUT}) {
    EXPECT_EQ(std::ranges::count(events, type, &KIV_Event::type), rounds * Storm::kInputsPerRound) << type;
  }
}

TEST_P(EitherPump, LosesNothingAndGrowsNothingInTwoHundredRounds) {
  constexpr int kRounds = 200;
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    const CapturedLog quiet;
    // The queue keeps the memory of its longest backlog, so give it one longer than any to come.
    for (int i = 0; i < 60000; ++i) KIV_PushEvent(std::array{KIV_Event{KIV_USEREVENT}}.data());
    KIV_FlushEvent(KIV_USEREVENT);
    const auto draw = [&] { showColor(window, 0x808080); };
    // Warms up what is allocated or referenced on first use, so that the baseline taken next
    // covers it and the long run may add nothing.
    drawThroughStorm(3, draw);
    const int allocations = KIV_GetNumAllocations();
    const int references = countJniReferences();

    drawThroughStorm(kRounds, draw);
    EXPECT_LE(KIV_GetNumAllocations(), allocations + 1);  // The main thread's first error text costs one.
    EXPECT_TRUE(jniReferencesComeDownTo(references));
    EXPECT_EQ(host::liveWindowCount(), 1);
    int size[2];
    KIV_GetWindowSize(window, &size[0], &size[1]);
    // The size of the last round, 199: 64 + 199 % 7 = 67 by 48 + 199 % 5 = 52.
    EXPECT_THAT(size, ElementsAre(64 + (kRounds - 1) % 7, 48 + (kRounds - 1) % 5));
    expectToDraw(window, 0x123456);
  });
}

// The parameter is the driver's name, both as the environment variable takes it and as the
// renderer reports it.
class EachRenderer : public InActivity, public testing::WithParamInterface<std::string> {};

INSTANTIATE_TEST_SUITE_P(Lifecycle, EachRenderer, testing::Values("opengles2", "opengles", "software"),
                         [](const auto& info) { return info.param; });

TEST_P(EachRenderer, StillFillsTheSurfaceAfterPausesAndResizes) {
  const ScopedEnv driver("KIV_RENDER_DRIVER", GetParam().c_str());
  runApplication([] {
    const CapturedLog quiet;
    const Started video(KIV_INIT_VIDEO);
    KIV_Window* window = KIV_CreateWindow("", 0, 0, 1, 1, 0);
    const Handle<KIV_Renderer, KIV_DestroyRenderer> renderer(KIV_CreateRenderer(window, -1, 0));
    KIV_RendererInfo info;
    ASSERT_EQ(KIV_GetRendererInfo(renderer.get(), &info), 0) << KIV_GetError();
    EXPECT_EQ(info.name, GetParam());

    const auto fill = [&](uint8_t red) {
      KIV_SetRenderDrawColor(renderer.get(), red, 0x40, 0x80, 0xFF);
      KIV_RenderFillRect(renderer.get(), nullptr);
      KIV_RenderPresent(renderer.get());
    };
    drawThroughStorm(20, [&] { fill(0); });
    java("Task.setScreen", 300, 200, 1);
    KIV_PumpEvents();  // Which brings the window in step.
    // The storm was drawn with no red at all, so 0xFF4080 can come from these frames alone.
    for (int frame = 0; frame < 2; ++frame) fill(0xFF);
    EXPECT_EQ(java<int>("Task.pixel", 0, 0), 0xFF4080);
    // The last pixel of 300 by 200. The storm ended at 69 by 52, so a renderer that kept that size
    // would not reach it.
    EXPECT_EQ(java<int>("Task.pixel", 299, 199), 0xFF4080);
  });
}

TEST_F(Lifecycle, LeavesAnExternalContextAlone) {
  // The pump must not block here: the resume comes from this thread, after eventsDuring() has
  // returned with the activity still paused.
  const ScopedEnv blocking("KIV_ANDROID_BLOCK_ON_PAUSE", "0");
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window*) {
    const ScopedHint external("KIV_VIDEO_EXTERNAL_CONTEXT", "1");
    // Makes a restore visible: a pump that took care of this context would have to replace it and
    // report a reset.
    host::loseGlContexts();
    eventsDuring([] { java("Task.pause"); });
    EXPECT_NE(KIV_GL_GetCurrentContext(), nullptr);
    EXPECT_THAT(only(KIV_RENDER_DEVICE_RESET, KIV_RENDER_DEVICE_RESET, eventsDuring([] { java("Task.resume"); })),
                IsEmpty());
  });
}

// A watcher of the reset may destroy the window whose context the pump has just replaced.
TEST_F(Lifecycle, AResetWatcherMayDestroyTheWindow) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    // Static, because a lambda that is to become a plain function pointer cannot capture. It is
    // assigned separately so that a repeated run gets the new window.
    static KIV_Window* doomed;
    doomed = window;
    const KIV_EventFilter destroy = [](void*, KIV_Event* event) {
      // The exchange clears `doomed` before the window goes, so events during the destruction find
      // nothing left to destroy.
      if (event->type == KIV_RENDER_DEVICE_RESET && doomed) KIV_DestroyWindow(std::exchange(doomed, nullptr));
      return 0;
    };
    host::loseGlContexts();
    KIV_AddEventWatch(destroy, nullptr);
    eventsDuring(visitBackground);
    KIV_DelEventWatch(destroy, nullptr);
    EXPECT_EQ(doomed, nullptr);
  });
}

TEST_F(Lifecycle, AWindowWaitsForTheActivityToComeBack) {
  runApplication([] {
    const Started video(KIV_INIT_VIDEO);
    java("Task.stop");
    // A thread of its own, as the application's is held in KIV_CreateWindow until the activity is
    // back.
    const std::jthread user([] {
      KIV_Delay(100);  // Only gives a faulty wait its chance.
      java("Task.resume");
    });
    EXPECT_TRUE(KIV_CreateWindow("", 0, 0, 1, 1, 0)) << KIV_GetError();
  });
}

// Posts a pause at the first window event and has the system send the activity to the background meanwhile.
struct SendAway {
  static int watch(void* userdata, KIV_Event* event) {
    auto& away = *static_cast<SendAway*>(userdata);
    // The thread doubles as the mark that the pause has been posted: later window events find it
    // joinable and do nothing.
    if (event->type != KIV_WINDOWEVENT || away.system.joinable()) return 0;
    java("KIVActivity.nativePause");
    away.system = std::jthread([&away] {
      java("Task.stop");
      // Set after Task.stop has returned, so it tells that Java got through the stop and not just
      // that it began.
      away.over = true;
    });
    return 0;
  }

  std::atomic<bool> over = false;  // Java's main thread has come back.
  // Declared last and so joined first, while `over`, which the thread writes, still exists.
  std::jthread system;
};

TEST_F(Lifecycle, APauseWhileARendererIsMadeLeavesJavasMainThreadFree) {
  const ScopedEnv driver("KIV_RENDER_DRIVER", "opengles");  // It makes the window anew, for ES 1.
  SendAway away;
  // A void function of its own, since ASSERT_TRUE returns without a value and the function given
  // to launchApplication must return an int.
  const auto application = [&] {
    const Started video(KIV_INIT_VIDEO);
    KIV_Window* window = KIV_CreateWindow("", 0, 0, 1, 1, 0);
    // The window that renderer creation makes anew, and its context, wait for the pause that the watcher posts.
    KIV_AddEventWatch(SendAway::watch, &away);
    const Handle<KIV_Renderer, KIV_DestroyRenderer> renderer(KIV_CreateRenderer(window, -1, 0));
    KIV_DelEventWatch(SendAway::watch, &away);
    // Shows that a window event did come while the renderer was made; without one the test would
    // prove nothing.
    EXPECT_TRUE(away.system.joinable());
    ASSERT_TRUE(renderer) << KIV_GetError();

    // One visit for the posted pause, one for the system's.
    for (int visit = 0; visit < 2; ++visit) awaitEvent(KIV_APP_DIDENTERFOREGROUND);
    KIV_SetRenderDrawColor(renderer.get(), 0x12, 0x34, 0x56, 0xFF);
    KIV_RenderClear(renderer.get());
    KIV_RenderPresent(renderer.get());
    EXPECT_EQ(java<int>("Task.pixel", 0, 0), 0x123456);
  };
  launchApplication([&](int, char**) {
    application();
    return 0;
  });
  // This must hold before any resume is sent, or the resume could hide that the stop was stuck. It
  // is an EXPECT so that the resumes follow even after a failure.
  EXPECT_TRUE(waitUntil([&] { return away.over.load(); })) << "Java's main thread waits for the activity's lock";
  java("KIVActivity.nativeResume");  // Answers the posted pause; it also frees an application that waits for it.
  java("Task.resume");
  awaitActivityEnd();
}

constexpr const char* kRefusedWhilePaused =
    "Can't create a window, GL context or renderer while the activity is paused, in an event watcher or under the "
    "activity's lock";

// Runs `act` in an event watcher of Java's notice that the focus is lost.
void onFocusLoss(const std::function<void()>& act) {
  // A plain function pointer cannot carry `act`, so its address travels as userdata. That is sound
  // because the watch is removed before this function returns; the const_cast serves the void
  // pointer, and the watcher restores the const.
  const KIV_EventFilter watch = [](void* userdata, KIV_Event* event) {
    if (event->type == KIV_WINDOWEVENT && event->window.event == KIV_WINDOWEVENT_FOCUS_LOST) {
      (*static_cast<const std::function<void()>*>(userdata))();
    }
    return 0;
  };
  java("KIVActivity.nativeFocusChanged", true);  // A window without the focus cannot lose it.
  KIV_AddEventWatch(watch, const_cast<std::function<void()>*>(&act));
  java("KIVActivity.nativeFocusChanged", false);
  KIV_DelEventWatch(watch, const_cast<std::function<void()>*>(&act));
}

// Runs `act` in an event watcher of an event that the application pushes; the activity's lock is not held.
void onApplicationEvent(const std::function<void()>& act) {
  const KIV_EventFilter watch = [](void* userdata, KIV_Event* event) {
    if (event->type == KIV_USEREVENT) (*static_cast<const std::function<void()>*>(userdata))();
    return 0;
  };
  KIV_AddEventWatch(watch, const_cast<std::function<void()>*>(&act));
  KIV_Event event = {};
  event.type = KIV_USEREVENT;
  KIV_PushEvent(&event);
  KIV_DelEventWatch(watch, const_cast<std::function<void()>*>(&act));
  // Nobody polls for this event, so it is taken out of the queue again.
  KIV_FlushEvent(KIV_USEREVENT);
}

TEST_F(Lifecycle, AWatcherMakesThingsOnlyWhileTheActivityRuns) {
  struct Case {
    const char* what;
    bool (*make)(KIV_Window* window);  // True when it made it; it destroys it again.
    // Null where making the thing must succeed.
    const char* refusal_while_running;
  };
  static constexpr Case kCases[] = {
      {"renderer",
       [](KIV_Window* window) {
         return Handle<KIV_Renderer, KIV_DestroyRenderer>(KIV_CreateRenderer(window, -1, 0)) != nullptr;
       },
       nullptr},
      {"context",
       [](KIV_Window* window) {
         const KIV_GLContext context = KIV_GL_CreateContext(window);
         if (context) KIV_GL_DeleteContext(context);
         return context != nullptr;
       },
       nullptr},
      {"window",
       [](KIV_Window*) {
         KIV_Window* second = KIV_CreateWindow("", 0, 0, 1, 1, 0);
         if (second) KIV_DestroyWindow(second);
         return second != nullptr;
       },
       "Android only supports one window"},
  };
  runWithWindow(0, [](KIV_Window* window) {
    for (const bool paused : {false, true}) {
      if (paused) {
        // Two pauses and one resume leave one pause open, although the latest notice was a resume.
        // A call that waited here would never return, as the last resume comes from this same
        // thread; hence the refusal.
        java("KIVActivity.nativePause");
        java("KIVActivity.nativePause");
        java("KIVActivity.nativeResume");
      }
      for (const auto watching : {onFocusLoss, onApplicationEvent}) {
        for (const Case& c : kCases) {
          bool made = false;
          std::string error;
          watching([&] {
            // Keeps the error of the case before from being taken for this one's.
            KIV_ClearError();
            made = c.make(window);
            error = KIV_GetError();
          });
          // The pause is the reason given first: even the second window, refused while running for
          // being the second, is then refused for the pause.
          const char* refusal = paused ? kRefusedWhilePaused : c.refusal_while_running;
          EXPECT_EQ(made, !refusal) << c.what << (paused ? ", paused" : "");
          EXPECT_EQ(error, refusal ? refusal : "") << c.what;
          // Made or refused, the call must have given back the lock it took.
          EXPECT_FALSE(Android_ActivityMutex.isHeldByCaller());
        }
      }
    }
    EXPECT_EQ(KIV_GetRenderer(window), nullptr);
    java("KIVActivity.nativeResume");
  });
}

// At the first resume, has a second pause come before the pump restores the context, and ends it after a while.
struct PauseAgain {
  static int watch(void* userdata, KIV_Event* event) {
    auto& again = *static_cast<PauseAgain*>(userdata);
    if (event->type == KIV_APP_DIDENTERFOREGROUND && !again.user.joinable()) {
      java("KIVActivity.nativePause");
      again.user = std::jthread([&again] {
        KIV_Delay(100);  // Only gives a faulty restore its chance.
        // Set before the resume is sent. The other way round, the reset could come first and find
        // it still false.
        again.resumed = true;
        java("KIVActivity.nativeResume");
      });
    }
    // Tells that the new context is current at the moment of the notice, and that it was not made
    // during the second pause.
    if (event->type == KIV_RENDER_DEVICE_RESET) again.made_once_resumed = again.resumed && KIV_GL_GetCurrentContext();
    return 0;
  }

  std::atomic<bool> resumed = false;
  bool made_once_resumed = false;
  std::jthread user;
};

TEST_P(EitherPump, ReplacesALostContextOnlyOnceAPauseThatFollowsTheResumeIsOver) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    host::loseGlContexts();
    PauseAgain again;
    KIV_AddEventWatch(PauseAgain::watch, &again);
    std::vector<KIV_EventType> expected = kOneVisit;
    // The reset belongs to the first visit although the context is made after the second resume:
    // the pump waits out the second pause at the end of the first visit, and reports the second
    // visit afterwards.
    expected.push_back(KIV_RENDER_DEVICE_RESET);
    expected.insert(expected.end(), kOneVisit.begin(), kOneVisit.end());
    EXPECT_EQ(lifecycleOf(eventsDuring(visitBackground)), expected);
    KIV_DelEventWatch(PauseAgain::watch, &again);
    EXPECT_TRUE(again.made_once_resumed);
    expectToDraw(window, 0x0000FF);
  });
}

TEST_F(Lifecycle, OneActivityFollowsAnotherInTheSameProcess) {
  const auto visit = [](KIV_Window* window) {
    EXPECT_EQ(lifecycleOf(eventsDuring(visitBackground)), kOneVisit);
    expectToDraw(window, 0xABCDEF);
  };
  runWithWindow(KIV_WINDOW_OPENGL, visit);

  // This one is still running when the next is created.
  std::atomic<bool> running = false;
  launchApplication([&](int, char**) {
    const Started video(KIV_INIT_VIDEO);
    running = KIV_CreateWindow("", 0, 0, 1, 1, 0) != nullptr;
    awaitEvent(KIV_QUIT);
    running = false;
    return 0;
  });
  ASSERT_TRUE(waitUntil([&] { return running.load(); }));
  runWithWindow(KIV_WINDOW_OPENGL, [&](KIV_Window* window) {
    // The previous application must have reached its end before the next one gets its window.
    EXPECT_FALSE(running);
    visit(window);
  });

  // Counted after two activities, so references that are taken once per process are in the
  // baseline; a third activity must leave none behind.
  const int references = countJniReferences();
  runWithWindow(KIV_WINDOW_OPENGL, visit);
  EXPECT_TRUE(jniReferencesComeDownTo(references));
  EXPECT_EQ(host::liveWindowCount(), 0);
}

}  // namespace
}  // namespace kiv::test
