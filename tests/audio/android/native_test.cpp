// The "openslES" and "AAudio" drivers, without a Java VM.
#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "audio/android/aaudio_library.h"
#include "audio/android/rig.h"
#include "audio/fake_driver.h"

// Compares the type in the function list with that of the real declaration, at compile time. The
// type is taken as __VA_ARGS__ because the commas between its parameters would split it into
// several macro arguments.
#define EXPECT_DECLARED_AS(name, ...) static_assert(std::is_same_v<decltype(name), __VA_ARGS__>);
KIV_AAUDIO_FUNCTIONS(EXPECT_DECLARED_AS)

static bool may_record = true;
// A function with this name is reported as not found by the wrapped loader below.
static std::string_view missing_function;

extern "C" {

// The linker's wrap option sends calls of a symbol to the one with __wrap_ before it. This is a
// C++ function, so its mangled name is spelled out, and extern "C" keeps it from being mangled
// again.
bool __wrap__Z29Android_JNI_RequestPermissionPKc(const char* permission) {
  return may_record && permission == std::string_view("android.permission.RECORD_AUDIO");
}

// By the same option, the __real_ name leads to the library's own loader.
void* __real_KIV_LoadFunction(void* handle, const char* name);
void* __wrap_KIV_LoadFunction(void* handle, const char* name) {
  if (name != missing_function) return __real_KIV_LoadFunction(handle, name);
  KIV_SetError("not there");
  return nullptr;
}
}

