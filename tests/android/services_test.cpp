// What the application can ask of the activity without a window.
#include <filesystem>
#include <thread>

#include "android/accelerometer.h"
#include "android/harness/activity.h"
#include "base/stream/stream_ptr.h"
#include "base/support/string.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::FloatEq;
using testing::HasSubstr;

// Checks what the application's calls get back from Java, and which notices from Java become
// events. `Device` sets up what a call will find, `User` and `Task` act from outside, and
// takeJournal() tells which requests have arrived. Permission requests and message boxes hold
// their caller until they are answered, so asking and answering take place on different threads.
// awaitPermissionRequest() and awaitDialog() keep an answer from coming before its question.
class Services : public InActivity {};

std::string awaitPermissionRequest() {
  std::string permission;
  // The last text polled stays in `permission`. Java's null arrives as an empty text, which here
  // means that nothing has been asked yet.
  EXPECT_TRUE(waitUntil([&] { return !(permission = java<std::string>("Task.askedPermission")).empty(); }));
  return permission;
}

void awaitDialog() {
  EXPECT_TRUE(waitUntil([] { return java<bool>("User.seesDialog"); }));
}

TEST_F(Services, ReadsAssets) {
  std::filesystem::create_directories(storage_.path("assets/level"));
  storage_.write("assets/level/one", "0123456789");
  // It exists, so the two paths to it at the end of this test are refused for their form and not
  // for want of a file.
  storage_.write("assets/secret", "");
  runApplication([] {
    // Even with "w" this is the asset, which can be read and refuses to be written.
    const StreamPtr asset(KIV_RWFromFile("level/one", "w"));
    ASSERT_TRUE(asset) << KIV_GetError();
    EXPECT_EQ(asset->kind, KIV_RWOPS_ASSET);
    EXPECT_EQ(KIV_RWsize(asset.get()), 10);
    KIV_free(KIV_GetPreferredLocales());  // Replaces the asset manager.

    // Room for the 12 bytes asked for below and a terminating zero.
    char bytes[13] = {};
    EXPECT_EQ(KIV_RWread(asset.get(), bytes, 0, 3), 0u);
    // 12 bytes are asked for and 10 are there: two whole items count, yet the two bytes after them
    // are copied as well.
    EXPECT_EQ(KIV_RWread(asset.get(), bytes, 4, 3), 2u);
    EXPECT_STREQ(bytes, "0123456789");
    EXPECT_EQ(KIV_RWread(asset.get(), bytes, 1, 1), 0u);
    EXPECT_EQ(KIV_RWseek(asset.get(), 1, KIV_RW_SEEK_END), -1);
    // The seek beyond the end has failed, and this one goes to 10 - 4 = 6.
    EXPECT_EQ(KIV_RWseek(asset.get(), -4, KIV_RW_SEEK_END), 6);
    // Twice this count is SIZE_MAX + 1, which wraps around to 0. The 4 bytes that are left must
    // still arrive, as two items.
    EXPECT_EQ(KIV_RWread(asset.get(), bytes, 2, SIZE_MAX / 2 + 1), 2u);
    EXPECT_FAILS(KIV_RWwrite(asset.get(), bytes, 1, 1), 0u, "Cannot write to Android package filesystem");

    for (const std::string path : {"level/two", "level/../secret", "/secret"}) {
      EXPECT_FAILS(KIV_RWFromFile(path.c_str(), "r"), nullptr, "Couldn't open asset '" + path + "'");
    }
  });
}

TEST_F(Services, FindsStorage) {
  runApplication([&] {
    // Links in the storage's path are resolved first, as the path is expected back in that form.
    const std::string files = std::filesystem::canonical(storage_.path("")) / "files";
    EXPECT_EQ(KIV_AndroidGetInternalStoragePath(), files);
    EXPECT_EQ(String::adopt(KIV_GetPrefPath("any", nullptr)).view(), files + "/");
    // The stream is closed at once. A relative name that is opened for writing ends up in the
    // internal storage.
    StreamPtr(KIV_RWFromFile("saved", "w")).reset();
    EXPECT_TRUE(std::filesystem::exists(files + "/saved"));

    // Bit 1 stands for reading and bit 2 for writing. The last state, "removed", stays for the
    // failure that follows.
    for (const auto& [state, bits] : {std::pair{"mounted", 3}, {"mounted_ro", 1}, {"removed", 0}}) {
      java("Device.setExternalStorageState", state);
      EXPECT_EQ(KIV_AndroidGetExternalStorageState(), bits);
    }
    EXPECT_FAILS(KIV_AndroidGetExternalStoragePath(), nullptr, "Couldn't get external directory");
    java("Device.setExternalStorageState", "mounted");
    const char* external = KIV_AndroidGetExternalStoragePath();
    EXPECT_EQ(external, storage_.path("external"));
    java("Device.setExternalStorageState", "removed");
    // Compares pointers and not texts: the path, once found, is kept even when the storage is
    // gone.
    EXPECT_EQ(KIV_AndroidGetExternalStoragePath(), external);
  });
}

