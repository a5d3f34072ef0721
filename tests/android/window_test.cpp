// The display, the window and what is asked of Java about them.
#include <kiv_host/graphics_control.h>

#include "android/windowed.h"
#include "base/support/string.h"
#include "video/device.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;

class Window : public InActivity {};

// The caller states its version in the struct before the call, here 2.0.0; a struct that says 1 is
// refused, as the first case shows. The expectations don't stop the case, so a failed query shows
// up again in whatever the caller compares.
KIV_SysWMAndroid platformObjectsOf(KIV_Window* window) {
  KIV_SysWMinfo info = {{2, 0, 0}};
  EXPECT_TRUE(KIV_GetWindowWMInfo(window, &info));
  EXPECT_EQ(info.subsystem, KIV_SYSWM_ANDROID);
  return info.info.android;
}

// Zeroed first, so a failed query compares as an empty mode and not as stray memory.
KIV_DisplayMode desktopMode() {
  KIV_DisplayMode mode = {};
  EXPECT_EQ(KIV_GetDesktopDisplayMode(0, &mode), 0);
  return mode;
}

TEST_F(Window, IsTheOnlyOneAndFillsTheSurface) {
  runWithWindow(0, [](KIV_Window* window) {
    KIV_Rect place;
    KIV_GetWindowPosition(window, &place.x, &place.y);
    KIV_GetWindowSize(window, &place.w, &place.h);
    // runWithWindow asked for 200 by 100 at 5, 5: the request is ignored in favour of the whole
    // screen.
    EXPECT_THAT(place, FieldsAre(0, 0, kScreenWidth, kScreenHeight));
    EXPECT_THAT(desktopMode(), FieldsAre(KIV_PIXELFORMAT_RGB565, kScreenWidth, kScreenHeight, 59, nullptr));
    EXPECT_EQ(KIV_GetDisplayOrientation(0), 1);
    float dpi[3];
    EXPECT_EQ(KIV_GetDisplayDPI(0, &dpi[0], &dpi[1], &dpi[2]), 0);
    // These values are exact in binary, so plain equality of floats holds.
    EXPECT_THAT(dpi, ElementsAre(160, 158.5f, 161.25f));

    // The refusal must leave the first window untouched: it still has both focuses and its native
    // objects below.
    EXPECT_FAILS(KIV_CreateWindow("", 0, 0, 1, 1, 0), nullptr, "Android only supports one window");
    EXPECT_EQ(KIV_GetKeyboardFocus(), window);
    EXPECT_EQ(KIV_GetMouseFocus(), window);
    EXPECT_THAT(platformObjectsOf(window), FieldsAre(testing::NotNull(), testing::NotNull()));
    KIV_SysWMinfo old = {{1, 0, 0}};
    EXPECT_FAILS(KIV_GetWindowWMInfo(window, &old), KIV_FALSE, "Application not compiled with KIV 2");
  });
}

TEST_F(Window, FollowsTheScreenWhenItTurns) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    java("Task.setScreen", 90, 160, 2);
    EXPECT_EQ(awaitEvent(KIV_DISPLAYEVENT).display.data1, 4);
    const KIV_WindowEvent resized = awaitEvent(KIV_WINDOWEVENT).window;
    EXPECT_EQ(std::pair(resized.data1, resized.data2), std::pair(90, 160));
    EXPECT_THAT(desktopMode(), FieldsAre(KIV_PIXELFORMAT_RGBX8888, 90, 160, 59, nullptr));

    java("Task.setScreen", 700, 400, 1);
    // The surface may take its new size only at a swap, so the first frame can still have the old
    // one. Clearing ignores the viewport, which therefore needs no update here.
    for (int frame = 0; frame < 2; ++frame) showColor(window, 0x3366CC);
    // The last pixel of 700 by 400 lies outside the earlier 90 by 160, so it has the colour only
    // if the surface really grew.
    EXPECT_EQ(java<int>("Task.pixel", 699, 399), 0x3366CC);
  });
}

