// What must hold for every driver, tried on a simulated pad of each kind.
#include <sstream>

#include "joystick/hidapi/hidapi_test.h"

namespace kiv::test {
namespace {

void forEachSample(const std::function<void(const Sample&)>& check) {
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.label);
    check(sample);
  }
}

// The first reading of an axis is taken as its place of rest.
void forEachOpenSample(const std::function<void(const Sample&, Bench&)>& check) {
  forEachSample([&](const Sample& sample) {
    const LeakCheck leaks;
    Bench bench(sample.script);
    ASSERT_TRUE(bench.joystick);
    bench.enableSensors(bench.joystick);
    bench.feed(sample.resting);
    check(sample, bench);
  });
}

// Whatever fails along the way, it goes on.
void useEverything(const Sample& sample, FakePad& pad) {
  KIV_Joystick* joystick = Rig::open();
  if (!joystick) return;
  Rig::enableSensors(joystick);
  Rig::feed(pad, sample.resting);
  KIV_JoystickSetPlayerIndex(joystick, 2);
  KIV_JoystickSetLED(joystick, 1, 2, 3);
  KIV_JoystickSendEffect(joystick, "\x01\x02", 2);
  KIV_JoystickRumble(joystick, 0x4000, 0x8000, 1000);
  for (const Bytes& report : sample.active) pad.send(report);
  KIV_JoystickUpdate();  // With the rumble still queued.
  Rig::update();
}

TEST(EveryPad, OpensAsAGameControllerAndReportsItsInputs) {
  forEachOpenSample([](const Sample& sample, Bench& bench) {
    EXPECT_STREQ(KIV_JoystickName(bench.joystick), sample.name);
    EXPECT_EQ(KIV_GameControllerGetType(bench.controller()), sample.type);
    EXPECT_EQ(KIV_JoystickNumButtons(bench.joystick), sample.button_count);
    EXPECT_EQ(bench.inputs().buttons, Buttons{});

    takeEvents();
    bench.feed(sample.active);
    EXPECT_EQ(bench.inputs(), sample.inputs);
    const auto events = takeEvents();
    EXPECT_EQ(countOf(events, KIV_JOYBUTTONDOWN), std::ssize(sample.inputs.buttons));
    EXPECT_GT(countOf(events, KIV_CONTROLLERBUTTONDOWN), 0);
    EXPECT_EQ(countOf(events, KIV_CONTROLLERTOUCHPADDOWN), std::ssize(sample.inputs.fingers));

    bench.feed(sample.resting);
    EXPECT_EQ(bench.inputs().buttons, Buttons{});
    EXPECT_THAT(bench.inputs().fingers, testing::IsEmpty());
  });
}

TEST(EveryPad, HasEachButtonOnItsBit) {
  forEachOpenSample([](const Sample& sample, Bench& bench) {
    for (const auto& [byte, buttons] : sample.button_bytes) {
      std::istringstream words(buttons);
      int bit = 0;
      for (std::string button; words >> button; ++bit) {
        if (button == "?") continue;
        Bytes report = sample.resting[0];
        report[byte] ^= 1 << bit;
        bench.feed(sample.sealed(report));
        EXPECT_EQ(bench.inputs().buttons, button == "-" ? Buttons{} : Buttons{std::stoi(button)})
            << "byte " << byte << " bit " << bit;
      }
    }
  });
}

// A driver that reads past the count through its view gets zeros, which shows here; one that does so through a pointer
// is stopped by the address sanitizer.
TEST(EveryPad, TakesNothingFromBeyondTheEndOfACutReport) {
  forEachOpenSample([](const Sample& sample, Bench& bench) {
    for (const Bytes& whole : sample.active) {
      for (size_t size = 1; size < whole.size(); ++size) {
        SCOPED_TRACE(testing::Message() << size << " of the " << whole.size() << " bytes of report " << +whole[0]);
        const Bytes cut(whole.begin(), whole.begin() + size);
        for (const Bytes& report : std::set<Bytes>{cut, sample.sealed(cut)}) {
          // It must not hide what the next whole report changes, nor change what the last one said.
          bench.feed(sample.resting);
          bench.feed(report);
          if (sample.other_layouts.contains(size)) continue;
          bench.feed(sample.active);
          ASSERT_EQ(bench.inputs(), sample.inputs);
          bench.feed(report);
          ASSERT_EQ(bench.inputs(), sample.inputs);
        }
        takeEvents();
      }
    }
  });
}