namespace kiv::test {

// The leak check is constructed first and so looks only after withDriver has returned, with the
// driver's start and quit included.
void Contract::run(const std::function<void()>& body) {
  const LeakCheck leaks;
  withDriver(GetParam(), body);
}

INSTANTIATE_TEST_SUITE_P(Native, Contract, testing::Values("openslES", "AAudio"), nameOfDriver);

namespace {

// Derives from Contract for its run, while the separate instantiation keeps these tests to the
// native drivers.
class NativeDriver : public Contract {};
INSTANTIATE_TEST_SUITE_P(Either, NativeDriver, testing::Values("openslES", "AAudio"), nameOfDriver);

TEST_P(NativeDriver, RecordsOnlyWithThePermission) {
  run([] {
    may_record = false;
    EXPECT_FAILS(open(true), 0, "This app doesn't have RECORD_AUDIO permission");
    // Playing needs no permission and must go on working after the refusal.
    EXPECT_NE(open(false), 0);
  });
}

TEST_P(NativeDriver, IsUnavailableWhenTheSystemRefuses) {
  const LeakCheck leaks;
  sound_card.unavailable = true;
  EXPECT_EQ(KIV_AudioInit(GetParam()), -1);
}

TEST_P(NativeDriver, SleepsThroughAPauseAndClosesAStalledDevice) {
  run([] {
    startRamp(false);
    ASSERT_TRUE(played.flows());
    pauseAudio();
    EXPECT_EQ(sound_card.running_streams, 0);
    const int transfers = sound_card.transfers;
    KIV_Delay(30);
    // One transfer may have been under way when the pause began.
    EXPECT_LE(sound_card.transfers, transfers + 1);
    resumeAudio();
    // The body ends with the stream stalled, so the driver has to close a device whose thread may
    // be waiting for a transfer that does not come.
    ++sound_card.stalls;
    KIV_Delay(30);
  });
}

TEST_P(NativeDriver, SurvivesCloseAndPauseAndDisconnectRacing) {
  run([] {
    // Plays the part of the event pump against the opens and closes below, while the second thread
    // pulls the cable every 3 ms. Both are asked to stop and joined by their destructors when the
    // body ends, before the driver quits.
    const std::jthread pump([](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        aaudio_IsPlaybackStalled();
        pauseAudio();
        KIV_Delay(1);
        resumeAudio();
        for (int i = 0; i < 50; ++i, std::this_thread::yield()) aaudio_IsPlaybackStalled();
        KIV_Delay(1);
      }
      KIV_TLSCleanup();  // A disconnected stream has left an error text.
    });
    const std::jthread cable([](const std::stop_token& stop) {
      for (; !stop.stop_requested(); KIV_Delay(3)) ++sound_card.disconnections;
    });
    for (int round = 0; round < 40; ++round) {
      const KIV_AudioDeviceID ids[] = {open(false), open(true)};
      for (const KIV_AudioDeviceID id : ids) KIV_PauseAudioDevice(id, 0);
      // Waits from 0 to 9 ms move the closes to different points of the pauses and disconnections.
      KIV_Delay(round % 10);
      for (const KIV_AudioDeviceID id : ids) KIV_CloseAudioDevice(id);
    }
    // The cable is still being pulled here, so a stream that was rebuilt during its close would
    // show up as open.
    EXPECT_EQ(sound_card.open_streams, 0);
  });
}

TEST(WithoutVm, OpenSlesIsChosenAndTheJavaDriverIsUnavailable) {
  const Started audio(KIV_INIT_AUDIO);
  EXPECT_STREQ(KIV_GetCurrentAudioDriver(), "openslES");
  EXPECT_EQ(KIV_AudioInit("android"), -1);
}

// The order of the members matters: the leak check is destroyed last, after the audio has quit,
// and the driver's name is in the environment before the audio starts and reads it.
template <const char* kName>
class WithDriver : public testing::Test {
  LeakCheck leaks_;
  ScopedEnv choice_{"KIV_AUDIODRIVER", kName};
  Started audio_{KIV_INIT_AUDIO};
};

// A string literal cannot be a template argument, but an array with static storage can.
constexpr char kOpenSles[] = "openslES";
using OpenSles = WithDriver<kOpenSles>;

KIV_AudioSpec specWith(KIV_AudioFormat format, uint8_t channels = 2, int frequency = 48000) {
  return {.frequency = frequency, .format = format, .channels = channels, .samples = 64};
}

TEST_F(OpenSles, PlaysTheFirstFormatThatAndroidReads) {
  const std::pair<KIV_AudioFormat, KIV_AudioFormat> cases[] = {
      {KIV_AUDIO_U8, KIV_AUDIO_U8},         {KIV_AUDIO_S8, KIV_AUDIO_U8},
      {KIV_AUDIO_U16LSB, KIV_AUDIO_S16LSB}, {KIV_AUDIO_U16MSB, KIV_AUDIO_S16LSB},
      {KIV_AUDIO_S16MSB, KIV_AUDIO_S16LSB}, {KIV_AUDIO_S32LSB, KIV_AUDIO_S32LSB},
      {KIV_AUDIO_S32MSB, KIV_AUDIO_S32LSB}, {KIV_AUDIO_F32LSB, KIV_AUDIO_F32LSB},
      {KIV_AUDIO_F32MSB, KIV_AUDIO_F32LSB}, {0x1234, KIV_AUDIO_S16LSB}};
  for (const auto& [wanted, format] : cases) {
    EXPECT_EQ(obtainedFor(false, specWith(wanted)).format, format);
    // The masked bits of a format are its sample size in bits: two bytes * 8 give the 16 of
    // S16LSB.
    EXPECT_EQ(host::latestStreamFormat().sample_bytes * 8, format & KIV_AUDIO_MASK_BITSIZE);
    EXPECT_EQ(host::latestStreamFormat().is_float, format == KIV_AUDIO_F32LSB);
  }
}

// One sample, over and over, in the application's format, and what the speaker makes of it.
TEST_F(OpenSles, TheCoreConvertsWhatAndroidCannotRead) {
  struct Case {
    KIV_AudioFormat format;
    std::vector<uint8_t> sample;
    std::vector<uint8_t> heard;
  };
  // The big-endian samples just come out reversed. S8 takes the longer way: 0x40 is 64 / 128 =
  // 0.5, and (0.5 + 1) * 127 = 190.5 is cut to 190, which is 0xBE, not the 0xC0 that a plain shift
  // of the range would give.
  const Case cases[] = {
      {KIV_AUDIO_U8, {0xC0}, {0xC0}},
      {KIV_AUDIO_S8, {0x40}, {0xBE}},  // By way of 0.5 in float.
      {KIV_AUDIO_S16MSB, {0x12, 0x34}, {0x34, 0x12}},
      {KIV_AUDIO_S32MSB, {0x12, 0x34, 0x56, 0x78}, {0x78, 0x56, 0x34, 0x12}},
      {KIV_AUDIO_F32MSB, {0x3F, 0x12, 0x34, 0x56}, {0x56, 0x34, 0x12, 0x3F}},
  };
  // The player's thread writes the latest buffer and the test takes it, so both go through the
  // lock.
  static std::mutex lock;
  static std::vector<uint8_t> heard;
  // The samples above have no byte of silence, so this skips silence and the step from it to the sound. Silence that
  // goes from S8 to U8 becomes 0x7F.
  sound_card.speaker = [](std::span<const uint8_t> bytes) {
    const auto is_silent = [](uint8_t byte) { return byte == 0x00 || byte == 0x7F || byte == 0x80; };
    if (bytes.empty() || std::ranges::any_of(bytes, is_silent)) return;
    const std::scoped_lock guard(lock);
    heard.assign(bytes.begin(), bytes.end());
  };
  for (const Case& sound : cases) {
    SCOPED_TRACE(sound.format);
    KIV_AudioSpec spec = specWith(sound.format, 1);
    // The case belongs to the array above and outlives the device, which is closed before the next
    // round. The callback only reads it, so casting the const away is harmless.
    spec.userdata = const_cast<Case*>(&sound);
    spec.callback = [](void* userdata, uint8_t* stream, int length) {
      const std::vector<uint8_t>& sample = static_cast<const Case*>(userdata)->sample;
      for (int i = 0; i < length; ++i) stream[i] = sample[i % sample.size()];
    };
    const KIV_AudioDeviceID id = KIV_OpenAudioDevice(nullptr, false, &spec, nullptr, 0);
    ASSERT_NE(id, 0u) << KIV_GetError();
    KIV_PauseAudioDevice(id, 0);
    std::vector<uint8_t> played;
    EXPECT_TRUE(waitUntil([&] {
      const std::scoped_lock guard(lock);
      // Taking the buffer empties the shared one, so each try looks only at sound that came since
      // the last.
      played = std::exchange(heard, {});
      return !played.empty();
    }));
    KIV_CloseAudioDevice(id);

    std::vector<uint8_t> expected(played.size());
    // Buffers hold whole samples, so the pattern starts at its first byte.
    for (size_t i = 0; i < expected.size(); ++i) expected[i] = sound.heard[i % sound.heard.size()];
    EXPECT_EQ(played, expected);
    const std::scoped_lock guard(lock);
    // Cleared only after the close, when no late buffer of this sound can arrive and be taken for
    // the next one.
    heard.clear();
  }
  sound_card.speaker = nullptr;
}

// The device that closed itself ends in the driver only as its thread leaves, after the new one has begun to play.
TEST_F(OpenSles, ADeviceOpenedByTheCallbackThatClosedItsOwnKeepsPlaying) {
  static CountingCallback next;
  static std::atomic<KIV_AudioDeviceID> reopened;
  next.calls = 0;
  reopened = 0;
  KIV_AudioSpec spec = specWith(KIV_AUDIO_S16LSB);
  spec.callback = [](void*, uint8_t*, int) {
    if (reopened) return;
    // The id is known beforehand: the first device opened gets 2, as asserted below. Closing it
    // frees the number, and the new device gets 2 again.
    KIV_CloseAudioDevice(2);
    const KIV_AudioSpec counted = next.attachTo(specWith(KIV_AUDIO_S16LSB));
    const KIV_AudioDeviceID id = KIV_OpenAudioDevice(nullptr, 0, &counted, nullptr, 0);
    KIV_PauseAudioDevice(id, 0);
    // Set last, so that the waiting test sees it only when the new device has been started. It
    // also keeps the callback from reopening twice.
    reopened = id;
  };
  ASSERT_EQ(KIV_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0), 2u) << KIV_GetError();
  KIV_PauseAudioDevice(2, 0);
  ASSERT_TRUE(waitUntil([] { return reopened != 0; }));
  EXPECT_EQ(reopened, 2u);
  // A hundred more callbacks show that the old thread, on its way out, has not ended the new
  // device that now has its id.
  EXPECT_TRUE(next.waitForMore(100));
}

