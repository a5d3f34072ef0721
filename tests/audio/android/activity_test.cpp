// The "android" driver and its glue, device lists and hot-plug, and all three drivers under the real pump.
#include <malloc.h>

#include <thread>

#include "android/glue.h"
#include "android/harness/activity.h"
#include "audio/android/java_stream.h"
#include "audio/android/rig.h"
#include "audio/core.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;

constexpr char kRecordPermission[] = "android.permission.RECORD_AUDIO";

// The permission is granted before the application starts, so recording works in tests that come
// through here. A test about a refusal has to call runApplication itself.
void runWithDriver(const char* name, const std::function<void()>& body) {
  java("Device.grant", kRecordPermission);
  runApplication([&] { withDriver(name, body); });
}

}  // namespace

// The tests declared on Contract reach their driver through this function. Here each one gets a
// fresh storage directory and a Java VM, and whatever the VM has printed by the end counts as a
// failure.
void Contract::run(const std::function<void()>& body) {
  const TemporaryDirectory storage;
  ASSERT_TRUE(startJvm(storage.path("")));
  runWithDriver(GetParam(), body);
  EXPECT_EQ(takeJvmOutput(), "");
}

INSTANTIATE_TEST_SUITE_P(Java, Contract, testing::Values("android"), nameOfDriver);

