/*
 * Turns the effects of video calls into lines of text that tests compare. Fakes append to one
 * shared log, window events wait in the library's queue, and taking from either empties it, so
 * each take shows what happened since the last.
 */
#include "fixture.h"

#include <sstream>
#include <utility>

namespace kiv::test {
namespace {

Lines calls;

constexpr const char* kWindowEventNames[] = {
    "none",  "shown", "hidden", "exposed", "moved", "resized",    "size",     "minimized", "maximized", "restored",
    "enter", "leave", "focus",  "blur",    "close", "take-focus", "hit-test", "icc",       "display"};

std::string describeEvent(const KIV_Event& event) {
  std::ostringstream text;
  if (event.type != KIV_WINDOWEVENT) {
    text << std::hex << event.type;
    return text.str();
  }
  // The event number indexes the name table, whose order must therefore match the numbering.
  text << '#' << event.window.windowid << ' ' << kWindowEventNames[event.window.event];
  for (const int data : {event.window.data1, event.window.data2}) {
    // Zeros are left out, so a move to 0, 20 reads "#1 moved 20".
    if (data) text << ' ' << data;
  }
  return text.str();
}

}  // namespace

void logCall(std::string call) { calls.push_back(std::move(call)); }

Lines takeCalls() { return std::exchange(calls, {}); }

Lines takeEvents() {
  Lines events;
  for (KIV_Event event; KIV_PeepEvents(&event, 1, KIV_EVENTACTION_GET, KIV_FIRSTEVENT, KIV_LASTEVENT) > 0;) {
    // Mouse motion still leaves the queue here, but goes unreported.
    if (event.type != KIV_MOUSEMOTION) events.push_back(describeEvent(event));
  }
  return events;
}

void settle() {
  takeCalls();
  takeEvents();
}

Pair pairFrom(void (*getter)(KIV_Window*, int*, int*), KIV_Window* window) {
  // An output that the getter leaves alone shows up as -1. Asking for one half at a time also
  // exercises the null argument.
  Pair result = {-1, -1};
  getter(window, &result.first, nullptr);
  getter(window, nullptr, &result.second);
  return result;
}

std::string describe(const KIV_DisplayMode& mode) {
  return std::to_string(mode.w) + "x" + std::to_string(mode.h) + "@" + std::to_string(mode.refresh_rate);
}

std::string currentMode(int display) {
  KIV_DisplayMode mode = {};
  EXPECT_EQ(KIV_GetCurrentDisplayMode(display, &mode), 0);
  return describe(mode);
}

void addDisplay(int w, int h) {
  const KIV_DisplayMode mode = {KIV_PIXELFORMAT_RGB565, w, h, 60};
  EXPECT_EQ(video::addSingleModeDisplay(mode, mode), 0);
}

KIV_Window* makeWindow(KIV_WindowFlags flags, int w, int h) { return KIV_CreateWindow(nullptr, 10, 20, w, h, flags); }

}  // namespace kiv::test
