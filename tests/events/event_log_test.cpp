/*
 * Checks the lines that the event queue logs under the hint KIV_EVENT_LOGGING: their wording for
 * each kind of record, the limits on their texts, and which types each level lets through. The
 * helper `logged` adds one event to the queue and returns the lines captured meanwhile, so an
 * event that is filtered out gives an empty list.
 */
#include <cstring>

#include "fixture.h"

namespace kiv::test {
namespace {

using EventLog = WithEvents;

// The event is added directly, and the type range is of no use to an addition, hence the zeros.
Lines logged(KIV_Event event) {
  CapturedLog log;
  KIV_PeepEvents(&event, 1, KIV_EVENTACTION_ADD, 0, 0);
  return log.take();
}

TEST_F(EventLog, DescribesEachKindOfRecord) {
  // The highest level that changes anything, so that no case below is left out because of its
  // type.
  const ScopedHint everything("KIV_EVENT_LOGGING", "3");
  // The cries for never-sent and unknown ids are the log's fixed wording, not notes of unfinished work.
  const std::pair<KIV_Event, const char*> cases[] = {
      {{.common = {KIV_FIRSTEVENT}}, "KIV_FIRSTEVENT (THIS IS PROBABLY A BUG!)"},
      {{.common = {KIV_QUIT, 9}}, "KIV_QUIT (timestamp=9)"},
      {{.common = {KIV_APP_LOWMEMORY, 9}}, "KIV_APP_LOWMEMORY"},
      {{.common = {KIV_JOYBATTERYUPDATED}}, "UNKNOWN #1543! (Bug? FIXME?)"},
      {{.common = {0x10000}}, "UNKNOWN #65536! (Bug? FIXME?)"},
      {{.display = {KIV_DISPLAYEVENT, 9, 1, 4, -2}},
       "KIV_DISPLAYEVENT (timestamp=9 display=1 event=KIV_DISPLAYEVENT_MOVED data1=-2)"},
      {{.window = {KIV_WINDOWEVENT, 9, 1, 18, 2, 3}},
       "KIV_WINDOWEVENT (timestamp=9 windowid=1 event=KIV_WINDOWEVENT_DISPLAY_CHANGED data1=2 data2=3)"},
      {{.window = {KIV_WINDOWEVENT, 9, 1, 19}},
       "KIV_WINDOWEVENT (timestamp=9 windowid=1 event=UNKNOWN (bug? fixme?) data1=0 data2=0)"},
      {{.keyboard = {KIV_KEYDOWN, 9, 1, 1, 2, {4, 'a', 64}}},
       "KIV_KEYDOWN (timestamp=9 windowid=1 state=pressed repeat=true scancode=4 keycode=97 mod=64)"},
      {{.text_editing = {KIV_TEXTEDITING, 9, 1, "ab", 2, 3}},
       "KIV_TEXTEDITING (timestamp=9 windowid=1 text='ab' start=2 length=3)"},
      {{.mouse_button = {KIV_MOUSEBUTTONUP, 9, 1, 2, 3, 2, 4, 5, 6}},
       "KIV_MOUSEBUTTONUP (timestamp=9 windowid=1 which=2 button=3 state=released clicks=4 x=5 y=6)"},
      {{.mouse_wheel = {KIV_MOUSEWHEEL, 9, 1, 2, 3, 4, 1, 0.5, 2}},
       "KIV_MOUSEWHEEL (timestamp=9 windowid=1 which=2 x=3 y=4 preciseX=0.500000 preciseY=2.000000 direction=flipped)"},
      {{.joy_axis = {KIV_CONTROLLERAXISMOTION, 9, -1, 2, -3}},
       "KIV_CONTROLLERAXISMOTION (timestamp=9 which=-1 axis=2 value=-3)"},
      {{.dollar_gesture = {KIV_DOLLARRECORD, 9, -1, 1LL << 40, 2}},
       "KIV_DOLLARRECORD (timestamp=9 touchid=-1 gestureid=1099511627776 numfingers=2 error=0.000000 x=0.000000 "
       "y=0.000000)"},
      {{.drop = {KIV_DROPBEGIN, 9, nullptr, 1}}, "KIV_DROPBEGIN (file='(null)' timestamp=9 windowid=1)"},
      {{.audio_device = {KIV_AUDIODEVICEADDED, 9, 1, 0}}, "KIV_AUDIODEVICEADDED (timestamp=9 which=1 iscapture=false)"},
      {{.user = {KIV_USEREVENT, 9, 1, 2}}, "KIV_USEREVENT (timestamp=9 windowid=1 code=2 data1=(nil) data2=(nil))"},
      {{.user = {KIV_USEREVENT + 5, 9, 1, 2}},
       "KIV_USEREVENT+5 (timestamp=9 windowid=1 code=2 data1=(nil) data2=(nil))"},
  };
  // Comparing whole lists also checks that each event gives exactly one line.
  for (const auto& [event, line] : cases) EXPECT_EQ(logged(event), Lines{std::string("KIV EVENT: ") + line});
}

TEST_F(EventLog, BoundsItsTexts) {
  const ScopedHint on("KIV_EVENT_LOGGING", "1");
  // The text after the type name is cut to 127 characters, as many as 128 bytes hold with a
  // terminator, although the name alone has 300.
  std::string long_name(300, 'x');
  EXPECT_EQ(logged({.drop = {KIV_DROPFILE, 0, long_name.data()}}).at(0).size(),
            std::strlen("KIV EVENT: KIV_DROPFILE") + 127);

  KIV_Event unterminated;
  // Fills the text array to its last byte without a terminator; the log must stop after its 32
  // characters instead of reading on. The type is set afterwards because this overwrites it too,
  // and the other fields stay meaningless, so just the end of the line is compared.
  std::memset(&unterminated, 'x', sizeof unterminated);
  unterminated.type = KIV_TEXTINPUT;
  EXPECT_THAT(logged(unterminated).at(0), testing::EndsWith("text='" + std::string(32, 'x') + "')"));
}

TEST_F(EventLog, TheLevelChoosesTheTypes) {
  // Pairs of a level and the number of lines that the five types below give together. An empty or
  // negative level logs nothing, and 99 does no more than 3: one of the five stays silent at each
  // level.
  const std::pair<const char*, size_t> levels[] = {{"", 0}, {"-1", 0}, {"1", 1}, {"2", 3}, {"3", 4}, {"99", 4}};
  for (const auto& [level, expected] : levels) {
    // Scoped to the loop body, so one level is undone before the next is set.
    const ScopedHint hint("KIV_EVENT_LOGGING", level);
    size_t lines = 0;
    for (const KIV_EventType type :
         {KIV_KEYUP, KIV_MOUSEMOTION, KIV_SENSORUPDATE, KIV_SYSWMEVENT, KIV_POLL_SENTINEL_EVENT}) {
      lines += logged(events::blankEvent(type)).size();
    }
    EXPECT_EQ(lines, expected) << level;
  }
}

}  // namespace
}  // namespace kiv::test
