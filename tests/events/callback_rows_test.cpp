// The event filter, the watchers and the callback of KIV_FilterEvents, each calling what KIV_events.h allows on a
// second thread, while this thread pushes, reads and logs.
#include <atomic>

#include "events/fixture.h"
#include "support/callback_table.h"

namespace kiv::test {
namespace {

std::atomic<int> calls = 0;

int pushOne() { return pushUser(0, KIV_USEREVENT + 1); }

// A watcher that acts only on the second thread's events, so that this thread's pushes run it for nothing.
template <void (*kAct)()>
int actOnOwn(void* /*userdata*/, KIV_Event* event) {
  if (event->type != KIV_USEREVENT + 1) return 1;
  kAct();
  ++calls;
  return 1;
}

void waitForThisThreadsPush() { EXPECT_EQ(KIV_WaitEventTimeout(nullptr, 60000), 1); }
void countQueued() { KIV_HasEvent(KIV_USEREVENT); }
void pushAnother() { pushUser(0, KIV_USEREVENT + 2); }
void logALine() { KIV_Log("from a watcher"); }

CallbackRow watcherRow(std::string name, KIV_EventFilter watcher) {
  return {
      .name = std::move(name),
      .set_up = [watcher] { KIV_AddEventWatch(watcher, nullptr); },
      .provoke = [] { pushOne(); },
      .meanwhile =
          [] {
            pushUser(0);
            KIV_FlushEvents(KIV_USEREVENT, KIV_LASTEVENT);
          },
      .tear_down = [watcher] { KIV_DelEventWatch(watcher, nullptr); },
  };
}

const CallbackRow kRows[] = {
    watcherRow("WatcherWaitsForAnEvent", actOnOwn<waitForThisThreadsPush>),
    watcherRow("WatcherAsksTheQueue", actOnOwn<countQueued>),
    watcherRow("WatcherPushes", actOnOwn<pushAnother>),
    watcherRow("WatcherLogs", actOnOwn<logALine>),
    {
        .name = "FilterEventsCallbackPushes",
        .provoke =
            [] {
              pushOne();
              KIV_FilterEvents(
                  [](void*, KIV_Event* event) {
                    if (event->type == KIV_USEREVENT + 1) pushAnother();
                    return 0;
                  },
                  nullptr);
            },
        .meanwhile =
            [] {
              pushUser(0);
              KIV_FlushEvents(KIV_USEREVENT, KIV_LASTEVENT);
            },
    },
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
