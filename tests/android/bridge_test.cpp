// Loading, set-up, the entry function, threads, and glue that misbehaves.
#include <atomic>
#include <thread>

#include "android/harness/activity.h"
#include "android/jni/strings.h"
#include "android/lifecycle.h"
#include "android/natives.h"
#include "base/support/string.h"
#include "video/android/driver.h"

// Every test program makes the library ready at its start, so the bridge's own call shows only to the linker.
static std::atomic<int> ready_calls = 0;
extern "C" void __real_KIV_SetMainReady();
extern "C" void __wrap_KIV_SetMainReady() {
  ++ready_calls;
  __real_KIV_SetMainReady();
}

namespace kiv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

class Bridge : public InActivity {};

void setUpActivityAs(const char* name) { KIV_NATIVE(KIVActivity, nativeSetupJNI)(javaEnv(), findJavaClass(name)); }

// On a thread of its own, as the glue does it.
int runMain(const char* library, const char* function) {
  int result = 0;
  std::jthread([&] { result = java<int>("KIVActivity.nativeRunMain", library, function, jobject()); }).join();
  return result;
}

TEST_F(Bridge, TheHarnessSeesUncheckedCallsAndLeakedReferences) {
  JNIEnv* env = javaEnv();
  jclass threads = findJavaClass("java/lang/Thread");
  const int references = countJniReferences();
  env->CallStaticIntMethod(threads, env->GetStaticMethodID(threads, "activeCount", "()I"));
  env->NewGlobalRef(threads);
  env->NewLocalRef(threads);
  EXPECT_THAT(takeJvmOutput(), HasSubstr("without checking exceptions"));
  EXPECT_EQ(countJniReferences(), references + 2);
}

TEST_F(Bridge, RunsTheApplicationFromStartToQuit) {
  java("TestActivity.setArguments", "caf\u00E9 \U0001F600", static_cast<const char*>(nullptr));
  std::atomic<bool> started = false;
  std::vector<KIV_EventType> types;
  launchApplication([&](int argc, char** argv) {
    EXPECT_THAT(std::vector<std::string>(argv, argv + argc), ElementsAre("app_process", "caf\u00E9 \U0001F600", ""));
    EXPECT_EQ(argv[argc], nullptr);
    const Started events(KIV_INIT_EVENTS);
    KIV_Event stale = {KIV_USEREVENT};
    KIV_PushEvent(&stale);
    started = true;
    EXPECT_TRUE(waitUntil([] { return KIV_HasEvent(KIV_APP_TERMINATING); }));
    for (KIV_Event event; KIV_PollEvent(&event);) types.push_back(event.type);
    return 0;
  });
  ASSERT_TRUE(waitUntil([&] { return started.load(); }));
  EXPECT_EQ(java<std::string>("KIVActivity.nativeGetVersion"), "2.1.0");
  java("Task.destroy");

  EXPECT_THAT(types, ElementsAre(KIV_QUIT, KIV_APP_TERMINATING));
  std::vector<std::string> log = takeAndroidLog();
  std::erase_if(log, [](const std::string& line) { return line.find("before JNI is ready") != line.npos; });
  EXPECT_THAT(
      log, ElementsAre("V/KIV: nativeSetupJNI()", "V/KIV: AUDIO nativeSetupJNI()", "V/KIV: CONTROLLER nativeSetupJNI()",
                       "V/KIV: nativeRunMain()", "V/KIV: nativePause()", "V/KIV: KIVActivity thread ends"));
}

TEST_F(Bridge, IsReadyOnceAllThreeClassesAreSetUpInAnyOrder) {
  JNIEnv* env = javaEnv();
  ready_calls = 0;
  KIV_NATIVE(KIVControllerManager, nativeSetupJNI)(env, findJavaClass("KIVControllerManager"));
  setUpActivityAs("KIVActivity");
  EXPECT_EQ(ready_calls, 0);
  KIV_NATIVE(KIVAudioManager, nativeSetupJNI)(env, findJavaClass("KIVAudioManager"));
  EXPECT_EQ(ready_calls, 1);
}

TEST_F(Bridge, AsksAgainWhenTheApplicationCouldNotYetHearTheRequestToQuit) {
  launchApplication([](int, char**) {
    EXPECT_TRUE(waitUntil([] { return KIV_SemValue(Android_ResumeSem) > 0; }));
    const Started events(KIV_INIT_EVENTS);
    awaitEvent(KIV_QUIT);
    return 0;
  });
  java("Task.destroy");
}

