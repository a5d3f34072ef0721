// An application with a window, for the cases of the Android video driver.
#pragma once

#include <GLES2/gl2.h>

#include <algorithm>

#include "android/harness/activity.h"

namespace kiv::test {

// The host's screen.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 360;

inline void runWithWindow(KIV_WindowFlags flags, const std::function<void(KIV_Window*)>& main) {
  runApplication([&] {
    const Started video(KIV_INIT_VIDEO);
    ASSERT_STREQ(KIV_GetCurrentVideoDriver(), "Android");
    KIV_Window* window = KIV_CreateWindow("", 5, 5, 200, 100, flags);
    ASSERT_TRUE(window) << KIV_GetError();
    ASSERT_TRUE(!(flags & KIV_WINDOW_OPENGL) || KIV_GL_CreateContext(window)) << KIV_GetError();
    takeJournal();
    KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
    main(window);
  });
}

// Shows a frame of one colour, given as 0xRRGGBB.
inline void showColor(KIV_Window* window, int rgb) {
  const auto channel = [&](int shift) { return static_cast<float>(rgb >> shift & 0xFF) / 255; };
  reinterpret_cast<PFNGLCLEARCOLORPROC>(KIV_GL_GetProcAddress("glClearColor"))(channel(16), channel(8), channel(0), 1);
  reinterpret_cast<PFNGLCLEARPROC>(KIV_GL_GetProcAddress("glClear"))(GL_COLOR_BUFFER_BIT);
  KIV_GL_SwapWindow(window);
}

inline std::vector<KIV_Event> only(KIV_EventType first, KIV_EventType last, std::vector<KIV_Event> events) {
  std::erase_if(events, [&](const KIV_Event& event) { return event.type < first || event.type > last; });
  return events;
}

}  // namespace kiv::test