// Callbacks close their own devices and open new ones while the pump pauses and resumes: the thread of a closed device
// never waits on its player again, and every player that a thread may wait on is resumed, so the stop ends them all.
TEST_F(OpenSles, APauseAsACallbackReopensItsDeviceStrandsNoThread) {
  static std::atomic<int> reopened;
  static std::atomic<KIV_AudioDeviceID> current;
  static KIV_AudioSpec spec;
  reopened = 0;
  spec = specWith(KIV_AUDIO_S16LSB);
  spec.callback = [](void*, uint8_t*, int) {
    if (reopened == 40) return;
    // The device in current is the one that is calling. Its successor is stored there before it is
    // unpaused, so the next callback finds its own id.
    KIV_CloseAudioDevice(current);
    current = KIV_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    KIV_PauseAudioDevice(current, 0);
    ++reopened;
  };
  current = KIV_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
  ASSERT_NE(current, 0u) << KIV_GetError();
  KIV_PauseAudioDevice(current, 0);
  EXPECT_TRUE(waitUntil([] {
    // The driver's functions are called directly, without a pump, so that pauses follow each other
    // as fast as possible until forty reopenings are done.
    openslES_PauseDevices();
    std::this_thread::yield();
    openslES_ResumeDevices();
    return reopened == 40;
  }));
  // Quitting waits for the audio threads, so a stranded one would show as a hang here.
  KIV_AudioQuit();
  EXPECT_EQ(sound_card.open_streams, 0);
}

