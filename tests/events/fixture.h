// Fixtures for the tests of events, and a short text form of events to compare with.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "events/queue.h"
#include "events/video_calls.h"
#include "events/video_records.h"
#include "support/test.h"

namespace kiv::test {

using Lines = std::vector<std::string>;

// Empties the queue of these types, without pumping.
std::vector<KIV_Event> takeEvents(KIV_EventType first = KIV_FIRSTEVENT, KIV_EventType last = KIV_LASTEVENT);

// The same as text, such as "down A" or "motion 3,4 by 1,0". What comes from touch ends in " (touch)".
Lines takeLines(KIV_EventType first = KIV_FIRSTEVENT, KIV_EventType last = KIV_LASTEVENT);

int pushUser(int code, KIV_EventType type = KIV_USEREVENT);

// A filter that drops everything.
inline int dropAll(void* /*userdata*/, KIV_Event* /*event*/) { return 0; }

class WithEvents : public testing::Test {
  LeakCheck leaks_;
  Started started_{KIV_INIT_EVENTS};
};

// The dummy driver with an empty queue and one window, 100 by 50, that has both focuses.
class WithWindow : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { KIV_Quit(); }

  static KIV_Window* makeWindow() { return KIV_CreateWindow("", 0, 0, 100, 50, 0); }
  static KIV_VideoDevice& device() { return *KIV_CurrentVideoDevice(); }

  KIV_Window* window = nullptr;

  // What the fake hooks of a test have been asked to do.
  static inline Lines calls;
  static Lines takeCalls() { return std::exchange(calls, {}); }

 private:
  ScopedEnv driver_{"KIV_VIDEODRIVER", "dummy"};
  LeakCheck leaks_;
};

inline std::string pair(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace kiv::test
