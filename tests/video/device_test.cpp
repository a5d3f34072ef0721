/*
 * Checks how a video driver is chosen, started and shut down, and what calls do when no video is
 * running. A name comes from the argument or else from KIV_VIDEODRIVER, and reaches the start
 * either through KIV_VideoInit or, with a hand-made driver table, through video::start. Starting
 * also takes a reference on the event subsystem, so the tests follow that reference through
 * failures and repeated shutdowns.
 */
#include "fixture.h"
#include "video/dummy/dummy_video.h"

namespace kiv::test {
namespace {

TEST(Drivers, AreListedInOrder) {
  ASSERT_EQ(KIV_GetNumVideoDrivers(), 3);
  EXPECT_EQ((Lines{KIV_GetVideoDriver(0), KIV_GetVideoDriver(1), KIV_GetVideoDriver(2)}),
            (Lines{"Android", "offscreen", "dummy"}));
  EXPECT_EQ(KIV_GetVideoDriver(-1), nullptr);
  EXPECT_EQ(KIV_GetVideoDriver(3), nullptr);
}

// A given argument wins over the hint, even an empty one: "" beside the hint dummy yields
// offscreen. List entries match as whole names regardless of case, and empty entries are skipped.
// The dummy driver also needs the hint itself to read dummy in lower case, so DUMMY works as an
// argument beside that hint, while Dummy as the hint does not.
TEST(Drivers, AreChosenByArgumentHintOrOrder) {
  const struct {
    const char* argument;
    const char* hint;
    const char* outcome;
  } cases[] = {
      {nullptr, nullptr, "offscreen"},
      {"", "dummy", "offscreen"},
      {nullptr, "OFFSCREEN", "offscreen"},
      {nullptr, "off,,android,offscreen,", "offscreen"},
      {"offscreen", "dummy", "offscreen"},
      {nullptr, "dummy", "dummy"},
      {"DUMMY", "dummy", "dummy"},
      {nullptr, "Dummy", "Dummy not available"},
      {"dummy", nullptr, "dummy not available"},
      {nullptr, "android,offscreens", "android,offscreens not available"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.outcome);
    const ScopedEnv hint("KIV_VIDEODRIVER", row.hint);
    const LeakCheck leaks;
    const bool started = KIV_VideoInit(row.argument) == 0;
    EXPECT_STREQ(started ? KIV_GetCurrentVideoDriver() : KIV_GetError(), row.outcome);
    EXPECT_EQ(KIV_WasInit(KIV_INIT_EVENTS) != 0, started);
    KIV_VideoQuit();
    // A second shutdown must change nothing, least of all release the event subsystem again.
    KIV_VideoQuit();
    EXPECT_FALSE(KIV_WasInit(KIV_INIT_EVENTS));
    KIV_Quit();
  }
}

int initFails(KIV_VideoDevice*) { return KIV_SetError("No screen"); }
int initAddsNothing(KIV_VideoDevice*) { return 0; }

// The hook is a template argument because the driver table takes plain function pointers, which
// carry no state. The clean-up sets an error on purpose: callers must still see the one that made
// the start fail.
template <int (*kInit)(KIV_VideoDevice*)>
KIV_VideoDevice* createWithInit() {
  KIV_VideoDevice* device = DUMMY_CreateDevice();
  device->VideoInit = kInit;
  device->VideoQuit = [](KIV_VideoDevice*) { KIV_SetError("Noise from the clean-up"); };
  return device;
}

TEST(VideoStart, FailureReleasesEventsExactlyOnce) {
  // createWithInit writes to the dummy device at once, so the hint has to let that driver be
  // created.
  const ScopedEnv hint("KIV_VIDEODRIVER", "dummy");
  const KIV_VideoBootstrap drivers[] = {{"broken", "", createWithInit<initFails>, nullptr},
                                        {"blind", "", createWithInit<initAddsNothing>, nullptr}};
  const LeakCheck leaks;
  // Holds one event reference across the failures. A start that kept its own would leave events
  // running after the single KIV_QuitSubSystem below; one that released too much would end them
  // before it.
  const Started events(KIV_INIT_EVENTS);
  EXPECT_FAILS(video::start(drivers, "broken,blind"), -1, "No screen");
  EXPECT_FAILS(video::start(drivers, "blind"), -1, "The video driver did not add any displays");
  EXPECT_FAILS(video::start({}, ""), -1, " not available");
  const ScopedEnv no_hint("KIV_VIDEODRIVER", nullptr);
  EXPECT_FAILS(video::start({}, nullptr), -1, "No available video device");

  EXPECT_FAILS(KIV_GetCurrentVideoDriver(), nullptr, kNoVideo);
  EXPECT_TRUE(KIV_WasInit(KIV_INIT_EVENTS));
  KIV_QuitSubSystem(KIV_INIT_EVENTS);
  EXPECT_FALSE(KIV_WasInit(KIV_INIT_EVENTS));
}

TEST(VideoStart, SurvivesEveryFailingAllocation) {
  const ScopedEnv no_gl("KIV_VIDEO_EXTERNAL_CONTEXT", "1");
  const ScopedEnv no_texture("KIV_FRAMEBUFFER_ACCELERATION", "0");
  for (const char* driver : {"dummy", "offscreen"}) {
    const ScopedEnv hint("KIV_VIDEODRIVER", driver);
    const int refusals = forEachFailingAllocation([](const FailingAllocation& refusal) {
      KIV_Window* window = KIV_CreateWindow("title", 0, 0, 8, 8, 0);
      const bool drawn = window && KIV_GetWindowSurface(window) && KIV_UpdateWindowSurface(window) == 0;
      // Drawing may succeed despite a refused allocation, but it may not fail without one. The
      // body does not initialise video, so KIV_CreateWindow has to start it afresh in each round.
      EXPECT_TRUE(drawn || refusal.happened());
      KIV_Quit();
    });
    EXPECT_GT(refusals, 8);
  }
}

TEST(VideoStart, TurnsTextEventsOnAndHonoursTheScreenSaverHint) {
  const ScopedEnv allow("KIV_VIDEO_ALLOW_SCREENSAVER", "1");
  const Started video(KIV_INIT_VIDEO);
  EXPECT_TRUE(KIV_IsScreenSaverEnabled());
  EXPECT_TRUE(KIV_IsTextInputActive());
  EXPECT_EQ(KIV_GetHint("KIV_ENABLE_SCREEN_KEYBOARD"), nullptr);
  EXPECT_NE(KIV_GetDefaultCursor(), nullptr);
}

TEST(WithoutVideo, CallsFailOrDoNothing) {
  int value = 1;
  EXPECT_FAILS(KIV_GetNumVideoDisplays(), 0, kNoVideo);
  EXPECT_FAILS(KIV_GetDisplayOrientation(0), 0, kNoVideo);
  EXPECT_FAILS(KIV_GetWindowID(nullptr), 0u, kNoVideo);
  EXPECT_FAILS(KIV_CreateWindowFrom(&value), nullptr, kNoVideo);
  EXPECT_FAILS(KIV_GL_LoadLibrary(nullptr), -1, kNoVideo);
  EXPECT_FAILS(KIV_GL_MakeCurrent(nullptr, nullptr), -1, kNoVideo);
  EXPECT_FAILS(KIV_GL_GetAttribute(KIV_GLATTRIBUTE_STEREO, &value), -1, kNoVideo);
  EXPECT_FAILS(KIV_GL_GetSwapInterval(), 0, kNoVideo);
  EXPECT_FAILS(KIV_Vulkan_GetInstanceExtensions(nullptr, nullptr, nullptr), KIV_FALSE, kNoVideo);
  const KIV_Point point = {};
  EXPECT_FAILS(KIV_GetPointDisplayIndex(&point), -1, "Couldn't find any displays");
  EXPECT_FAILS(KIV_GetWindowFromID(1), nullptr, "");
  EXPECT_FAILS(KIV_GetGrabbedWindow(), nullptr, "");
  EXPECT_FAILS(KIV_HasScreenKeyboardSupport(), KIV_FALSE, "");
  EXPECT_REFUSES((KIV_StopTextInput(), KIV_GL_ResetAttributes(), KIV_GL_DeleteContext(&value)), "");
  KIV_DisableScreenSaver();
  EXPECT_TRUE(KIV_IsScreenSaverEnabled());
}

using VideoStop = VideoTest;

TEST_F(VideoStop, ReleasesTheScreenSaverThenWindowsThenTheDriver) {
  FAKE(SuspendScreenSaver);
  FAKE(DestroyWindow);
  FAKE(VideoQuit);
  EXPECT_FALSE(KIV_IsScreenSaverEnabled());
  // The saver is already suspended, so the driver must not be called again.
  KIV_DisableScreenSaver();
  EXPECT_EQ(takeCalls(), Lines{});

  makeWindow();
  makeWindow();
  KIV_VideoDisplay& display = device().displays[0];
  display.driver_data = KIV_malloc(1);
  // Two modes share this block, so shutdown must free it just once.
  display.desktop_mode.driver_data = display.current_mode.driver_data = KIV_malloc(1);
  display.modes[0].driver_data = KIV_malloc(1);
  KIV_VideoQuit();
  // Windows go newest first, and the driver goes last because the earlier steps still call its
  // hooks.
  EXPECT_EQ(takeCalls(), (Lines{"SuspendScreenSaver", "DestroyWindow #2", "DestroyWindow #1", "VideoQuit"}));
}

}  // namespace
}  // namespace kiv::test