TEST_F(Services, ReportsTheBattery) {
  struct Case {
    int plugged, status;
    bool present;
    int level, scale;
    KIV_PowerState state;
    int percent;
  };
  // The percentage is cut and not rounded: 1 of 3 is 33. A scale of 0 must not be divided by and
  // gives 0, while a negative scale or a negative `plugged` makes the whole state unknown.
  static constexpr Case kCases[] = {
      {0, 3, true, 1, 3, KIV_POWERSTATE_ON_BATTERY, 33}, {2, 5, true, 50, 50, KIV_POWERSTATE_CHARGED, 100},
      {1, 2, true, 7, 0, KIV_POWERSTATE_CHARGING, 0},    {1, 1, false, 7, 10, KIV_POWERSTATE_NO_BATTERY, -1},
      {-1, 2, true, 7, 10, KIV_POWERSTATE_UNKNOWN, -1},  {1, 2, true, 7, -1, KIV_POWERSTATE_UNKNOWN, -1},
  };
  runApplication([] {
    EXPECT_EQ(KIV_GetPowerInfo(nullptr, nullptr), KIV_POWERSTATE_UNKNOWN);
    for (const Case& c : kCases) {
      java("Device.setBattery", c.plugged, c.status, c.present, c.level, c.scale);
      // Neither starts at -1, so an expected -1 must have been written by the call.
      int seconds = 0;
      int percent = 0;
      EXPECT_EQ(KIV_GetPowerInfo(&seconds, &percent), c.state);
      EXPECT_EQ(std::pair(seconds, percent), std::pair(-1, c.percent));
    }
  });
}

TEST_F(Services, FollowsTheLocale) {
  runApplication([] {
    const Started events(KIV_INIT_EVENTS);
    for (const auto& [language, country] : {std::pair{"pt", "BR"}, {"de", ""}}) {
      java("Device.setLocale", language, country);
      // Asked for only after the event, when the new locale is sure to have arrived.
      awaitEvent(KIV_LOCALECHANGED);
      const Buffer<KIV_Locale> locales(KIV_GetPreferredLocales());
      EXPECT_STREQ(locales->language, language);
      EXPECT_STREQ(locales->country, country);
    }
  });
}

TEST_F(Services, PassesRequestsToTheActivity) {
  runApplication([] {
    EXPECT_EQ(KIV_AndroidShowToast("hi \U0001F44B", 1, 17, 2, 3), 0);
    EXPECT_EQ(takeJournal(), "toast hi \U0001F44B 1 17 2 3");
    EXPECT_EQ(KIV_AndroidShowToast(nullptr, 0, -1, 0, 0), -1);
    EXPECT_EQ(KIV_OpenURL("https://example.org/\U0001F600"), 0);
    EXPECT_EQ(KIV_OpenURL("gopher://example.org"), -1);
    // The journal below has no line for 0x7FFF, so that one is refused before Java sees it. 0x8000
    // does arrive, as 32768, and its -1 is the activity's own answer.
    EXPECT_EQ(KIV_AndroidSendMessage(0x7FFF, 1), -1);
    EXPECT_EQ(KIV_AndroidSendMessage(0x8000, 2), -1);
    EXPECT_EQ(KIV_AndroidSendMessage(0x8001, 3), 0);
    EXPECT_EQ(takeJournal(), "view https://example.org/\U0001F600\nmessage 32768 2\nmessage 32769 3");

    const auto kinds = [] {
      return std::vector{KIV_IsAndroidTV(), KIV_IsTablet(), KIV_IsChromebook(), KIV_IsDeXMode()};
    };
    EXPECT_THAT(kinds(), ElementsAre(0, 0, 0, 0));
    // The first number is Android's UI mode type, 4 for television and 1 for normal. With 540 as
    // the second the device is no tablet, with 600 it is.
    java("Device.setKind", 4, 540);
    EXPECT_THAT(kinds(), ElementsAre(1, 0, 0, 0));
    java("Device.setKind", 1, 600);
    java("Device.addFeature", "org.chromium.arc");
    EXPECT_THAT(kinds(), ElementsAre(0, 1, 1, 0));

    ASSERT_EQ(KIV_AndroidGetJNIEnv(), javaEnv());
    auto* activity = static_cast<jobject>(KIV_AndroidGetActivity());
    EXPECT_TRUE(activity && javaEnv()->IsInstanceOf(activity, findJavaClass("TestActivity")));

    // Events are started only here, so the requests above have to work without them.
    const Started events(KIV_INIT_EVENTS);
    KIV_AndroidBackButton();
    awaitEvent(KIV_QUIT);
  });
}