TEST_F(Bridge, ReportsAMissingLibraryOrEntryFunction) {
  launchApplication([](int argc, char**) { return 40 + argc; });
  awaitActivityEnd();
  takeAndroidLog();

  EXPECT_EQ(runMain("/not/unpacked/libtest_application.so", "main"), 41);
  EXPECT_EQ(runMain("/nowhere/libnothing.so", "main"), -1);
  EXPECT_EQ(runMain("libtest_application.so", "start"), -1);
  EXPECT_EQ(runMain(nullptr, nullptr), -1);
  EXPECT_THAT(takeAndroidLog(),
              IsSupersetOf({"E/KIV: nativeRunMain(): Couldn't load library /nowhere/libnothing.so",
                            "E/KIV: nativeRunMain(): Couldn't find function start in library libtest_application.so"}));
}

TEST_F(Bridge, FinishesAnActivityWhoseLibrariesAreMissing) {
  java("TestActivity.setApplicationLibrary", "nothing");
  launchApplication(nullptr);
  awaitActivityEnd();
  EXPECT_THAT(takeAndroidLog(), Contains(HasSubstr("Couldn't load the native libraries")));
}

TEST_F(Bridge, AttachesThreadsAndDetachesThemWhenTheyEnd) {
  runApplication([] {
    const int before = java<int>("java/lang/Thread.activeCount");
    const auto body = [](void*) { return java<int>("java/lang/Thread.activeCount"); };
    int during = 0;
    KIV_WaitThread(KIV_CreateThread(body, "attached", nullptr), &during);
    EXPECT_EQ(during, before + 1);
    std::jthread([] { EXPECT_FALSE(KIV_IsAndroidTV()); }).join();
    EXPECT_EQ(java<int>("java/lang/Thread.activeCount"), before);
  });
}

TEST_F(Bridge, ASecondSetUpForgetsNoticesAndLeaksNothing) {
  runApplication([] {
    java("KIVActivity.nativePause");
    java("KIVActivity.nativeResume");
    jclass broken = findJavaClass("TestBrokenGlue");
    jclass real = findJavaClass("KIVActivity");
    const int references = countJniReferences();
    const LeakCheck leaks;
    for (jclass type : {broken, real, real}) KIV_NATIVE(KIVActivity, nativeSetupJNI)(javaEnv(), type);
    EXPECT_EQ(KIV_SemValue(Android_PauseSem) + KIV_SemValue(Android_ResumeSem), 0u);
    EXPECT_TRUE(jniReferencesComeDownTo(references));
    takeAndroidLog();
  });
}

TEST_F(Bridge, TheLockWaitsUntilEveryPauseHasItsResume) {
  runApplication([] {
    java("KIVActivity.nativePause");
    java("KIVActivity.nativePause");
    java("KIVActivity.nativeResume");
    const std::jthread waiter([] {
      const android::RunningActivityLock lock;
      EXPECT_EQ(KIV_SemValue(Android_ResumeSem), 2u);
    });
    KIV_Delay(100);  // Only gives a faulty lock its chance.
    java("KIVActivity.nativeResume");
  });
}

TEST_F(Bridge, LogsClassesWhoseNativesCannotBeRegistered) {
  // Every class turns out to be one without natives.
  JNINativeInterface_ functions = *javaEnv()->functions;
  static const auto find_class = functions.FindClass;
  functions.FindClass = [](JNIEnv* env, const char*) { return find_class(env, "java/lang/Object"); };
  const JNINativeInterface_* original = std::exchange(javaEnv()->functions, &functions);
  JavaVM* vm = nullptr;
  javaEnv()->GetJavaVM(&vm);
  EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
  javaEnv()->functions = original;

  EXPECT_FALSE(javaEnv()->ExceptionCheck());
  const std::vector<std::string> log = takeAndroidLog();
  EXPECT_THAT(log, Contains(HasSubstr("Failed to register methods of")).Times(4));
  EXPECT_THAT(log, Contains("E/KIV: Failed to register methods of " KIV_GLUE_PATH "KIVInputConnection"));
}

