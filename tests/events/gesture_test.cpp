/*
 * Checks the recognition of multi-finger gestures and of single strokes matched against recorded
 * templates, and the saving and loading of those templates. Tests post synthetic touches on two
 * devices and read back the gesture events that follow. `draw` makes a whole stroke with one
 * finger, and `record` arms recording first, so that the same stroke becomes a template whose id
 * it returns. A template is 128 floats, the x and y of 64 points, which `saved` reads back through
 * a stream over memory.
 */
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "base/stream/stream_ptr.h"
#include "events/touch.h"
#include "fixture.h"

namespace kiv::test {
namespace {

constexpr KIV_TouchID kScreen = 5;
constexpr KIV_TouchID kPad = 6;

using Stroke = std::vector<KIV_FPoint>;
using Record = std::array<float, 128>;

// Multiples of 1/128, which floats hold exactly: one leg of 40 steps and one of 23.
const Stroke kCorner = {{0.25, 0.25}, {0.25 + 40 / 128.0, 0.25}, {0.25 + 40 / 128.0, 0.25 + 23 / 128.0}};
const Stroke kZigzag = {{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.8f}, {0.9f, 0.8f}};

class Gestures : public WithEvents {
 protected:
  Gestures() {
    KIV_AddTouchDevice(kScreen, 0, "");
    KIV_AddTouchDevice(kPad, 0, "");
  }
  // Runs before the base class's members are destroyed, so the devices are gone when the leak
  // check ends.
  ~Gestures() override { KIV_TouchShutdown(); }

  static void contact(KIV_FingerID finger, bool down, KIV_FPoint at, KIV_TouchID id = kScreen) {
    KIV_PostTouchContact(id, finger, nullptr, down, at.x, at.y, 1);
  }
  static void move(KIV_FingerID finger, KIV_FPoint to, KIV_TouchID id = kScreen, float pressure = 1) {
    KIV_PostTouchMotion(id, finger, nullptr, to.x, to.y, pressure);
  }

  // Returns the gesture event that follows, or one of type 0.
  static KIV_DollarGestureEvent draw(const Stroke& stroke, KIV_TouchID id = kScreen) {
    for (const KIV_FPoint point : stroke) move(0, point, id);
    // The lower pressure makes this a change although the position is the same.
    move(0, stroke.back(), id, 0.5);  // The path is one event behind.
    contact(0, false, {}, id);
    const auto events = takeEvents(KIV_DOLLARGESTURE, KIV_MULTIGESTURE);
    EXPECT_LE(events.size(), 1U);
    return events.empty() ? KIV_DollarGestureEvent{} : events[0].dollar_gesture;
  }

  static KIV_GestureID record(const Stroke& stroke, KIV_TouchID id = kScreen) {
    EXPECT_EQ(KIV_RecordGesture(id), 1);
    const KIV_DollarGestureEvent event = draw(stroke, id);
    EXPECT_EQ(event.type, KIV_DOLLARRECORD);
    EXPECT_EQ(event.touchid, id);
    return event.gestureid;
  }

  static KIV_MultiGestureEvent takeMulti() {
    return takeEvents(KIV_MULTIGESTURE, KIV_MULTIGESTURE).at(0).multi_gesture;
  }

  // The temporary lives to the end of the caller's full expression, so the stream is still open
  // during the call that it is passed to.
  static StreamPtr over(void* bytes, size_t size) { return StreamPtr(KIV_RWFromMem(bytes, static_cast<int>(size))); }

