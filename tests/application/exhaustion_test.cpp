// A small application's whole life, with each of its allocations failing in turn.
#include <set>

#include "base/support/owned.h"
#include "base/support/scope.h"
#include "support/test.h"

namespace kiv::test {
namespace {

// Each of these gives false at the first call that fails, and releases what it has made.
bool draw() {
  // The renderer's handle is declared after the window's and so is destroyed before it. The
  // textures have no handle of their own and are left to the renderer.
  const Handle<KIV_Window, KIV_DestroyWindow> window(KIV_CreateWindow("title", 0, 0, 32, 32, 0));
  const Handle<KIV_Renderer, KIV_DestroyRenderer> owner(window ? KIV_CreateRenderer(window.get(), -1, 0) : nullptr);
  KIV_Renderer* renderer = owner.get();
  if (!renderer) return false;

  const std::vector<uint8_t> pixels(8 * 8 * 4, 200);
  for (const KIV_PixelFormatEnum format : {KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_RGBA5551, KIV_PIXELFORMAT_NV12}) {
    KIV_Texture* texture = KIV_CreateTexture(renderer, format, KIV_TEXTUREACCESS_STREAMING, 8, 8);
    // The pitch is that of eight pixels: 32 bytes at four bytes each for ABGR8888, 16 at two each
    // for RGBA5551. NV12 also gets 16, more than its eight bytes of luma, and then reads 16 * 8 +
    // 16 * 4 = 192 of the 256 bytes.
    if (!texture ||
        KIV_UpdateTexture(texture, nullptr, pixels.data(), 16 + 16 * (format == KIV_PIXELFORMAT_ABGR8888)) < 0)
      return false;
    if (KIV_RenderCopyEx(renderer, texture, nullptr, nullptr, 30, nullptr, 0) < 0) return false;
  }
  if (KIV_RenderDrawLine(renderer, 0, 0, 31, 9) < 0) return false;
  KIV_RenderPresent(renderer);
  return true;
}

bool play() {
  // Without a callback the device plays what is queued, which KIV_QueueAudio below depends on.
  const KIV_AudioSpec wanted{.frequency = 44100, .format = KIV_AUDIO_S16LSB, .channels = 2, .samples = 50};
  const KIV_AudioDeviceID device = KIV_OpenAudioDevice(nullptr, false, &wanted, nullptr, 0);
  if (device == 0) return false;
  const ScopeExit close([&] { KIV_CloseAudioDevice(device); });
  KIV_PauseAudioDevice(device, false);
  // These are 40,000 bytes, where one device buffer holds 50 * 2 * 2 = 200.
  const std::vector<int16_t> silence(20'000);
  return KIV_QueueAudio(device, silence.data(), 2 * silence.size()) == 0;
}

// The controller is left for KIV_Quit to close.
bool steer() {
  const int index = KIV_JoystickAttachVirtual(KIV_JOYSTICKTYPE_GAMECONTROLLER, 6, 15, 1);
  KIV_GameController* controller = index >= 0 ? KIV_GameControllerOpen(index) : nullptr;
  if (!controller || KIV_JoystickSetVirtualButton(KIV_GameControllerGetJoystick(controller), 0, KIV_PRESSED) < 0)
    return false;
  // Polling until the queue is empty also takes the pressed button through the event code.
  for (KIV_Event event; KIV_PollEvent(&event);) {
  }
  return true;
}

// The texts of the calls that failed.
std::set<std::string> sweep(bool (*live)(), FailingAllocation::Extent extent) {
  std::set<std::string> errors;
  // The n-th allocation fails in round n. The loop ends at the first round that finishes without
  // reaching its n-th allocation, or as soon as an expectation fails, so that a leak is not
  // reported again for each further n.
  for (int n = 1; !testing::Test::HasFailure(); ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    // Declared before the failing allocation and so destroyed after it: leaks are counted once
    // allocations work again and KIV_Quit has run.
    const LeakCheck leaks;
    const FailingAllocation failure(n, extent);
    const bool succeeded = live();
    // Read before KIV_Quit, whose own calls could change the text.
    if (!succeeded) errors.insert(KIV_GetError());
    KIV_Quit();
    // A round whose allocation did fail may still succeed, since some failures are absorbed, so
    // its result is not checked.
    if (failure.happened()) continue;
    EXPECT_TRUE(succeeded) << testing::PrintToString(errors);
    break;
  }
  return errors;
}

TEST(Exhaustion, IsReportedByEverySubsystem) {
  const ScopedEnv video("KIV_VIDEODRIVER", "dummy"), audio("KIV_AUDIODRIVER", "dummy");
  // The chain stops at the first part that fails, so the text that sweep reads comes from there.
  const auto live = [] { return KIV_Init(KIV_INIT_EVERYTHING) == 0 && draw() && play() && steer(); };
  std::set<std::string> errors = sweep(live, FailingAllocation::kOnce);
  // With one failure a fallback may still find memory; when all later ones fail too, it cannot.
  // The two sweeps can therefore end in different texts, and the test wants their union.
  errors.merge(sweep(live, FailingAllocation::kFromThenOn));
  EXPECT_THAT(errors,
              testing::UnorderedElementsAre(kOutOfMemory, "dummy not available", "Couldn't find matching render driver",
                                            "Couldn't create mixer lock", "Couldn't create audio buffer queue",
                                            "Couldn't create audio thread startup semaphore",
                                            "Couldn't create audio thread", "Couldn't find mapping for device (1)"));
}

#ifdef KIV_HOST_GL
class ExhaustionOverGl : public testing::TestWithParam<const char*> {};

TEST_P(ExhaustionOverGl, IsReported) {
  const ScopedEnv video("KIV_VIDEODRIVER", "offscreen"), render("KIV_RENDER_DRIVER", GetParam());
  const auto live = [] { return KIV_Init(KIV_INIT_VIDEO) == 0 && draw(); };
  // A std::set iterates in sorted order, so the expected texts have to stand in that order.
  EXPECT_THAT(sweep(live, FailingAllocation::kOnce), testing::ElementsAre(kOutOfMemory, "offscreen not available"));
}

INSTANTIATE_TEST_SUITE_P(, ExhaustionOverGl, testing::Values("opengles2", "opengles", "software"));
#endif

}  // namespace
}  // namespace kiv::test