TEST_F(Window, AsksTheActivityForTitleStyleAndScreenSaver) {
  runWithWindow(0, [](KIV_Window* window) {
    // The character lies beyond U+FFFF: four bytes in UTF-8 but a surrogate pair in a Java string,
    // so a careless conversion would garble it.
    KIV_SetWindowTitle(window, "Game \U0001F3AE");
    KIV_EnableScreenSaver();
    KIV_DisableScreenSaver();
    KIV_MinimizeWindow(window);
    // Taking the journal also empties it, so each comparison sees only what was asked since the
    // last one. Equality also checks the order and that nothing else was asked.
    EXPECT_EQ(takeJournal(), "title Game \U0001F3AE\nkeep screen on false\nkeep screen on true\nmove to back");

    EXPECT_EQ(KIV_SetWindowFullscreen(window, KIV_WINDOW_FULLSCREEN_DESKTOP), 0);
    EXPECT_EQ(takeJournal(), "fullscreen true");
    // Losing and regaining the focus must ask for fullscreen again; the earlier request has
    // already been taken from the journal.
    for (const bool focused : {false, true}) java("Task.setFocus", focused);
    EXPECT_THAT(takeJournal(), HasSubstr("fullscreen true"));
    KIV_DestroyWindow(window);
    EXPECT_THAT(takeJournal(), testing::Not(HasSubstr("fullscreen")));
  });
}

TEST_F(Window, TakesTheSizeOfItsSurfaceWhenItGoesFullscreenOnADesktop) {
  java("Device.addFeature", "org.chromium.arc");
  runWithWindow(0, [](KIV_Window* window) {
    java("Task.setScreen", 1000, 800, 0);
    // Reports sizes that differ from the real surface, so the 1000 by 800 expected below can come
    // neither from this notice's 1 by 1 nor from its 1920 by 1080.
    java("KIVActivity.nativeSetScreenResolution", 1, 1, 1920, 1080, 60.0f);
    java("KIVActivity.onNativeResize");
    KIV_VideoDevice* device = KIV_CurrentVideoDevice();
    // Calls the driver's own function, so the public one can't supply the size.
    device->SetWindowFullscreen(device, window, &device->displays[0], true);
    EXPECT_EQ(std::pair(window->w, window->h), std::pair(1000, 800));
  });
}

TEST_F(Window, RequestsAnOrientation) {
  struct Case {
    const char* hint;
    int width;
    KIV_WindowFlags flags;
    const char* request;  // A value of ActivityInfo.
  };
  // The height is always 100, so width 200 asks for landscape and 50 for portrait, while a
  // resizable window leaves both open. A hint goes before the shape: the fourth row is wide yet
  // gets portrait. Where the hint allows both, as in the last row, the shape decides. The line
  // break keeps a request from matching the start of a longer number.
  static constexpr Case kCases[] = {
      {"", 200, 0, "orientation 11\n"},
      {"", 50, 0, "orientation 12\n"},
      {"", 50, KIV_WINDOW_RESIZABLE, "orientation 13\n"},
      {"PortraitUpsideDown", 200, KIV_WINDOW_RESIZABLE, "orientation 9\n"},
      {"Portrait LandscapeLeft", 200, 0, "orientation 0\n"},
  };
  const ScopedEnv without_gl("KIV_VIDEO_EXTERNAL_CONTEXT", "1");
  runApplication([] {
    const Started video(KIV_INIT_VIDEO);
    for (const Case& c : kCases) {
      const ScopedHint hint("KIV_IOS_ORIENTATIONS", c.hint);
      // Destroyed at once, since the next round's window would be refused beside it.
      KIV_DestroyWindow(KIV_CreateWindow("title", 0, 0, c.width, 100, c.flags));
      EXPECT_THAT(takeJournal(), HasSubstr(c.request)) << c.hint;
    }
  });
}

TEST_F(Window, SharesTheClipboard) {
  runWithWindow(0, [](KIV_Window*) {
    EXPECT_FALSE(KIV_HasClipboardText());
    // An empty clipboard gives an empty string, not null, and the caller owns it either way.
    EXPECT_STREQ(String::adopt(KIV_GetClipboardText()).get(), "");
    EXPECT_EQ(KIV_SetClipboardText("\U0001F4CB copied"), 0);
    awaitEvent(KIV_CLIPBOARDUPDATE);
    EXPECT_TRUE(KIV_HasClipboardText());
    EXPECT_EQ(java<std::string>("KIVActivity.clipboardGetText"), "\U0001F4CB copied");
    EXPECT_EQ(String::adopt(KIV_GetClipboardText()).view(), "\U0001F4CB copied");
  });
}

