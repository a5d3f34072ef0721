// Watchers on a second thread that set a pad's hints or update the joysticks, while this thread updates a HID pad and
// another pad comes and goes, so that scans let go of the joystick lock around its open.
#include <atomic>
#include <memory>
#include <thread>

#include "joystick/hidapi/hidapi_test.h"
#include "support/callback_table.h"

namespace kiv::test {
namespace {

std::atomic<int> calls = 0;
std::atomic<int> flip = 0;

void feedTheFirstPad(Bench& bench, const Sample& sample) {
  bench.feed(flip++ & 1 ? sample.active : sample.resting);
  takeEvents();
}

TEST(HidCallbacks, AWatcherSetsAPadsPlayerLedHintBesideItsUpdates) {
  const Sample& sample = kiv::test::sample("Xbox360");
  Bench bench(sample.script);
  const auto watcher = [](void*, KIV_Event* event) {
    if (event->type != KIV_USEREVENT) return 1;
    KIV_SetHint("KIV_JOYSTICK_HIDAPI_XBOX_360_PLAYER_LED", event->user.code & 1 ? "0" : "1");
    ++calls;
    return 1;
  };
  KIV_AddEventWatch(watcher, nullptr);
  runRow({.name = "WatcherSetsAPadsPlayerLedHint",
          .provoke =
              [] {
                KIV_Event event = {.user = {.type = KIV_USEREVENT, .code = flip++}};
                KIV_PushEvent(&event);
              },
          .meanwhile = [&] { feedTheFirstPad(bench, sample); },
          .rounds = 2000});
  KIV_DelEventWatch(watcher, nullptr);
  EXPECT_GT(calls, 0);
}

TEST(HidCallbacks, AButtonWatcherUpdatesWhileAnotherPadIsFound) {
  const Sample& sample = kiv::test::sample("Xbox360");
  Bench bench(sample.script);
  const auto watcher = [](void*, KIV_Event* event) {
    if (event->type != KIV_JOYBUTTONDOWN) return 1;
    KIV_GameControllerUpdate();
    ++calls;
    return 1;
  };
  KIV_AddEventWatch(watcher, nullptr);
  std::unique_ptr<FakePad> second;
  runRow({.name = "ButtonWatcherUpdatesWhileAPadIsFound",
          // Each round waits for this thread's next feed, so that some updates meet a pressed button.
          .provoke =
              [] {
                const int fed = flip;
                KIV_JoystickUpdate();
                while (flip == fed) std::this_thread::yield();
              },
          .meanwhile =
              [&] {
                if (second) {
                  second.reset();
                } else {
                  second = std::make_unique<FakePad>(sample.script);
                }
                feedTheFirstPad(bench, sample);
              },
          .rounds = 200});
  KIV_DelEventWatch(watcher, nullptr);
  EXPECT_GT(calls, 0);
}

}  // namespace
}  // namespace kiv::test
