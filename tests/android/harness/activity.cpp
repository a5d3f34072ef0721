#include "android/harness/activity.h"

#include <kiv_host/log_control.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

#include "android/glue_package.h"

namespace kiv::test {
namespace {

struct Shared {
  std::mutex lock;
  std::vector<std::string> log;
  std::function<int(int, char**)> main;
  // The applications that have begun and ended. The end is told through the lock, as the thread sanitizer cannot see
  // the VM's own ways of telling it.
  int begun = 0;
  int ended = 0;
};
Shared& shared = *new Shared;  // Java's threads outlive the static destructors.

void keepLogLine(int priority, const char* tag, const char* text) {
  const std::scoped_lock lock(shared.lock);
  shared.log.push_back("??VDIWEFS"[priority] + std::string("/") + tag + ": " + text);
}

}  // namespace

void InActivity::SetUp() {
  setenv("LP_NUM_THREADS", "0", 0);  // For frames this small, Mesa is faster without its threads.
  host::setLogListener(keepLogLine);
  ASSERT_TRUE(startJvm(storage_.path(""))) << "A process has one VM: run each case alone, as ctest does";
}

void InActivity::TearDown() {
  EXPECT_EQ(takeJvmOutput(), "");
  for (const std::string& line : takeAndroidLog()) {
    EXPECT_THAT(line, testing::Not(testing::ContainsRegex("Failed to register methods|Missing some Java callbacks")));
  }
}

void launchApplication(std::function<int(int, char**)> main) {
  {
    const std::scoped_lock lock(shared.lock);
    shared.main = std::move(main);
  }
  java("Task.launch", KIV_TEST_ACTIVITY);
}

void awaitActivityEnd() {
  const auto application_over = [] {
    const std::scoped_lock lock(shared.lock);
    return shared.begun == shared.ended;
  };
  while (java<bool>("Task.hasActivity") || !application_over()) KIV_Delay(1);
}

void runApplication(const std::function<void()>& main) {
  bool ran = false;
  launchApplication([&](int, char**) {
    ran = true;
    main();
    return 0;
  });
  awaitActivityEnd();
  EXPECT_TRUE(ran) << testing::PrintToString(takeAndroidLog());
}

std::vector<std::string> takeAndroidLog() {
  const std::scoped_lock lock(shared.lock);
  return std::exchange(shared.log, {});
}

KIV_Event awaitEvent(KIV_EventType type) {
  KIV_Event event = {};
  const auto arrived = [&] {
    while (KIV_PollEvent(&event)) {
      if (event.type == type) return true;
    }
    return false;
  };
  if (waitUntil(arrived)) return event;
  ADD_FAILURE() << "No event of type 0x" << std::hex << type;
  return {};
}

std::vector<KIV_Event> eventsDuring(const std::function<void()>& play) {
  std::atomic<bool> over = false;
  const std::jthread player([&] {
    play();
    java("Task.settle");
    over = true;
  });
  // The pump takes one step of a pause at a time, and one of them posts nothing.
  constexpr int kQuietPolls = 4;
  std::vector<KIV_Event> events;
  for (int quiet = 0; quiet < kQuietPolls;) {
    const bool was_over = over;
    if (KIV_Event event; KIV_PollEvent(&event)) {
      events.push_back(event);
      quiet = 0;
    } else if (was_over) {
      ++quiet;
    } else {
      KIV_Delay(1);
    }
  }
  return events;
}

}  // namespace kiv::test

// The test program holds the library's components, so that cases can reach its internals. This symbol tells the VM
// that the library "kiv" is built in, which it allows from JNI 1.8 on.
extern "C" JNIEXPORT jint JNI_OnLoad_kiv(JavaVM* vm, void* reserved) {
  EXPECT_EQ(JNI_OnLoad(vm, reserved), JNI_VERSION_1_4);
  return JNI_VERSION_1_8;
}

extern "C" int runTestApplication(int argc, char** argv) {
  using kiv::test::shared;
  std::unique_lock lock(shared.lock);
  const auto main = shared.main;
  ++shared.begun;
  lock.unlock();
  const int result = main(argc, argv);
  lock.lock();
  ++shared.ended;
  return result;
}