TEST_F(Services, TurnsNoticesIntoEvents) {
  runApplication([] {
    const Started events(KIV_INIT_EVENTS);
    java("Task.runLowOnMemory");
    awaitEvent(KIV_APP_LOWMEMORY);
    java("Task.trimMemory", 20);  // Only says that the activity is hidden.
    EXPECT_FALSE(KIV_HasEvent(KIV_APP_LOWMEMORY));
    java("Task.trimMemory", 40);
    awaitEvent(KIV_APP_LOWMEMORY);
    java("Task.open", "file:///saves/\U0001F4BE");
    EXPECT_EQ(String::adopt(awaitEvent(KIV_DROPFILE).drop.file).view(), "/saves/\U0001F4BE");
    awaitEvent(KIV_DROPCOMPLETE);

    // The device is on its side, with its top to the left.
    float values[3];
    // That is 1 g along the device's x and 0.5 g along its y. On its side the two change places,
    // which gives 0.5 and 1.
    java("User.tilt", 9.80665f, 4.903325f, 0.0f);
    ASSERT_TRUE(Android_JNI_GetAccelerometerValues(values));
    EXPECT_THAT(values, ElementsAre(FloatEq(0.5f), FloatEq(1), FloatEq(0)));
    // A reading is handed out once; without a new one there is nothing to report.
    EXPECT_FALSE(Android_JNI_GetAccelerometerValues(values));
  });
}

TEST_F(Services, GivesEachPermissionRequestItsOwnAnswer) {
  runApplication([] {
    constexpr int kAskers = 6;
    std::vector<std::jthread> askers;
    for (int i = 0; i < kAskers; ++i) {
      askers.emplace_back([i] { EXPECT_EQ(KIV_AndroidRequestPermission(std::to_string(i).c_str()), i % 2) << i; });
    }
    // The requests come up in no fixed order, so the answer goes by the name shown: odd numbers
    // are granted. An answer given to the wrong asker would break the expectation in its thread.
    for (int i = 0; i < kAskers; ++i) java("Task.answerPermission", std::stoi(awaitPermissionRequest()) % 2 == 1);
    askers.clear();
    // Nobody is left to answer, so the earlier grant has to be enough.
    EXPECT_TRUE(KIV_AndroidRequestPermission("1"));
  });
}

TEST_F(Services, ShowsMessageBoxes) {
  static constexpr KIV_MessageBoxButtonData kButtons[] = {{KIV_MESSAGEBOXBUTTON_RETURN_DEFAULT, 10, "Yes"},
                                                          {0, 20, "\U0001F937"},
                                                          {KIV_MESSAGEBOXBUTTON_ESCAPE_DEFAULT, 30, "No"}};
  const auto show = [](const KIV_MessageBoxData& box, const std::function<void()>& answer) {
    // KIV_ShowMessageBox does not return before a button is chosen, so the user needs a thread of
    // its own. It is joined when `show` returns.
    const std::jthread user([&] {
      awaitDialog();
      answer();
    });
    int pressed = 0;
    EXPECT_EQ(KIV_ShowMessageBox(&box, &pressed), 0) << KIV_GetError();
    return pressed;
  };
  runApplication([&] {
    KIV_MessageBoxData box = {0, nullptr, "Title", "Sure?", 3, kButtons, nullptr};
    EXPECT_EQ(show(box, [] { java("User.click", "\U0001F937"); }), 20);
    EXPECT_EQ(takeJournal(), "dialog Title [[Sure?, [Yes, \U0001F937, No]]]");
    // Back chooses the button marked for Escape, as Enter chooses the one marked for Return
    // further down.
    EXPECT_EQ(show(box, [] { java("User.press", 4); }), 30);

    const KIV_MessageBoxColorScheme colors = {{{0x12, 0x34, 0x56}}};
    // Turns the order on the screen around, while the ids stay with their buttons.
    box.flags = KIV_MESSAGEBOX_BUTTONS_REVERSED;
    box.color_scheme = &colors;
    EXPECT_EQ(show(box, [] { java("User.press", 66); }), 10);
    EXPECT_THAT(takeJournal(), HasSubstr("background ff123456\ndialog Title [[Sure?, [No, \U0001F937, Yes]]]"));

    box.button_count = 0;
    // Without buttons the dialog can only be dismissed. -1 differs from the 0 that `pressed`
    // starts with, so it was written.
    EXPECT_EQ(show(box, [] { java("User.press", 4); }), -1);
  });
}

TEST_F(Services, AnActivityThatEndsAnswersForTheUser) {
  launchApplication([](int, char**) {
    const std::jthread asker([] { EXPECT_FALSE(KIV_AndroidRequestPermission("first")); });
    EXPECT_EQ(KIV_ShowSimpleMessageBox(0, "", "first", nullptr), 0);
    // The activity has ended by now. Both late calls must return at once, since nobody would ever
    // answer them.
    EXPECT_FALSE(KIV_AndroidRequestPermission("too late"));
    return KIV_ShowSimpleMessageBox(0, "", "too late", nullptr);
  });
  // Both questions must be open before the activity is destroyed, so that its end has to release
  // two waiting threads.
  awaitPermissionRequest();
  awaitDialog();
  java("Task.destroy");
}

}  // namespace
}  // namespace kiv::test