TEST(OpenSlesBeforeLevel21, PlaysOnlySixteenBits) {
  const ScopedEnv sdk("KIV_HOST_SDK", "19");
  withDriver("openslES", [] { EXPECT_EQ(obtainedFor(false, specWith(KIV_AUDIO_F32LSB)).format, KIV_AUDIO_S16LSB); });
}

TEST_F(OpenSles, NamesTheSpeakersOfEachLayout) {
  uint8_t channels = 0;
  // Each mask has one bit per speaker, so the bits count up with the channels: 0x33 has four for
  // quadraphonic sound, 0x63F has eight.
  for (const uint32_t mask : {0x1, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x13F, 0x63F}) {
    ++channels;
    EXPECT_EQ(obtainedFor(false, specWith(KIV_AUDIO_S16LSB, channels)).channels, channels);
    EXPECT_EQ(host::latestStreamFormat().channel_mask, mask);
  }

  // A recording is S16 with one channel whatever was asked for, and its mask names the centre
  // speaker alone.
  const KIV_AudioSpec recording = obtainedFor(true, specWith(KIV_AUDIO_F32LSB));
  EXPECT_EQ(recording.format, KIV_AUDIO_S16LSB);
  EXPECT_EQ(recording.channels, 1);
  EXPECT_EQ(host::latestStreamFormat().channel_mask, 0x4);
}

TEST_F(OpenSles, PlaysStereoForMoreChannelsThanItKnows) {
  // The spec below asks for 0 channels, which leaves the number to this variable. Nine is one more
  // than the largest layout with a mask.
  const ScopedEnv channels("KIV_AUDIO_CHANNELS", "9");
  startRamp(false, specWith(KIV_AUDIO_S16LSB, 0));
  EXPECT_TRUE(played.flows());
  EXPECT_EQ(played.breaks, 0);
  EXPECT_EQ(host::latestStreamFormat().channels, 2);
}

