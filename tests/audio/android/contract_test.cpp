/*
 * Holds the behaviour that the Android audio drivers share, as tests on the parameterised fixture
 * Contract. Contract::run starts the driver under test and calls the body, so the same tests serve
 * with and without a Java VM. Most bodies play or record a ramp, whose counters in played and
 * recorded show lost or repeated words, while sound_card sets how the simulated hardware behaves.
 * pauseAudio and resumeAudio stand in pairs around what must hold during a pause.
 */
#include <chrono>
#include <thread>

#include "audio/android/rig.h"
#include "audio/core.h"

namespace kiv::test {
namespace {

void makeTransfersShortAndSomeEmpty() {
  sound_card.frames_per_transfer = 100;
  sound_card.empty_transfers = 5;
}

void expectRampAcrossPauses(KIV_AudioFormat format) {
  KIV_AudioSpec spec = kSpec;
  spec.format = format;
  const auto start = std::chrono::steady_clock::now();
  startRamp(false, spec);
  ASSERT_TRUE(played.flows());

  // Counting starts once sound flows, so opening may allocate, but playing, pausing and resuming
  // may not.
  const AllocationCounter allocations;
  for (int visit = 0; visit < 3; ++visit) {
    pauseAudio();
    KIV_Delay(20);
    EXPECT_LE(played.sent - played.received, kWordsOnTheWay);
    resumeAudio();
    ASSERT_TRUE(played.flows());
    // Set at the end of a visit, so the first one runs with whole transfers and the later ones
    // with short and empty ones.
    makeTransfersShortAndSomeEmpty();
  }
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_EQ(played.first, 1);
  EXPECT_EQ(played.breaks, 0);

  // Read before the clock, so that the measured time covers at least all that was sent.
  const int sent = played.sent;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // The bytes per second of one channel are also the 16-bit words per second of two channels. The
  // limit catches a driver that takes samples faster than they can be played.
  const int words_per_second = spec.frequency * audio::sampleBytes(format);
  EXPECT_LE(sent, elapsed.count() * words_per_second + kWordsOnTheWay);
}

TEST_P(Contract, PlaysIntegersWordForWordAcrossPauses) {
  run([] { expectRampAcrossPauses(KIV_AUDIO_S16LSB); });
}

TEST_P(Contract, PlaysFloatsWordForWordAcrossPauses) {
  run([] { expectRampAcrossPauses(KIV_AUDIO_F32LSB); });
}

TEST_P(Contract, RecordsWordForWordAndOutlivesAPause) {
  run([] {
    const KIV_AudioDeviceID id = startRamp(true);
    ASSERT_TRUE(recorded.flows());
    const AllocationCounter allocations;
    makeTransfersShortAndSomeEmpty();
    ASSERT_TRUE(recorded.flows());
    EXPECT_EQ(recorded.breaks, 0);
    EXPECT_EQ(allocations.count(), 0);

    pauseAudio();
    const int received = recorded.received;
    // AAudio stops its recording stream for the pause; the others let it run.
    EXPECT_EQ(sound_card.running_streams, isDriver("AAudio") ? 0 : 1);
    KIV_Delay(30);
    // OpenSL ES is left out because its recording may go on reaching the application.
    if (!isDriver("openslES")) {
      EXPECT_EQ(recorded.received, received);
    }
    resumeAudio();
    EXPECT_TRUE(recorded.flows());
    EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_PLAYING);
  });
}

TEST_P(Contract, ClosesAndQuitsWhilePaused) {
  run([] {
    const KIV_AudioDeviceID output = startRamp(false);
    startRamp(true);
    ASSERT_TRUE(played.flows() && recorded.flows());
    pauseAudio();
    KIV_Delay(20);  // For the threads to run into the pause.
    std::thread([&] {
      KIV_CloseAudioDevice(output);  // Not the thread that holds the pause.
      // Frees what the library keeps for this thread, such as its error text, before the thread
      // ends.
      KIV_TLSCleanup();
    }).join();
    KIV_AudioQuit();
    EXPECT_EQ(sound_card.open_streams, 0);
    // The matching resume comes after the quit and must cope with having no devices left.
    resumeAudio();
  });
}

TEST_P(Contract, PausesWhileTheRecordingIsQueuedForPlaying) {
  run([] {
    // The callback is a plain function pointer and cannot capture, so what it uses is static. The
    // device is assigned separately because a static initialiser would run only for the first
    // driver.
    static KIV_AudioDeviceID output;
    output = open(false);
    static std::atomic<bool> in_callback = false;
    KIV_AudioSpec spec = kSpec;
    spec.callback = [](void*, uint8_t* bytes, int length) {
      in_callback = true;
      KIV_Delay(3);
      in_callback = false;
      KIV_QueueAudio(output, bytes, length);
    };
    const KIV_AudioDeviceID input = open(true, spec);
    KIV_PauseAudioDevice(input, 0);
    for (int visit = 0; visit < 5; ++visit) {
      // The pause is made to fall into the callback's delay, after which the callback queues to
      // the output. If the pause held the output while it waited for the recording, neither could
      // go on.
      ASSERT_TRUE(waitUntil([] { return in_callback.load(); }));
      pauseAudio();
      resumeAudio();
    }
    KIV_CloseAudioDevice(input);
    EXPECT_GT(KIV_GetQueuedAudioSize(output), 0);
  });
}

TEST_P(Contract, ResumeLeavesADeviceAloneThatWasOpenedDuringThePause) {
  run([] {
    pauseAudio();
    const KIV_AudioDeviceID id = startRamp(false);
    KIV_LockAudioDevice(id);
    KIV_ClearError();
    resumeAudio();
    KIV_UnlockAudioDevice(id);  // Fails when the resume has taken the application's lock away.
    EXPECT_STREQ(KIV_GetError(), "");
    EXPECT_TRUE(played.flows());
  });
}

TEST_P(Contract, AnOpenWithoutMemoryLeavesNothingBehind) {
  run([] {
    for (const bool capture : {false, true}) {
      forEachFailingAllocation([&](const FailingAllocation& failing) {
        const KIV_AudioDeviceID id = open(capture);
        // An open may fail only if an allocation really did. The pause and resume that follow must
        // also cope with what a failed open leaves.
        EXPECT_TRUE(id != 0 || failing.happened()) << KIV_GetError();
        pauseAudio();
        resumeAudio();
        if (id != 0) KIV_CloseAudioDevice(id);
        EXPECT_EQ(sound_card.open_streams, 0);
      });
    }
  });
}

}  // namespace
}  // namespace kiv::test
