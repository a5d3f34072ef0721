// Running video on the dummy driver, whose empty operations a test fills with fakes that log their calls.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "support/test.h"
#include "video/display.h"
#include "video/window.h"

// Fills an operation with one that logs its name and arguments, and returns the result given.
#define FAKE(operation, ...)                                             \
  KIV_CurrentVideoDevice()->operation = [](auto... arguments) {          \
    kiv::test::logCall((#operation + ... + kiv::test::word(arguments))); \
    return __VA_ARGS__;                                                  \
  }

// Expects that a call without a result sets the error text.
#define EXPECT_REFUSES(call, text) EXPECT_FAILS(((call), 0), 0, text)

namespace kiv::test {

using Lines = std::vector<std::string>;
using Pair = std::pair<int, int>;

inline constexpr const char* kNoVideo = "Video subsystem has not been initialized";
inline constexpr const char* kInvalidWindow = "Invalid window";

// An argument as the log has it: a window is "#" and its id, and other records are left out.
inline std::string word(KIV_Window* window) { return window ? " #" + std::to_string(window->id) : " none"; }
inline std::string word(bool on) { return on ? " on" : " off"; }
inline std::string word(int number) { return " " + std::to_string(number); }
inline std::string word(float number) { return " " + testing::PrintToString(number); }
inline std::string word(const char* text) { return text ? " " + std::string(text) : ""; }
inline std::string word(const void*) { return ""; }

void logCall(std::string call);
Lines takeCalls();

// Empties the queue. A window event reads like "#1 resized 640 480", another is its type in hexadecimal.
Lines takeEvents();

// Forgets the calls and events so far.
void settle();

Pair pairFrom(void (*getter)(KIV_Window*, int*, int*), KIV_Window* window);
inline Pair sizeOf(KIV_Window* window) { return pairFrom(KIV_GetWindowSize, window); }
inline Pair positionOf(KIV_Window* window) { return pairFrom(KIV_GetWindowPosition, window); }

// Like "640x480@60".
std::string describe(const KIV_DisplayMode& mode);
std::string currentMode(int display = 0);

// To the right of the others.
void addDisplay(int w, int h);

KIV_Window* makeWindow(KIV_WindowFlags flags = 0, int w = 640, int h = 480);

class VideoTest : public testing::Test {
 protected:
  explicit VideoTest(const char* driver = "dummy") : driver_("KIV_VIDEODRIVER", driver) { settle(); }

  static KIV_VideoDevice& device() { return *KIV_CurrentVideoDevice(); }

 private:
  ScopedEnv driver_;
  LeakCheck leaks_;
  Started video_{KIV_INIT_VIDEO};
};

// The offscreen driver, with windows that need no GL.
class OffscreenTest : public VideoTest {
 protected:
  OffscreenTest() : VideoTest("offscreen") {}

 private:
  ScopedEnv no_gl_{"KIV_VIDEO_EXTERNAL_CONTEXT", "1"};
};

}  // namespace kiv::test
