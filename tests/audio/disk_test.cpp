/*
 * Checks the driver that plays into a file and captures from one, and the dummy driver's capture.
 * The fixture starts the disk driver, and the tests open devices on it whose threads move the
 * bytes. Those threads run at their own pace, so the tests poll with waitUntil before they look at
 * files, captured bytes or events.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "audio/fake_driver.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;

class DiskAudio : public FakeAudioDriver {
 protected:
  DiskAudio() { EXPECT_EQ(KIV_AudioInit("disk"), 0); }
  // Audio stops in this body because the members are destroyed after it, so directory_ and log_
  // outlast the open devices.
  ~DiskAudio() override { KIV_AudioQuit(); }

  // Its silence is not 0, and its buffer is not a power of two.
  static constexpr KIV_AudioSpec kSpec{.frequency = 8000, .format = KIV_AUDIO_U8, .channels = 1, .samples = 10};
  static constexpr char kSilence = '\x80';
  // These 25 bytes against a buffer of 10 make the third buffer half sound and half silence.
  const std::string sound_ = "a sound of two and a half";

  TemporaryDirectory directory_;
  CapturedLog log_;
};

TEST_F(DiskAudio, PlaysTheQueueBetweenSilences) {
  const KIV_AudioDeviceID id = open("out.raw", false, kSpec);
  ASSERT_EQ(KIV_QueueAudio(id, sound_.data(), sound_.size()), 0);
  KIV_PauseAudioDevice(id, 0);
  ASSERT_TRUE(waitUntil([&] { return KIV_GetQueuedAudioSize(id) == 0; }));
  KIV_CloseAudioDevice(id);

  std::string played = directory_.read("out.raw");
  EXPECT_EQ(played.size() % kSpec.samples, 0u);
  EXPECT_NE(played.find(sound_), played.npos);
  // What is left without the padding shows that no byte was lost or repeated. The sound itself has
  // no 0x80.
  std::erase(played, kSilence);
  EXPECT_EQ(played, sound_);
  EXPECT_THAT(log_.take(), ElementsAre("You are using the KIV disk i/o audio driver!", " Writing to file [out.raw]."));
}

TEST_F(DiskAudio, CapturesTheFileAndThenSilence) {
  const ScopedEnv delay("KIV_DISKAUDIODELAY", "-5");
  directory_.write("kivaudio-in.raw", sound_);
  const KIV_AudioDeviceID id = open(nullptr, true, kSpec);
  KIV_PauseAudioDevice(id, 0);
  std::string captured(60, '\0');
  ASSERT_TRUE(waitUntil([&] { return KIV_GetQueuedAudioSize(id) >= captured.size(); }));
  ASSERT_EQ(KIV_DequeueAudio(id, captured.data(), captured.size()), captured.size());
  // 25 bytes of file and 35 of silence make the 60. The end of the file does not stop the device.
  EXPECT_EQ(captured, sound_ + std::string(35, kSilence));
  EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_PLAYING);
}

TEST_F(DiskAudio, ListedDevicesUseTheConfiguredFile) {
  EXPECT_NE(open(KIV_GetAudioDeviceName(0, 0)), 0u);
  EXPECT_TRUE(std::filesystem::exists("kivaudio.raw"));
  KIV_CloseAudioDevice(2);
  const ScopedEnv file("KIV_DISKAUDIOFILE", "chosen.raw");
  EXPECT_NE(open(KIV_GetAudioDeviceName(0, 0)), 0u);
  EXPECT_TRUE(std::filesystem::exists("chosen.raw"));
  EXPECT_EQ(open(KIV_GetAudioDeviceName(0, 1), true), 0u);
}

TEST_F(DiskAudio, AFailedWriteLosesTheDevice) {
  std::signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // Opening a FIFO for writing blocks until it has a reader, so the read end comes first. Once
  // that is closed, a write raises SIGPIPE, which would end the process if it were not ignored.
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  takeEvents();
  const KIV_AudioDeviceID id = open("pipe");
  ASSERT_NE(id, 0u);
  close(reader);
  ASSERT_TRUE(waitUntil([] { return KIV_HasEvent(KIV_AUDIODEVICEREMOVED); }));
  EXPECT_THAT(takeEvents(), ElementsAre("-output 2"));
  EXPECT_EQ(KIV_GetAudioDeviceStatus(id), KIV_AUDIO_STOPPED);
}

TEST_F(DiskAudio, AWatcherMayCloseTheDeviceThatAFailedWriteLost) {
  std::signal(SIGPIPE, SIG_IGN);
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  KIV_AddEventWatch(closeRemovedDevice, nullptr);
  ASSERT_EQ(open("pipe"), 2u);
  close(reader);
  // The thread frees its handle before it ends, so its absence means that the close is complete.
  EXPECT_TRUE(waitUntil([] { return !hasThreadNamed("KIVAudioP2"); }));
  EXPECT_FAILS(KIV_GetAudioDeviceStatus(2), KIV_AUDIO_STOPPED, "Invalid audio device ID");
  KIV_DelEventWatch(closeRemovedDevice, nullptr);
}

TEST_F(DiskAudio, TheDummyDriverCapturesSilence) {
  ASSERT_EQ(KIV_AudioInit("dummy"), 0);
  const KIV_AudioDeviceID id = open(nullptr, true, kSpec);
  KIV_PauseAudioDevice(id, 0);
  std::string captured(30, '\0');
  ASSERT_TRUE(waitUntil([&] { return KIV_GetQueuedAudioSize(id) >= captured.size(); }));
  KIV_DequeueAudio(id, captured.data(), captured.size());
  EXPECT_EQ(captured, std::string(30, kSilence));
}

}  // namespace
}  // namespace kiv::test
