// Runs the library in a real Java VM, under the glue and the host's Android.
//
//   class Touch : public kiv::test::InActivity {};
//   TEST_F(Touch, Arrives) {
//     runApplication([] {
//       const Started video(KIV_INIT_VIDEO);
//       KIV_CreateWindow("", 0, 0, 1, 1, 0);
//       java("User.touch", 0, 10.0f, 20.0f);
//       EXPECT_EQ(awaitEvent(KIV_FINGERDOWN).touch_finger.fingerid, 0);
//     });
//   }
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "android/harness/jvm.h"
#include "support/test.h"

namespace kiv::test {

// Starts the VM, of which a process gets one. The case fails on any warning of -Xcheck:jni, and on a complaint of the
// bridge about the glue that the case has not taken from the log.
class InActivity : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TemporaryDirectory storage_;  // Holds assets/, files/ and external/.
};

// Launches a TestActivity whose application is `main`, and returns when that has ended and the activity is destroyed.
void runApplication(const std::function<void()>& main);

// Its two halves, for a case that plays the system itself meanwhile.
void launchApplication(std::function<int(int argc, char** argv)> main);
void awaitActivityEnd();

// The lines of the Android log since the last call, each as in "W/KIV: text".
std::vector<std::string> takeAndroidLog();

// What the application has visibly asked of the system since the last call, one line each: see Journal.java.
inline std::string takeJournal() { return java<std::string>("Journal.take"); }

// Polls until an event of this type comes, dropping all others.
KIV_Event awaitEvent(KIV_EventType type);

// Runs `play` on another thread while this one polls, as it must for a pause, and returns all events up to then.
std::vector<KIV_Event> eventsDuring(const std::function<void()>& play);

}  // namespace kiv::test