  static Record saved(KIV_GestureID id) {
    Record points = {};
    EXPECT_EQ(KIV_SaveDollarTemplate(id, over(&points, sizeof points).get()), 1);
    return points;
  }
};

TEST_F(Gestures, TwoFingersPinchAndTurnAboutTheirCentroid) {
  contact(0, true, {0.25, 0.5});
  contact(1, true, {0.75, 0.5});
  move(1, {1, 0.5});
  // The centroid goes from 0.5 to 0.625 and the finger's distance from it from 0.25 to 0.375,
  // hence the pinch of 0.125 without a turn.
  EXPECT_THAT(takeMulti(), testing::FieldsAre(KIV_MULTIGESTURE, testing::_, kScreen, 0, 0.125, 0.625, 0.5, 2));
  move(1, {0.25, 1});
  EXPECT_FLOAT_EQ(takeMulti().dtheta, std::numbers::pi / 2);

  contact(2, true, {1, 0});
  contact(2, false, {});
  move(1, {0.25, 0.5});  // Onto the other finger, and so onto the centroid.
  EXPECT_THAT(takeMulti(), testing::FieldsAre(KIV_MULTIGESTURE, testing::_, kScreen, 0, -0.25, 0.25, 0.5, 2));
  // The finger starts from the centroid, where it has no direction or distance to compare with, so
  // both changes are reported as 0.
  move(1, {0.75, 0.5});
  EXPECT_THAT(takeMulti(), testing::FieldsAre(KIV_MULTIGESTURE, testing::_, kScreen, 0, 0, 0.5, 0.5, 2));
}

TEST_F(Gestures, AFingerWhoseDownWasNotSeenIsIgnored) {
  // With the down event disabled, the gesture code sees the finger move and lift but not land. If
  // the lift were counted all the same, the two fingers below would not add up to 2.
  KIV_EventState(KIV_FINGERDOWN, KIV_DISABLE);
  draw(kCorner);
  KIV_EventState(KIV_FINGERDOWN, KIV_ENABLE);
  contact(0, true, {0, 0});
  contact(1, true, {0.5, 0});
  move(1, {1, 0});
  EXPECT_THAT(takeMulti(), testing::FieldsAre(KIV_MULTIGESTURE, testing::_, kScreen, 0, 0.25, 0.5, 0, 2));
}

TEST_F(Gestures, AStrokeMatchesTheNearestTemplateOfItsDevice) {
  EXPECT_EQ(draw(kCorner).type, 0U);
  const KIV_GestureID corner = record(kCorner);
  const KIV_GestureID zigzag = record(kZigzag);
  ASSERT_NE(corner, zigzag);

  const KIV_DollarGestureEvent replay = draw(kZigzag);
  EXPECT_THAT(replay, testing::FieldsAre(KIV_DOLLARGESTURE, testing::_, kScreen, zigzag, 1, testing::Lt(1),
                                         testing::FloatEq(0.9f), testing::FloatEq(0.8f)));
  EXPECT_EQ(draw({{0.2f, 0.3f}, {0.7f, 0.32f}, {0.69f, 0.6f}}).gestureid, corner);
  // Templates belong to a device, and the pad has none yet.
  EXPECT_EQ(draw(kCorner, kPad).type, 0U);
  EXPECT_EQ(KIV_RecordGesture(99), 0);

  Stroke endless = kZigzag;  // Longer than a path can hold.
  // The y values differ by 0.00001, enough for each motion to be a change, while 1500 of them add
  // only about 0.015 to the length of the stroke.
  for (int i = 0; i < 1500; ++i) endless.push_back({0.9f, i % 2 ? 0.8f : 0.80001f});
  EXPECT_EQ(draw(endless).gestureid, zigzag);
}

// The corner is 63 steps of exactly 1/128 long, so its resampled points are known.
TEST_F(Gestures, ATemplateIsResampledTurnedAndScaledAsFilesExpect) {
  std::array<std::complex<double>, 64> points;
  std::complex<double> centroid;
  for (int i = 0; i < 64; ++i) {
    // Point 40 is the corner: up to there x grows by 1/128 a step, and from there y does.
    points[i] = {0.25 + std::min(i, 40) / 128.0, 0.25 + std::max(i - 40, 0) / 128.0};
    if (i < 63) centroid += points[i] / 64.0;
  }
  const auto turn = std::polar(1.0, std::arg(centroid - points[0]));
  std::array<double, 2> low = {}, high = {};
  std::vector<double> expected;
  for (const auto point : points) {
    const auto turned = (point - centroid) * turn;
    expected.insert(expected.end(), {turned.real(), turned.imag()});
  }
  // Even entries are x and odd ones y, so `i % 2` picks the axis. Each axis is then stretched on
  // its own to a span of 256.
  for (size_t i = 0; i < expected.size(); ++i) {
    low[i % 2] = std::min(low[i % 2], expected[i]);
    high[i % 2] = std::max(high[i % 2], expected[i]);
  }
  for (size_t i = 0; i < expected.size(); ++i) expected[i] *= 256 / (high[i % 2] - low[i % 2]);

  EXPECT_THAT(saved(record(kCorner)), testing::Pointwise(testing::DoubleNear(0.001), expected));
}

TEST_F(Gestures, DegenerateStrokesStillGiveUsableTemplates) {
  // The stroke has no height, so scaling that axis by its span would divide by zero.
  const Stroke line = {{0.25, 0}, {0.25 + 63 / 128.0, 0}};
  const KIV_GestureID id = record(line);
  EXPECT_THAT(saved(id), testing::Each(testing::Not(testing::IsNan())));
  EXPECT_EQ(draw(line).gestureid, id);

  // A single point has no length to resample; a template is stored all the same, filled with
  // zeros.
  const KIV_GestureID tap = record({{0.5, 0.5}});
  EXPECT_STREQ(KIV_GetError(), "ERROR: NumPoints = 0");
  EXPECT_EQ(saved(tap), Record{});
}

TEST_F(Gestures, AnIdHashesSaturatedCoordinates) {
  Record points = {-5.5, NAN, 3.9f, INFINITY, 1e30f, -INFINITY, 200};
  uint64_t hash = 5381;
  // How the first seven floats count in the hash: negative numbers and NaN as 0, 3.9 as 3, and
  // what exceeds 64 bits as the maximum. The multiplication wraps around in unsigned arithmetic.
  for (const uint64_t value : std::array<uint64_t, 128>{0, 0, 3, UINT64_MAX, UINT64_MAX, 0, 200})
    hash = hash * 33 + value;
  ASSERT_EQ(KIV_LoadDollarTemplates(kScreen, over(&points, sizeof points).get()), 1);
  EXPECT_EQ(saved(static_cast<KIV_GestureID>(hash))[6], 200);
  EXPECT_EQ(draw(kCorner).type, 0U);
}

TEST_F(Gestures, TemplatesSurviveAFile) {
  const KIV_GestureID corner = record(kCorner);
  const KIV_GestureID zigzag = record(kZigzag, kPad);
  char file[1100] = {};
  // Two templates take 1024 bytes, so in 1023 just one fits whole.
  EXPECT_EQ(KIV_SaveAllDollarTemplates(over(file, 1023).get()), 1);
  EXPECT_EQ(KIV_SaveAllDollarTemplates(over(file, sizeof file).get()), 2);

  KIV_AddTouchDevice(7, 0, "");
  KIV_RemoveTouchDevice(kScreen);
  EXPECT_FAILS(KIV_SaveDollarTemplate(corner, nullptr), -1, "Unknown gestureId");
  EXPECT_EQ(KIV_SaveDollarTemplate(zigzag, nullptr), 0);
  // With -1 the templates go to each device present, the pad and 7. The 76 bytes left over at the
  // end don't make a whole template and are not counted.
  EXPECT_EQ(KIV_LoadDollarTemplates(-1, over(file, sizeof file).get()), 2);
  EXPECT_EQ(draw(kCorner, kPad).gestureid, corner);
  EXPECT_EQ(draw(kZigzag, 7).gestureid, zigzag);
}

TEST_F(Gestures, LoadingSaysWhyNothingWasStored) {
  Record points = {};
  EXPECT_FAILS(KIV_LoadDollarTemplates(kScreen, nullptr), 0, "");
  EXPECT_FAILS(KIV_LoadDollarTemplates(kScreen, over(&points, 511).get()), -1,
               "could not read any dollar gesture from rwops");
  EXPECT_FAILS(KIV_LoadDollarTemplates(99, over(&points, 512).get()), -1, "given touch id not found");
  {
    // The stream is made before the allocation failure is armed, so the failure strikes the
    // loading and not the stream.
    const StreamPtr stream = over(&points, 512);
    const FailingAllocation no_memory(1);
    EXPECT_FAILS(KIV_LoadDollarTemplates(-1, stream.get()), -1, kOutOfMemory);
  }
  KIV_TouchShutdown();
  EXPECT_FAILS(KIV_LoadDollarTemplates(-1, over(&points, 512).get()), -1, "no gesture touch devices registered");
}

TEST_F(Gestures, RecordingForAllDevicesLastsForGood) {
  EXPECT_EQ(KIV_RecordGesture(-1), 1);
  const KIV_GestureID corner = draw(kCorner).gestureid;
  // The first stroke ended the recording on both devices and its template went to both, so the pad
  // already recognises it.
  EXPECT_THAT(draw(kCorner, kPad), testing::AllOf(testing::Field(&KIV_DollarGestureEvent::type, KIV_DOLLARGESTURE),
                                                  testing::Field(&KIV_DollarGestureEvent::gestureid, corner)));
  // Recorded on the screen alone, yet the pad knows it too: the earlier call for all devices still
  // decides where new templates go.
  const KIV_GestureID zigzag = record(kZigzag);
  EXPECT_EQ(draw(kZigzag, kPad).gestureid, zigzag);
}

}  // namespace
}  // namespace kiv::test
