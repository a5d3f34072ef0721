/*
 * Exercises the Android entry points in a process that has no Java VM. The first test makes call
 * after call and compares each result with the failure value of that call and with the error text
 * it leaves. The others check where files are looked for, that thread keys of other code stay
 * untouched, and how the SDK level is cached.
 */
#include <pthread.h>

#include "android/lifecycle.h"
#include "android/message_box.h"
#include "support/test.h"
#include "video/android/driver.h"
#include "video/android_calls.h"

namespace kiv::test {
namespace {

TEST(WithoutVm, CallsIntoJavaGiveTheirFailureValueAndNoText) {
  EXPECT_FAILS(KIV_AndroidGetJNIEnv(), nullptr, "");
  EXPECT_FAILS(KIV_AndroidGetActivity(), nullptr, "");
  EXPECT_FAILS(KIV_IsTablet() || KIV_IsAndroidTV() || KIV_IsChromebook() || KIV_IsDeXMode(), false, "");
  EXPECT_FAILS(KIV_AndroidRequestPermission("android.permission.CAMERA"), KIV_FALSE, "");
  EXPECT_FAILS(KIV_AndroidShowToast("text", 0, -1, 0, 0), -1, "");
  EXPECT_FAILS(KIV_AndroidSendMessage(KIV_ANDROID_COMMAND_USER, 0), -1, "");
  EXPECT_FAILS(KIV_AndroidGetExternalStorageState(), 0, "");
  EXPECT_FAILS(KIV_OpenURL("https://example.org"), -1, "");
  EXPECT_FAILS(KIV_GetPowerInfo(nullptr, nullptr), KIV_POWERSTATE_UNKNOWN, "");
  EXPECT_FAILS(KIV_GetPreferredLocales(), nullptr, "");
  EXPECT_FAILS(Android_CreateDevice(), nullptr, "");
  EXPECT_TRUE(Android_JNI_ShouldMinimizeOnFocusLoss());

  const KIV_MessageBoxData box = {};
  // The 7 is a marker: a message box that could not be shown must leave the caller's button as it
  // was.
  int button = 7;
  EXPECT_FAILS(Android_JNI_ShowMessageBox(&box, &button), -1, "");
  EXPECT_EQ(button, 7);

  { const android::RunningActivityLock lock; }
  EXPECT_STREQ(KIV_GetError(), "");
}

TEST(WithoutVm, FilesAreInTheWorkingDirectory) {
  const LeakCheck leaks;
  EXPECT_STREQ(KIV_AndroidGetInternalStoragePath(), ".");
  EXPECT_EQ(KIV_AndroidGetExternalStoragePath(), nullptr);
  EXPECT_FAILS(KIV_RWFromFile("no such file", "r"), nullptr, "Couldn't create asset manager");
  EXPECT_FAILS(KIV_GetBasePath(), nullptr, kUnsupported);
}

TEST(WithoutVm, LeavesOtherThreadKeysAlone) {
  int value = 0;
  pthread_key_t first;
  ASSERT_EQ(pthread_key_create(&first, nullptr), 0);
  pthread_setspecific(first, &value);
  // Keys are small numbers that the process hands out, so a lookup through a key that was not
  // created yet could hit this one and overwrite its value.
  EXPECT_EQ(KIV_AndroidGetJNIEnv(), nullptr);
  EXPECT_EQ(pthread_getspecific(first), &value);
}

TEST(SdkLevel, IsReadUntilThereIsOneAndThenKept) {
  // The 0 of the first pass is not kept, so the second pass still reads 27. The third sets 30 and
  // gets 27 again.
  for (const auto& [property, level] : {std::pair{"", 0}, {"27", 27}, {"30", 27}}) {
    const ScopedEnv sdk("KIV_HOST_SDK", property);
    EXPECT_EQ(KIV_GetAndroidSDKVersion(), level);
  }
}

}  // namespace
}  // namespace kiv::test
