// Plugs two simulated pads in and out, and lets the input say what they report and answer and what the application
// does.
#include <array>
#include <optional>

#include "joystick/hidapi/rig/samples.h"
#include "support/input.h"

namespace {

using kiv::fuzz::Input;
using namespace kiv::test;

// Any bytes, or one of the good ones, changed and cut.
Bytes takeReport(Input& input, const std::vector<Bytes>& good) {
  // Without a good report to start from, the bytes come straight from the input.
  if (good.empty() || input.flag()) {
    const auto bytes = input.bytes(input.take<uint8_t>());
    return {bytes.begin(), bytes.end()};
  }
  Bytes report = input.pick(good);
  for (int changes = input.take<uint8_t>() % 8; changes > 0 && !report.empty(); --changes) {
    // The offset comes from one byte, so changes reach only the first 256 bytes of a report.
    const size_t offset = input.take<uint8_t>() % report.size();
    report[offset] = input.take<uint8_t>();
  }
  // This can lengthen a report as well as cut it, to at most 255 bytes, with zeros at the end.
  if (input.flag()) report.resize(input.take<uint8_t>());
  return report;
}

// Holds at most one simulated pad and the sample it was made from. The first act plugs a pad in,
// and later ones make it report, change its answers or remove it. plug sets sample_ before pad_,
// so the sample can be used whenever there is a pad.
class Port {
 public:
  // The pad can pass itself off as another, which reaches the quirks of single models.
  void plug(Input& input) {
    sample_ = &input.pick(samples());
    // Works on a copy, as the samples serve later pads too.
    PadScript script = sample_->script;
    if (input.flag()) script.id = input.take<uint32_t>();
    if (input.flag()) script.on_write = nullptr;
    pad_.emplace(script);
  }

  void act(Input& input) {
    if (!pad_) return plug(input);
    // 5 and 6 go to the default, so an active report that passes through sealed after its changes
    // is twice as likely as any other action.
    switch (input.take<uint8_t>() % 8) {
      case 0: return pad_.reset();
      case 1: return pad_->unplugAfter(input.take<uint8_t>());
      case 2: return changeFeature(input);
      case 3: return pad_->send(takeReport(input, sample_->resting));
      case 4: return pad_->send(takeReport(input, sample_->active));
      case 7: return garbleLater(input);
      default: return pad_->send(sample_->sealed(takeReport(input, sample_->active)));
    }
  }

 private:
  // Only so can the answers within a handshake go wrong.
  void garbleLater(Input& input) {
    pad_->edit([&](PadScript& script) {
      // Counts down to the one read whose report is replaced: 0 spoils the first and 3 the fourth.
      // After that the count is negative and reports pass unchanged. The lambda refers to the
      // input, which must therefore outlive the pad.
      script.on_read = [&input, reads = input.take<uint8_t>() % 16](Bytes& report) mutable {
        if (reads-- == 0) report = takeReport(input, {report});
      };
    });
  }

  void changeFeature(Input& input) {
    const auto id = input.take<uint8_t>();
    const auto known = sample_->script.features.find(id);
    const bool is_known = known != sample_->script.features.end();
    // For a feature that the sample lacks, the list is empty and takeReport makes up the whole
    // answer.
    pad_->setFeature(id, takeReport(input, is_known ? std::vector<Bytes>{known->second} : std::vector<Bytes>{}));
  }

  const Sample* sample_ = nullptr;
  std::optional<FakePad> pad_;
};

// The joystick may be null, as nothing need have been opened yet. It is passed by reference so
// that closing can clear the caller's pointer.
void useJoystick(Input& input, KIV_Joystick*& joystick) {
  const auto first = input.take<uint16_t>();
  const auto second = input.take<uint16_t>();
  switch (input.take<uint8_t>() % 7) {
    case 0: KIV_JoystickRumble(joystick, first, second, 100); break;
    case 1: KIV_JoystickRumbleTriggers(joystick, first, second, 100); break;
    case 2: KIV_JoystickSetLED(joystick, first, first >> 8, second); break;
    case 3: {
      const auto effect = input.bytes(first % 100);
      KIV_JoystickSendEffect(joystick, effect.data(), static_cast<int>(effect.size()));
      break;
    }
    // The cast makes negative indices possible too: 255 becomes -1.
    case 4: KIV_JoystickSetPlayerIndex(joystick, static_cast<int8_t>(first)); break;
    case 5: Rig::enableSensors(joystick); break;
    default:
      KIV_GameControllerClose(KIV_GameControllerFromInstanceID(KIV_JoystickInstanceID(joystick)));
      // Keeps later steps from using the joystick that was just closed.
      joystick = nullptr;
  }
}

void setHint(Input& input) {
  static constexpr const char* kKeys[] = {"KIV_JOYSTICK_HIDAPI",
                                          "KIV_JOYSTICK_HIDAPI_COMBINE_JOY_CONS",
                                          "KIV_JOYSTICK_HIDAPI_PS4_RUMBLE",
                                          "KIV_JOYSTICK_HIDAPI_PS5_RUMBLE",
                                          "KIV_JOYSTICK_HIDAPI_JOY_CONS",
                                          "KIV_JOYSTICK_HIDAPI_VERTICAL_JOY_CONS",
                                          "KIV_JOYSTICK_HIDAPI_JOYCON_HOME_LED",
                                          "KIV_GAMECONTROLLER_USE_BUTTON_LABELS"};
  const char* key = input.pick(kKeys);
  KIV_SetHint(key, input.flag() ? "1" : "0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kMostSteps = 200;
  constexpr uint32_t kLongestStepMs = 60'000;
  Input input(data, size);
  // Destruction runs in reverse: the rig goes first, then the pads, and last the input, to which a
  // pad's on_read may still refer.
  std::array<Port, 2> ports;
  const Rig rig;
  KIV_Joystick* joystick = nullptr;
  for (int step = 0; step < kMostSteps && !input.empty(); ++step) {
    const uint32_t start = KIV_GetTicks();
    switch (const int action = input.take<uint8_t>() % 8) {
      case 0:
      case 1: ports[action].act(input); break;
      case 2: joystick = rig.open(); break;
      case 3: useJoystick(input, joystick); break;
      case 4: setHint(input); break;
      // Action 5 passes up to 5100 to update, while 6 and 7 pass 0. Flushing afterwards keeps
      // events from piling up over the steps.
      default: rig.update(action == 5 ? input.take<uint8_t>() * 20 : 0); KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
    }
    // The limit applies to each step by itself, not to the whole run.
    kiv::fuzz::require(KIV_GetTicks() - start < kLongestStepMs, "no driver waits for a minute");
  }
  return 0;
}