TEST_F(OpenSles, TriesAHighRateAgainAt48000) {
  EXPECT_EQ(obtainedFor(false, specWith(KIV_AUDIO_S16LSB, 2, 96000)).frequency, 96000);
  // OpenSL ES takes rates in millihertz as 32-bit numbers. 2^29 * 1000 is 125 * 2^32, so the
  // product would wrap round to that of 44100 Hz and look like a good rate. The result of 48000
  // shows that it is refused before that.
  EXPECT_EQ(obtainedFor(false, specWith(KIV_AUDIO_S16LSB, 2, (1 << 29) + 44100)).frequency, 48000);
  sound_card.highest_rate = 48000;
  EXPECT_EQ(obtainedFor(false, specWith(KIV_AUDIO_S16LSB, 2, 96000)).frequency, 48000);
  // Only a high rate in playing gets the second try: neither a recording at 96000 Hz nor an output
  // at 1000 Hz does.
  EXPECT_FAILS(open(true, specWith(KIV_AUDIO_S16LSB, 1, 96000)), 0, "Open device failed!");
  EXPECT_FAILS(open(false, specWith(KIV_AUDIO_S16LSB, 2, 1000)), 0, "Open device failed!");

  // The first player may also fail when it is half built.
  sound_card.highest_rate = 96000;
  // With 96000 Hz allowed, only a failed allocation can spoil the first player, and the second try
  // must still give a device.
  forEachFailingAllocation([](const FailingAllocation&) { obtainedFor(false, specWith(KIV_AUDIO_S16LSB, 2, 96000)); });
}

TEST_F(OpenSles, ARefusedBufferIsSkippedInPlayingAndEndsARecording) {
  // A player goes on after losing three buffers, but for a recorder a single refused one means the
  // device is lost.
  sound_card.refused_enqueues = 3;
  const KIV_AudioDeviceID output = startRamp(false);
  EXPECT_TRUE(played.flows());
  KIV_CloseAudioDevice(output);

  const KIV_AudioDeviceID id = startRamp(true);
  sound_card.refused_enqueues = 1;
  EXPECT_TRUE(isReportedLost(id));
}

constexpr char kAAudio[] = "AAudio";
using AAudio = WithDriver<kAAudio>;

TEST(AAudioLoading, NeedsLevel27) {
  const ScopedEnv sdk("KIV_HOST_SDK", "26");
  EXPECT_EQ(KIV_AudioInit("AAudio"), -1);
}

TEST(AAudioLoading, NamesAMissingFunction) {
  missing_function = "AAudioStream_getXRunCount";
  EXPECT_FAILS(KIV_AudioInit("AAudio"), -1, "Couldn't load AAUDIO function AAudioStream_getXRunCount: not there");
}

TEST_F(AAudio, TakesTheSpecOfItsStream) {
  // The stream's own rate wins over the 48000 that was asked for, and U8 becomes F32.
  sound_card.imposed_rate = 44100;
  const KIV_AudioSpec obtained = obtainedFor(false, specWith(KIV_AUDIO_U8));
  EXPECT_EQ(obtained.format, KIV_AUDIO_F32LSB);
  EXPECT_EQ(obtained.frequency, 44100);
  EXPECT_FAILS(open(false, specWith(KIV_AUDIO_U8, 2, 1000)), 0, "aaudio_OpenDevice : AAUDIO_ERROR_INVALID_RATE");
}

void disconnectAndAwaitRebuild() {
  // Counted before the disconnection, since the rebuild may be done before this thread gets to
  // look.
  const int opened = sound_card.streams_ever_opened;
  ++sound_card.disconnections;
  ASSERT_TRUE(waitUntil([&] { return sound_card.streams_ever_opened > opened; }));
  ASSERT_TRUE(played.flows());
}

TEST_F(AAudio, RebuildsADisconnectedOutputOnItsOwnDevice) {
  for (const auto& [name, device_id] : {std::pair<const char*, int>{nullptr, 0}, {"12", 12}}) {
    // Another stream, on device 7 and for recording, is opened and closed before the output and
    // again while it plays. The rebuild must use the output's own direction and device, not those
    // of the latest open.
    KIV_CloseAudioDevice(open(true, kSpec, "7"));
    const KIV_AudioDeviceID id = startRamp(false, kSpec, name);
    EXPECT_EQ(host::latestStreamFormat().device_id, device_id);

    KIV_CloseAudioDevice(open(true, kSpec, "7"));
    disconnectAndAwaitRebuild();
    EXPECT_FALSE(host::latestStreamFormat().capture);
    EXPECT_EQ(host::latestStreamFormat().device_id, device_id);
    EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_PLAYING);
    KIV_CloseAudioDevice(id);
  }
}