TEST_F(Window, CopesWithSurfaceNoticesOutOfOrder) {
  runWithWindow(KIV_WINDOW_OPENGL, [](KIV_Window* window) {
    java("KIVActivity.onNativeSurfaceCreated");
    // Cleared so that the message below can only come from the destruction notice.
    KIV_ClearError();
    java("KIVActivity.onNativeSurfaceDestroyed");  // Nobody pumps, so the context is never released.
    EXPECT_STREQ(KIV_GetError(), "Try to release egl_surface with context probably still active");
    // A change without a creation before it must not bring the native objects back.
    java("KIVActivity.onNativeSurfaceChanged");
    EXPECT_THAT(platformObjectsOf(window), FieldsAre(nullptr, nullptr));

    java("KIVActivity.onNativeSurfaceCreated");
    java("KIVActivity.onNativeSurfaceChanged");
    EXPECT_THAT(platformObjectsOf(window), FieldsAre(testing::NotNull(), testing::NotNull()));
  });
  // The surplus creation notice above must not leave a native window held once the application has
  // ended.
  EXPECT_EQ(host::liveWindowCount(), 0);
}

TEST_F(Window, ReportsEveryFailedAllocation) {
  const ScopedEnv without_gl("KIV_VIDEO_EXTERNAL_CONTEXT", "1");
  runApplication([] {
    forEachFailingAllocation([](const FailingAllocation& failing) {
      // A failed start skips the window. Either failure is excused only if an allocation really
      // failed in this round; the calls that follow run regardless, so they must cope without
      // video or a window.
      const bool made = KIV_Init(KIV_INIT_VIDEO) == 0 && KIV_CreateWindow("title", 0, 0, 1, 1, 0);
      EXPECT_TRUE(made || failing.happened());
      KIV_ShowCursor(0);
      KIV_SetClipboardText("text");
      KIV_free(KIV_GetClipboardText());
      java("Task.settle");
      // Ends each round completely, so that the next starts from nothing.
      KIV_Quit();
    });
  });
  EXPECT_EQ(host::liveWindowCount(), 0);
}

TEST_F(Window, RefusesAVulkanWithoutAndroidSurfaces) {
  runApplication([] {
    const Started video(KIV_INIT_VIDEO);
    EXPECT_EQ(KIV_Vulkan_LoadLibrary(nullptr), -1);
    EXPECT_THAT(KIV_GetError(), testing::StartsWith("Installed Vulkan doesn't implement the VK_KHR_"));
  });
}

TEST_F(Window, MakesVulkanSurfaces) {
  const ScopedEnv loader("KIV_VULKAN_LIBRARY", KIV_FAKE_VULKAN);
  runWithWindow(KIV_WINDOW_VULKAN, [](KIV_Window* window) {
    const char* names[2] = {};
    // Goes in as the room in the array and must be enough for both names.
    unsigned count = 2;
    EXPECT_TRUE(KIV_Vulkan_GetInstanceExtensions(window, &count, names));
    EXPECT_THAT(names, ElementsAre(testing::StrEq("VK_KHR_surface"), testing::StrEq("VK_KHR_android_surface")));

    KIV_VulkanSurface surface = 0;
    // The instance is only a number that selects the fake library's answer: 1 lacks the extension,
    // 2 fails in the creation and 3 succeeds.
    const auto create = [&](uintptr_t instance) {
      return KIV_Vulkan_CreateSurface(window, reinterpret_cast<KIV_VulkanInstance>(instance), &surface);
    };
    EXPECT_FAILS(create(1), KIV_FALSE, "VK_KHR_android_surface extension is not enabled in the Vulkan instance.");
    EXPECT_FAILS(create(2), KIV_FALSE, "vkCreateAndroidSurfaceKHR failed: VK_ERROR_NATIVE_WINDOW_IN_USE_KHR");
    EXPECT_TRUE(create(3));
    // The fake library returns the native window's address as the surface, which proves that the
    // right window was handed over.
    EXPECT_EQ(surface, reinterpret_cast<uintptr_t>(platformObjectsOf(window).window));

    java("KIVActivity.onNativeSurfaceDestroyed");
    // Instance 3 worked a moment ago, so the refusal is due to the lost surface alone.
    EXPECT_FAILS(create(3), KIV_FALSE, "Missing native window");
  });
}

}  // namespace
}  // namespace kiv::test
