// The event filter, the watchers and the callback of KIV_FilterEvents, each calling what KIV_events.h allows on a
// second thread, while this thread pushes, reads and logs; and a log output that pushes beside them.
#include <atomic>
#include <string_view>

#include "events/fixture.h"
#include "support/callback_table.h"

namespace kiv::test {
namespace {

constexpr KIV_EventType kProvoked = KIV_USEREVENT + 1;  // What the second thread pushes.
constexpr KIV_EventType kReply = KIV_USEREVENT + 2;     // What this thread pushes.

// Many times between two looks at the second thread, so that the two meet often.
void pushReplyAndFlush() {
  for (int i = 0; i < 50; ++i) {
    KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
    pushUser(0, kReply);
  }
}

// A watcher that acts on the second thread's events only.
template <void (*kAct)()>
int actOnProvoked(void* /*userdata*/, KIV_Event* event) {
  if (event->type == kProvoked) kAct();
  return 1;
}

// This thread's push must get through while the watcher waits.
void waitForAReply() {
  KIV_FlushEvent(kReply);
  while (!KIV_HasEvent(kReply)) KIV_WaitEventTimeout(nullptr, 1);
}
void askTheQueue() { KIV_HasEvent(KIV_QUIT); }
void pushAnother() { pushUser(0, KIV_USEREVENT + 3); }
void logALine() { KIV_Log("seen"); }

CallbackRow watcherRow(std::string name, KIV_EventFilter watcher) {
  return {
      .name = std::move(name),
      .set_up = [watcher] { KIV_AddEventWatch(watcher, nullptr); },
      .provoke = [] { pushUser(0, kProvoked); },
      .meanwhile = pushReplyAndFlush,
      .tear_down = [watcher] { KIV_DelEventWatch(watcher, nullptr); },
      .rounds = 2000,
  };
}

// A log output that pushes when a line has `kWord`, and the watcher that runs on this thread meanwhile.
template <const char* kWord>
void pushOnWord(void* /*userdata*/, KIV_LogCategory /*category*/, KIV_LogPriority /*priority*/, const char* text) {
  if (std::string_view(text).find(kWord) != std::string_view::npos) KIV_PostTypeOnlyEvent(KIV_CLIPBOARDUPDATE);
}
constexpr char kUserEvent[] = "USEREVENT";
constexpr char kSays[] = "says";

CallbackRow logOutputRow(std::string name, KIV_LogOutputFunction output, KIV_EventFilter watcher,
                         std::function<void()> provoke) {
  return {
      .name = std::move(name),
      .set_up =
          [output, watcher] {
            KIV_SetHint("KIV_EVENT_LOGGING", "1");
            KIV_LogSetOutputFunction(output, nullptr);
            KIV_AddEventWatch(watcher, nullptr);
          },
      .provoke = std::move(provoke),
      .meanwhile = pushReplyAndFlush,
      .tear_down =
          [watcher] {
            KIV_DelEventWatch(watcher, nullptr);
            KIV_ResetHint("KIV_EVENT_LOGGING");
          },
      .rounds = 20000,
  };
}

template <void (*kAct)()>
int actOnReply(void* /*userdata*/, KIV_Event* event) {
  if (event->type == kReply) kAct();
  return 1;
}

const CallbackRow kRows[] = {
    watcherRow("WatcherWaitsForAnEvent", actOnProvoked<waitForAReply>),
    watcherRow("WatcherAsksTheQueue", actOnProvoked<askTheQueue>),
    watcherRow("WatcherPushes", actOnProvoked<pushAnother>),
    watcherRow("WatcherLogs", actOnProvoked<logALine>),
    {
        .name = "FilterEventsCallbackPushes",
        .provoke =
            [] {
              pushUser(0, kProvoked);
              KIV_FilterEvents(
                  [](void*, KIV_Event* event) {
                    if (event->type == kProvoked) pushAnother();
                    return 0;
                  },
                  nullptr);
            },
        .meanwhile = pushReplyAndFlush,
    },
    // The logged push runs the output, which pushes, while this thread's watcher reads the queue.
    logOutputRow("LogOutputOfALoggedPushPushes", pushOnWord<kUserEvent>, actOnReply<askTheQueue>,
                 [] { pushUser(0, kProvoked); }),
    // The output pushes while this thread's watcher logs.
    logOutputRow("LogOutputPushesWhileAWatcherLogs", pushOnWord<kSays>, actOnReply<logALine>,
                 [] { KIV_Log("the second thread says"); }),
};

class EventCallbacks : public WithEvents, public testing::WithParamInterface<CallbackRow> {};

TEST_P(EventCallbacks, RunBesideTheOtherPaths) {
  const CapturedLog log;
  runRow(GetParam());
  KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
}

INSTANTIATE_TEST_SUITE_P(Rows, EventCallbacks, testing::ValuesIn(kRows), rowName);

}  // namespace
}  // namespace kiv::test