TEST(EveryPad, ParsesAndIdlesWithoutAllocating) {
  forEachOpenSample([](const Sample& sample, Bench& bench) {
    const auto round = [&] {
      bench.feed(sample.active);
      bench.feed(sample.resting);
      KIV_FlushEvents(KIV_FIRSTEVENT, KIV_LASTEVENT);
    };
    round();
    round();
    bench.output();

    const AllocationCounter allocations;
    const int enumerations = fake_backend.enumerations;
    const uint32_t start = KIV_GetTicks();
    round();
    for (int i = 0; i < 10; ++i) bench.update();
    EXPECT_LE(allocations.count(), std::ssize(bench.output())) << "only a queued answer may cost a request";
    EXPECT_EQ(fake_backend.enumerations, enumerations);
    EXPECT_EQ(KIV_GetTicks(), start) << "it slept";
  });
}

TEST(EveryPad, IsNotLostWhenAPauseOfTheApplicationEndsWithAWrite) {
  forEachOpenSample([](const Sample& sample, Bench& bench) {
    for (const Bytes& report : sample.active) bench.pad.send(report);
    advanceTime(10'000);
    KIV_JoystickRumble(bench.joystick, 0x4000, 0x4000, 0);
    KIV_JoystickUpdate();  // With the rumble still queued.
    bench.update();
    EXPECT_TRUE(KIV_JoystickGetAttached(bench.joystick));
  });
}

// Runs `attempt` with a new pad for n = 0, 1, ... until it returns false, and unplugs the pad after each.
void forEachMishap(const std::function<bool(const Sample&, FakePad&, int n)>& attempt) {
  forEachSample([&](const Sample& sample) {
    const LeakCheck leaks;
    int attached = 0;
    const Rig rig;
    KIV_AddEventWatch(
        [](void* count, KIV_Event* event) {
          *static_cast<int*>(count) += (event->type == KIV_JOYDEVICEADDED) - (event->type == KIV_JOYDEVICEREMOVED);
          return 0;
        },
        &attached);
    bool more = true;
    for (int n = 0; more; ++n) {
      FakePad pad(sample.script);
      more = attempt(sample, pad, n);
      pad.unplug();
      rig.scan();
      ASSERT_EQ(attached, 0) << n;
      ASSERT_EQ(KIV_NumJoysticks(), 0) << n;
      ASSERT_FALSE(pad.isOpen()) << n;
      takeEvents();
    }
  });
}

TEST(EveryPad, CanBeUnpluggedAtAnyPoint) {
  forEachMishap([](const Sample& sample, FakePad& pad, int calls) {
    pad.unplugAfter(calls);
    useEverything(sample, pad);
    return !pad.isPlugged();
  });
}

TEST(EveryPad, SurvivesRunningOutOfMemory) {
  forEachMishap([](const Sample& sample, FakePad& pad, int allocations) {
    const FailingAllocation failing(allocations + 1);
    useEverything(sample, pad);
    return failing.happened();
  });
}

// Makes the n-th of all the bytes that the pad greets and answers with the first to be missing from its report.
bool cutAtByte(PadScript& script, size_t n) {
  const auto cut = [&n](Bytes& report) {
    if (n < report.size()) {
      report.resize(n);
      return true;
    }
    n -= report.size();
    return false;
  };
  return std::ranges::any_of(script.greeting, cut) ||
         std::ranges::any_of(script.features, [&](auto& feature) { return cut(feature.second); });
}

TEST(EveryPad, BearsACutGreetingOrFeatureReport) {
  forEachMishap([](const Sample& sample, FakePad& pad, int byte) {
    bool is_cut = false;
    pad.edit([&](PadScript& script) { is_cut = cutAtByte(script, byte); });
    useEverything(sample, pad);
    return is_cut;
  });
}

TEST(EveryPad, CanBeClosedByAWatcherInTheMiddleOfAReport) {
  forEachOpenSample([](const Sample& sample, Bench& bench) {
    KIV_AddEventWatch(
        [](void* controller, KIV_Event* event) {
          if (event->type == KIV_JOYBUTTONDOWN) KIV_GameControllerClose(static_cast<KIV_GameController*>(controller));
          return 0;
        },
        bench.controller());
    KIV_JoystickRumble(bench.joystick, 0x4000, 0x4000, 1000);
    takeEvents();
    bench.feed(sample.active);
    // What the report brought is posted after it, whatever the first watcher does.
    EXPECT_GE(countOf(takeEvents(), KIV_JOYBUTTONDOWN), 1);
  });
}

}  // namespace
}  // namespace kiv::test