TEST_F(AAudio, DoesNotRebuildForShortOrEmptyWrites) {
  sound_card.frames_per_transfer = 7;
  sound_card.empty_transfers = 20;
  startRamp(false);
  EXPECT_TRUE(played.flows());
  // Still the first stream: a write that moves few frames or none is tried again and not taken for
  // a disconnection.
  EXPECT_EQ(sound_card.streams_ever_opened, 1);
}

TEST_F(AAudio, ReportsADeviceLostThatItCannotRebuild) {
  // A rebuild fails when no stream can be opened, or when the new one runs at another rate than
  // the application was promised. A recording is not rebuilt at all.
  const struct {
    bool capture;
    bool unavailable;
    int imposed_rate;
  } cases[] = {{false, true, 0}, {false, false, 44100}, {true, false, 0}};
  for (const auto& [capture, unavailable, imposed_rate] : cases) {
    const KIV_AudioDeviceID id = startRamp(capture);
    sound_card.unavailable = unavailable;
    sound_card.imposed_rate = imposed_rate;
    ++sound_card.disconnections;
    EXPECT_TRUE(isReportedLost(id));
    // A lost output has already closed its stream, whereas a recording keeps its own until the
    // device is closed.
    EXPECT_EQ(sound_card.open_streams, capture ? 1 : 0);
    EXPECT_FALSE(aaudio_IsPlaybackStalled());
    // The lost device is still open for the application, so a pause and resume must get past it.
    pauseAudio();
    resumeAudio();
    KIV_CloseAudioDevice(id);
    sound_card.unavailable = false;
    sound_card.imposed_rate = 0;
  }
}

TEST_F(AAudio, DoesNotSpinOnStreamsThatTheResumeCouldNotStart) {
  startRamp(false);
  startRamp(true);
  pauseAudio();
  // One refusal for the output and one for the recording, so both threads go on with streams that
  // do not run.
  sound_card.refused_starts = 2;
  resumeAudio();
  EXPECT_STREQ(KIV_GetError(), "aaudio_ResumeDevices : AAUDIO_ERROR_UNAVAILABLE");

  // Load only makes the retries slower. The first few transfers may still move samples.
  const auto start = std::chrono::steady_clock::now();
  // Forty transfers that fail at once would take almost no time. At least 30 ms shows that the
  // threads wait between their tries.
  ASSERT_TRUE(waitUntil([goal = sound_card.transfers + 40] { return sound_card.transfers >= goal; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));

  // The next pause and resume starts both streams again, as nothing refuses them any more.
  pauseAudio();
  resumeAudio();
  EXPECT_TRUE(played.flows() && recorded.flows());
}

TEST_F(AAudio, FindsAStallButNotDuringAPause) {
  startRamp(true);
  pauseAudio();
  // The output is opened during the pause, so the stall is there from the start, but it must go
  // unreported until the resume.
  startRamp(false);
  ++sound_card.stalls;
  EXPECT_FALSE(aaudio_IsPlaybackStalled());
  resumeAudio();
  EXPECT_TRUE(aaudio_IsPlaybackStalled());
  // A pause and resume restarts the stream, which is also the cure for a stall.
  pauseAudio();
  resumeAudio();
  EXPECT_FALSE(aaudio_IsPlaybackStalled());
  EXPECT_TRUE(played.flows());
}

TEST_F(AAudio, PausesTheNewestDeviceAndResumesTheOneItPaused) {
  const KIV_AudioDeviceID older = open(false);
  open(false);
  // Closing the older device must not make the driver forget the newer one, which the pause has to
  // stop.
  KIV_CloseAudioDevice(older);
  pauseAudio();
  EXPECT_EQ(sound_card.running_streams, 0);
  // This device opens during the pause and runs from the start. The resume has to start the one
  // that was paused and not the newest, which makes two running streams.
  open(false);
  resumeAudio();
  EXPECT_EQ(sound_card.running_streams, 2);
}

}  // namespace
}  // namespace kiv::test