TEST_F(Bridge, ConvertsBetweenUtf16AndStandardUtf8) {
  const auto units_of = [](const char* utf8) {
    jstring string = jni::toJava(javaEnv(), utf8);
    std::u16string units(javaEnv()->GetStringLength(string), u'\0');
    javaEnv()->GetStringRegion(string, 0, units.size(), reinterpret_cast<jchar*>(units.data()));
    return units;
  };
  const auto bytes_of = [](std::u16string_view units) {
    jstring string = javaEnv()->NewString(reinterpret_cast<const jchar*>(units.data()), units.size());
    return std::string(jni::toUtf8(javaEnv(), string).view());
  };
  EXPECT_EQ(units_of(""), u"");
  EXPECT_EQ(units_of("a\u00E9\u20AC\U0001F600"), u"a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(units_of("\xC0\x80|\xED\xA0\xBD|\xFF|\xF0z"), u"\uFFFD|\uFFFD|\uFFFD|\uFFFDz");
  EXPECT_EQ(bytes_of(u""), "");
  EXPECT_EQ(bytes_of(u"a\u00E9\u20AC\U0001F600"), "a\u00E9\u20AC\U0001F600");
  EXPECT_EQ(bytes_of(u"\xD83Dx\xDE00y\xD83D"), "\uFFFDx\uFFFDy\uFFFD");
  EXPECT_EQ(jni::toJava(javaEnv(), nullptr), nullptr);
  EXPECT_FALSE(jni::toUtf8(javaEnv(), nullptr));
}

TEST_F(Bridge, SurvivesGlueThatLacksMethodsThrowsAndReturnsNull) {
  runApplication([] {
    setUpActivityAs("TestBrokenGlue");
    EXPECT_THAT(takeAndroidLog(),
                Contains("W/KIV: Missing some Java callbacks, do you have the latest version of KIVActivity.java?"));

    EXPECT_FAILS(KIV_AndroidShowToast("missing", 0, -1, 0, 0), -1, "");
    EXPECT_FAILS(KIV_IsAndroidTV(), KIV_FALSE, "");
    EXPECT_FAILS(KIV_OpenURL("this"), -1, "java.lang.SecurityException: not this");
    EXPECT_FAILS(KIV_IsTablet(), KIV_FALSE, "java.lang.IllegalStateException");
    EXPECT_FAILS(KIV_AndroidRequestPermission("p"), KIV_FALSE, "java.lang.IllegalArgumentException: p");

    constexpr const char* kNoContext = "Couldn't get Android context!";
    EXPECT_FAILS(KIV_AndroidGetInternalStoragePath(), nullptr, kNoContext);
    EXPECT_FAILS(KIV_AndroidGetExternalStoragePath(), nullptr, kNoContext);
    EXPECT_FAILS(KIV_GetPrefPath("", ""), nullptr, kNoContext);
    EXPECT_FAILS(KIV_GetPowerInfo(nullptr, nullptr), KIV_POWERSTATE_UNKNOWN, kNoContext);
    EXPECT_FAILS(KIV_ShowSimpleMessageBox(0, "", "", nullptr), -1, kNoContext);
    EXPECT_FAILS(KIV_RWFromFile("/no/file", "r"), nullptr, "Couldn't create asset manager");

    java("TestBrokenGlue.provideBrokenContext");
    EXPECT_FAILS(KIV_AndroidGetInternalStoragePath(), nullptr, "java.io.IOException: no such disk \U0001F4BE");
    EXPECT_FAILS(KIV_AndroidGetExternalStoragePath(), nullptr, "Couldn't get external directory");
    EXPECT_FAILS(KIV_GetPreferredLocales(), nullptr, "Couldn't create asset manager");
    const KIV_MessageBoxData box = {};
    int button = 7;
    EXPECT_FAILS(KIV_ShowMessageBox(&box, &button), -1, "No message system available");
    EXPECT_EQ(button, 7);

    const Started video(KIV_INIT_VIDEO);
    EXPECT_FAILS(KIV_GetDisplayDPI(0, nullptr, nullptr, nullptr), -1, kUnsupported);
    EXPECT_FAILS(KIV_CreateWindow("", 0, 0, 1, 1, 0), nullptr, "Could not fetch native window");
    EXPECT_EQ(String::adopt(KIV_GetClipboardText()).get(), std::string());
  });
}

TEST_F(Bridge, SharesHintsAndTheManifestsVariables) {
  java("Device.addMetaData", "KIV_ENV.KIV_GREETING", "hello \U0001F600");
  java("Device.addMetaData", "KIV_OTHER", "not a variable");
  runApplication([] {
    EXPECT_STREQ(KIV_GetHint("KIV_GREETING"), "hello \U0001F600");
    EXPECT_EQ(KIV_getenv("KIV_OTHER"), nullptr);
    EXPECT_EQ(java<std::string>("KIVActivity.nativeGetHint", "KIV_GREETING"), "hello \U0001F600");
    JNIEnv* env = javaEnv();
    EXPECT_EQ(KIV_NATIVE(KIVActivity, nativeGetHint)(env, nullptr, env->NewStringUTF("KIV_UNSET")), nullptr);

    const ScopedHint off("KIV_SWITCH", "0");
    EXPECT_FALSE(java<bool>("KIVActivity.nativeGetHintBoolean", "KIV_SWITCH", true));
    EXPECT_TRUE(java<bool>("KIVActivity.nativeGetHintBoolean", static_cast<const char*>(nullptr), true));
  });
}

}  // namespace
}  // namespace kiv::test