namespace {

std::vector<std::string> deviceNames(bool capture) {
  std::vector<std::string> names;
  for (int i = 0; i < KIV_GetNumAudioDevices(capture); ++i) names.push_back(KIV_GetAudioDeviceName(i, capture));
  return names;
}

class JavaAudio : public InActivity {};

TEST_F(JavaAudio, CarriesBytesBothWays) {
  runWithDriver("android", [] {
    const KIV_AudioSpec bytes{.frequency = 48000, .format = KIV_AUDIO_U8, .channels = 2, .samples = 256};
    startRamp(false, bytes);
    startRamp(true, bytes);
    EXPECT_TRUE(played.flows() && recorded.flows());
    EXPECT_EQ(played.breaks + recorded.breaks, 0);
    EXPECT_EQ(java<int>("TestAudioGlue.latestThreadPriority"), -16);
  });
}

TEST_F(JavaAudio, SettlesOnWhatTheSystemCanDo) {
  runWithDriver("android", [] {
    sound_card.highest_rate = 48000;
    const KIV_AudioSpec wanted{.frequency = 96000, .format = KIV_AUDIO_S32LSB, .channels = 6, .samples = 64};
    // The two directions settle differently: six channels are kept for playing but come down to
    // two for recording, while 96000 Hz becomes 48000 and S32 becomes F32 in both.
    for (const bool capture : {false, true}) {
      const KIV_AudioSpec obtained = obtainedFor(capture, wanted);
      EXPECT_EQ(obtained.format, KIV_AUDIO_F32LSB);
      EXPECT_EQ(obtained.frequency, 48000);
      EXPECT_EQ(obtained.channels, capture ? 2 : 6);
      EXPECT_EQ(host::latestStreamFormat().channels, obtained.channels);
    }
    // An unknown format is an error in this driver, not a reason to choose another one.
    EXPECT_FAILS(open(false, {.format = 0x1234}), 0, "android: Unsupported audio format");
    sound_card.unavailable = true;
    EXPECT_FAILS(open(false), 0, "Java-side initialization failed");
  });
}

// The level is set when the fixture is constructed, before the test body starts the driver. That
// matters because the first level found is kept for the rest of the process.
class OldJavaAudio : public InActivity {
  ScopedEnv sdk_{"KIV_HOST_SDK", "21"};
};

// At level 21 no devices are listed, and a recording asked for in F32 comes as S16. Eight channels
// must still play without a break.
TEST_F(OldJavaAudio, WorksWithoutTheNewerCalls) {
  runWithDriver("android", [] {
    EXPECT_EQ(KIV_GetNumAudioDevices(false), 0);
    const KIV_AudioSpec rich{.frequency = 48000, .format = KIV_AUDIO_F32LSB, .channels = 8, .samples = 256};
    EXPECT_EQ(obtainedFor(true, rich).format, KIV_AUDIO_S16LSB);
    startRamp(false, rich);
    startRamp(true, rich);
    EXPECT_TRUE(played.flows() && recorded.flows());
    EXPECT_EQ(played.breaks + recorded.breaks, 0);
  });
}

TEST_F(JavaAudio, RefusesASecondDeviceAndKeepsNoReference) {
  runWithDriver("android", [] {
    // The open comes before the count, so that references which stay for good are part of the
    // baseline.
    obtainedFor(false, kSpec);  // The VM keeps references to the classes that this loads.
    const int references = countJniReferences();
    for (const bool capture : {false, true}) {
      const KIV_AudioDeviceID id = startRamp(capture);
      EXPECT_FAILS(open(capture), 0, "Audio device already open");
      const Ramp& ramp = capture ? recorded : played;
      EXPECT_TRUE(ramp.flows());
      EXPECT_EQ(ramp.breaks, 0);
      KIV_CloseAudioDevice(id);
    }
    // References may go a little after the close, so this waits for the count to fall instead of
    // comparing it once.
    EXPECT_TRUE(jniReferencesComeDownTo(references));
  });
}

TEST_F(JavaAudio, ReportsADeadTrackOrRecorderLost) {
  runWithDriver("android", [] {
    for (const bool capture : {false, true}) {
      const KIV_AudioDeviceID id = startRamp(capture);
      ++sound_card.disconnections;
      EXPECT_TRUE(isReportedLost(id));
    }
  });
}

// Points the native side at a Java class whose answers the test chooses. It needs the JNI
// environment of the calling thread, so it is called inside runApplication, and before withDriver
// where the driver's own start should already see those answers.
void bindTestGlue() { android::audio_manager.bind(javaEnv(), findJavaClass("TestAudioGlue")); }

TEST_F(JavaAudio, ChecksWhatJavaAnswers) {
  runApplication([] {
    bindTestGlue();
    withDriver("android", [] {
      EXPECT_EQ(KIV_GetNumAudioDevices(true), 0);
      EXPECT_EQ(KIV_GetNumAudioDevices(false), 100);
      EXPECT_STREQ(KIV_GetAudioDeviceName(0, false), "0");

      // Each row is one answer to an open: the length of the result array, the encoding and the
      // frames. The length has to be exactly 4, encoding 5 is unknown, and the frame count must be
      // above zero and fit in sixteen bits, which 65536 just misses.
      const struct {
        int length, encoding, frames;
        const char* text;
      } refused[] = {{-1, 2, 64, "Java-side initialization failed"},
                     {3, 2, 64, "Unexpected results from Java, expected 4, got 3"},
                     {5, 2, 64, "Unexpected results from Java, expected 4, got 5"},
                     {4, 5, 64, "Unexpected audio format from Java: 5\n"},
                     {4, 2, 0, "Java-side initialization failed"},
                     {4, 2, 65536, "Java-side initialization failed"}};
      for (const auto& [length, encoding, frames, text] : refused) {
        java("TestAudioGlue.answerOpensWith", length, encoding, frames);
        EXPECT_FAILS(open(false), 0, text);
      }

      // The spec follows the answer, not the request: 100 frames in encoding 3 are U8, and a size
      // of 100 means one byte per frame, thus one channel.
      java("TestAudioGlue.answerOpensWith", 4, 3, 100);
      const KIV_AudioSpec obtained = obtainedFor(false, kSpec);
      EXPECT_EQ(obtained.format, KIV_AUDIO_U8);
      EXPECT_EQ(obtained.frequency, 8000);
      EXPECT_EQ(obtained.size, 100);
    });
  });
}

TEST_F(JavaAudio, CapturesNoMoreThanIsAskedForAndKeepsTheRestUntilAFlush) {
  runApplication([] {
    bindTestGlue();
    java("TestAudioGlue.answerOpensWith", 4, 2, 5);
    // The glue is called directly here, with no driver or audio thread that could read from the
    // stream in between.
    audio::JavaStream stream{.iscapture = true};
    KIV_AudioSpec spec = kSpec;
    ASSERT_EQ(Android_JNI_OpenAudioDevice(stream, 0, spec), 0);
    const auto capture = [&](int count) {
      std::vector<int16_t> samples(count);
      // The call returns bytes, so half of that is the number of samples, and the vector shrinks
      // to what really came.
      samples.resize(Android_JNI_CaptureAudioBuffer(stream, samples.data(), count * 2) / 2);
      return samples;
    };
    // Java hands over five samples at a time, 0 to 4. Three are taken, then a request for nine
    // gets only the two that are left, and the next request starts a new buffer. The flush drops
    // its remaining 2, 3 and 4, so the last read begins at 0 again.
    EXPECT_THAT(capture(3), ElementsAre(0, 1, 2));
    EXPECT_THAT(capture(9), ElementsAre(3, 4));
    EXPECT_THAT(capture(2), ElementsAre(0, 1));
    Android_JNI_FlushCapturedAudio(stream);
    EXPECT_THAT(capture(9), ElementsAre(0, 1, 2, 3, 4));
    Android_JNI_CloseAudioDevice(stream);
    // After the close the stream has no recorder, and a capture reports failure instead of zero
    // bytes.
    EXPECT_EQ(Android_JNI_CaptureAudioBuffer(stream, nullptr, 0), -1);
  });
}

TEST_F(JavaAudio, GivesTheVmItsCopyOfTheSamplesBack) {
  runApplication([] {
    constexpr int kFrames = 60000, kRounds = 200;
    // Large blocks are mapped separately and are missing from uordblks, so hblkhd is added.
    const auto bytes_in_use = [] { return mallinfo2().uordblks + mallinfo2().hblkhd; };
    bindTestGlue();
    java("TestAudioGlue.answerOpensWith", 4, 4, kFrames);
    const size_t before = bytes_in_use();
    for (int round = 0; round < kRounds; ++round) {
      audio::JavaStream stream;
      KIV_AudioSpec spec = kSpec;
      ASSERT_EQ(Android_JNI_OpenAudioDevice(stream, 0, spec), 0);
      Android_JNI_CloseAudioDevice(stream);
    }
    // One copy is 60000 * 4 = 240,000 bytes. Losing one per round would add 48 MB in 200 rounds;
    // the limit is half of that, which leaves room for other growth.
    EXPECT_LT(bytes_in_use(), before + sizeof(float) * kFrames * kRounds / 2);
  });
}

class AnyDriver : public InActivity, public testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(Activity, AnyDriver, testing::Values("openslES", "AAudio", "android"), nameOfDriver);

// Returns only with the non-blocking pump.
void goToBackground() {
  eventsDuring([] { java("Task.pause"); });
}

TEST_P(AnyDriver, ThePumpPausesAndResumesItAndItQuitsInTheBackground) {
  // With the blocking pump, goToBackground would wait for a resume that this same thread is to
  // send.
  const ScopedEnv non_blocking("KIV_ANDROID_BLOCK_ON_PAUSE", "0");
  runWithDriver(GetParam(), [] {
    ASSERT_EQ(KIV_InitSubSystem(KIV_INIT_VIDEO), 0);
    startRamp(false);
    ASSERT_TRUE(played.flows());

    goToBackground();
    const int sent = played.sent;
    KIV_Delay(100);
    EXPECT_LE(played.sent, sent + 3 * kSpec.samples * kSpec.channels);  // OpenSL ES may yet fill its queue.
    eventsDuring([] { java("Task.resume"); });
    EXPECT_TRUE(played.flows());
    EXPECT_EQ(played.breaks, 0);
    // The body ends in the background, so the driver quits there, and the check after
    // runWithDriver shows that its stream was closed all the same.
    goToBackground();
  });
  EXPECT_EQ(sound_card.open_streams, 0);
}

TEST_P(AnyDriver, DoesNotRecordWhenTheUserRefuses) {
  // The native drivers ask the user through the activity. The Java driver does not ask; its
  // recorder simply fails to start, hence the different text.
  const bool asks = GetParam() != std::string_view("android");
  runApplication([&] {
    // The answer comes from another thread because the open on the application's thread waits for
    // it.
    const std::jthread user([&] {
      if (asks && waitUntil([] { return java<std::string>("Task.askedPermission") == kRecordPermission; })) {
        java("Task.answerPermission", false);
      }
    });
    withDriver(GetParam(), [&] {
      EXPECT_FAILS(open(true), 0,
                   asks ? "This app doesn't have RECORD_AUDIO permission" : "Java-side initialization failed");
    });
  });
}

TEST_F(JavaAudio, ThePumpRestartsAStalledAAudioStream) {
  runWithDriver("AAudio", [] {
    // Video is started for the sake of the pump: it is KIV_PumpEvents that notices the stall and
    // restarts the stream.
    ASSERT_EQ(KIV_InitSubSystem(KIV_INIT_VIDEO), 0);
    startRamp(false);
    ++sound_card.stalls;
    KIV_PumpEvents();
    EXPECT_TRUE(played.flows());
    EXPECT_EQ(played.breaks, 0);
  });
}

// Only the drivers that list devices by name take part, which leaves out OpenSL ES.
class ListingDriver : public AnyDriver {};
INSTANTIATE_TEST_SUITE_P(Activity, ListingDriver, testing::Values("AAudio", "android"), nameOfDriver);

TEST_P(ListingDriver, DevicesComeAndGo) {
  runApplication([] {
    CapturedLog log;
    // Changes that arrive before the driver has started must leave no trace: 99 is not listed, 2
    // still is, and the log begins with the driver's own listing.
    java("KIVAudioManager.addAudioDevice", false, 99);
    java("KIVAudioManager.removeAudioDevice", false, 2);
    withDriver(GetParam(), [&] {
      KIV_FlushEvent(KIV_AUDIODEVICEADDED);
      java("AudioSockets.plug", false, 12);
      // For an added device the event carries an index into the list, and 12 stands second, after
      // 2. For a removed one that was open it carries the device id.
      EXPECT_EQ(awaitEvent(KIV_AUDIODEVICEADDED).audio_device.which, 1);
      EXPECT_THAT(deviceNames(false), ElementsAre("2", "12"));
      EXPECT_THAT(deviceNames(true), ElementsAre("7"));

      const KIV_AudioDeviceID id = startRamp(false, kSpec, "12");
      EXPECT_EQ(host::latestStreamFormat().device_id, 12);
      java("AudioSockets.unplug", 12);
      EXPECT_TRUE(isReportedLost(id));
      EXPECT_THAT(deviceNames(false), ElementsAre("2"));
      EXPECT_THAT(log.take(),
                  ElementsAre("Adding input device with name 7", "Adding output device with name 2",
                              "Adding device with name 12, capture 0", "Removing device with handle 13, capture 0"));
    });
  });
}

// Tells whether another thread holds the mixer lock, as a pause does. It must not be asked from
// the pausing thread itself, and it gives the lock back at once if it got it.
bool isLocked(KIV_AudioDeviceID id) {
  audio::MixerLock& lock = *audio::findDevice(id)->mixer_lock;
  if (!lock.tryLock()) return true;
  lock.unlock();
  return false;
}

TEST_P(ListingDriver, ARemovalInTheBackgroundDoesNotHoldUpTheResume) {
  runWithDriver(GetParam(), [] {
    ASSERT_EQ(KIV_InitSubSystem(KIV_INIT_VIDEO), 0);
    const KIV_AudioDeviceID id = startRamp(false, kSpec, "2");
    // The system's part needs its own thread, since the application's thread is held in the pump
    // during the pause. The order is the point: the device must leave the list while the pause
    // still holds the mixer lock, and the resume comes only afterwards. A removal that waited for
    // that lock would not get done in time.
    const std::jthread system([id] {
      java("Task.pause");
      EXPECT_TRUE(waitUntil([id] { return isLocked(id); }));
      java("AudioSockets.unplug", 2);
      EXPECT_TRUE(waitUntil([] { return KIV_GetNumAudioDevices(false) == 0; }));
      java("Task.resume");
    });
    EXPECT_EQ(awaitEvent(KIV_AUDIODEVICEREMOVED).audio_device.which, id);
  });
}

}  // namespace
}  // namespace kiv::test
