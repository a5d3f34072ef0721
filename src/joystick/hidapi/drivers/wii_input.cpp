/*
 * Cuts a data report into buttons, accelerometer bytes and extension bytes, and posts them as
 * joystick and sensor events. The report id picks the slices in recordOf, then the handler at the
 * end decides from the Input's extension and Motion Plus mode which of the posting helpers read
 * them. Input lasts from report to report and holds the stick calibration, which the axis helper
 * refines with each reading. It must hold the right extension before resetSticks is called and
 * before reports are handled.
 */
#include "joystick/hidapi/drivers/wii_input.h"

#include <algorithm>
#include <numbers>

namespace kiv::hidapi::wii {
namespace {

using enum Button;

constexpr size_t kAccelerometerSize = 3;
constexpr size_t kExtensionSize = 6;
// Eight bytes of sticks, then three of buttons, the last of which also tells the power state.
constexpr size_t kWiiUProSize = 11;

// Offsets count from the id at byte 0. Where there are buttons they fill bytes 1 and 2, and an
// accelerometer bytes 3 to 5. An extension size of 0 means that the report has none.
struct DataLayout {
  uint8_t id;
  bool has_accelerometer;
  uint8_t extension_offset = 0;
  uint8_t extension_size = 0;
};

// The last of the 16 extension bytes of 0x35 is byte 21, the end of a 22 byte report. 0x3D starts
// at 1 because no buttons come before it.
constexpr DataLayout kDataLayouts[] = {
    {0x30, false},       {0x31, true},         {0x32, false, 3, 8},  {0x33, true},         {0x34, false, 3, 19},
    {0x35, true, 6, 16}, {0x36, false, 13, 9}, {0x37, false, 16, 6}, {0x3D, false, 1, 21},
};

// The remote's buttons always have numbers of their own, so that they can be told from an extension's.
constexpr ButtonBit kRemoteButtons[] = {
    {0, 0x01, extraButton(9)},   // Left.
    {0, 0x02, extraButton(10)},  // Right.
    {0, 0x04, extraButton(8)},   // Down.
    {0, 0x08, extraButton(7)},   // Up.
    {0, 0x10, extraButton(4)},   // Plus.
    {1, 0x01, extraButton(3)},   // Two.
    {1, 0x02, extraButton(2)},   // One.
    {1, 0x04, extraButton(1)},   // B.
    {1, 0x08, extraButton(0)},   // A.
    {1, 0x10, extraButton(5)},   // Minus.
    {1, 0x80, extraButton(6)},   // Home.
};
// The same bits once more, as the buttons of a pad. They are posted in addition to the numbers
// above, while the remote itself leads.
constexpr ButtonBit kRemoteAsPad[] = {
    {0, 0x01, Left}, {0, 0x02, Right}, {0, 0x04, Down}, {0, 0x08, Up},   {0, 0x10, Start}, {1, 0x01, Y},
    {1, 0x02, X},    {1, 0x04, A},     {1, 0x08, B},    {1, 0x10, Back}, {1, 0x80, Guide},
};

// Of the Classic and the Wii U Pro Controller, by their labels. Only the latter has the third byte.
constexpr ButtonBit kPadButtons[] = {
    {0, 0x02, RightShoulder},
    {0, 0x04, Start},
    {0, 0x08, Guide},
    {0, 0x10, Back},
    {0, 0x20, LeftShoulder},
    {0, 0x40, Down},
    {0, 0x80, Right},
    {1, 0x01, Up},
    {1, 0x02, Left},
    {1, 0x08, X},
    {1, 0x10, A},
    {1, 0x20, Y},
    {1, 0x40, B},
    {2, 0x01, RightStick},
    {2, 0x02, LeftStick},
};

// Calibrates while the stick is in use. The first reading other than 0 becomes the centre and
// posts nothing, so the stick should be at rest then.
void HIDAPI_DriverWii_PostCalibratedAxis(KIV_Joystick* joystick, Input& input, Axis axis, int reading) {
  StickCalibration& stick = input.sticks[static_cast<size_t>(axis)];
  if (stick.centre == 0) {
    stick.centre = reading;
    return;
  }
  // Widening comes before scaling, so that the reading lies within the travel. The share then
  // stays between 0 and 1, and its divisor cannot be 0 in either branch below.
  stick.travel.widen(reading);

  // How far the reading is from the edge of the dead zone to the end of the travel. With a centre
  // of 128, a dead zone of 10 and a minimum of 40, a reading of 79 gives (79 - 118) / (40 - 118) =
  // 0.5, posted as -16384.
  const auto share = [=](int from, int end) {
    return static_cast<float>(reading - from) / static_cast<float>(end - from);
  };
  int16_t value = 0;
  if (const int edge = stick.centre - stick.dead_zone; reading < edge) {
    value = saturate<int16_t>(share(edge, stick.travel.min) * INT16_MIN);
  }
  if (const int edge = stick.centre + stick.dead_zone; reading > edge) {
    value = saturate<int16_t>(share(edge, stick.travel.max) * INT16_MAX);
  }
  // The vertical readings grow upward, but the posted axis grows downward. The complement mirrors
  // the whole range without overflow, -32768 becoming 32767; 0 is left out as it would become -1
  // and a centred stick would not rest.
  const bool grows_upward = axis == Axis::LeftY || axis == Axis::RightY;
  post(joystick, axis, grows_upward && value != 0 ? static_cast<int16_t>(~value) : value);
}

// A pressed button's bit is clear.
void postPadButtons(KIV_Joystick* joystick, const Input& input, ByteView released) {
  for (const auto& [byte, mask, label] : kPadButtons) {
    // The Classic hands in two bytes, so the entries for the stick buttons are passed over.
    if (!released.has(byte, 1)) continue;
    post(joystick, input.use_labels ? label : nintendo::byPosition(label), !(released[byte] & mask));
  }
  // Both triggers are plain switches here, so they post one of two values.
  post(joystick, Axis::LeftTrigger, axisFromSwitch(!(released[1] & 0x80)));
  post(joystick, Axis::RightTrigger, axisFromSwitch(!(released[1] & 0x04)));
}

// The readings have ten bits.
void postAcceleration(KIV_Joystick* joystick, KIV_SensorType sensor, float units_per_g, int x, int y, int z) {
  // The middle of the ten bits means no acceleration. At 100 units per g, a reading of 612 is 1 g.
  constexpr int kZero = 512;
  const auto scaled = [=](int reading) { return static_cast<float>(reading - kZero) / units_per_g * kStandardGravity; };
  // The sensor's axes differ from the device's: x changes its sign, and y and z trade places.
  postSensor(joystick, sensor, 0, {-scaled(x), scaled(z), scaled(y)});
}

// The lowest bits fill gaps among the buttons.
void postRemoteAcceleration(KIV_Joystick* joystick, const Record& record) {
  const auto& [buttons, high, extension] = record;
  // X finds both of its low bits in the first button byte. Y and z find just bit 1 in the second,
  // and their bit 0 stays 0.
  postAcceleration(joystick, KIV_SENSORTYPE_ACCELEROMETER, 100, high[0] << 2 | (buttons[0] >> 5 & 3),
                   high[1] << 2 | (buttons[1] >> 4 & 2), high[2] << 2 | (buttons[1] >> 5 & 2));
}

// A Motion Plus that passes the data through takes some of the lowest bits for itself.
void postNunchuk(KIV_Joystick* joystick, Input& input, ByteView data) {
  const bool passed_through = input.motion_plus == MotionPlusMode::WithNunchuk;
  const uint8_t low = data[5];
  // The two buttons sit in bits 2 and 3 when passed through, otherwise in bits 0 and 1. The shift
  // lets the same masks serve both.
  const int released = passed_through ? low >> 2 : low;
  post(joystick, LeftShoulder, !(released & 0x02));
  post(joystick, Axis::LeftTrigger, axisFromSwitch(!(released & 0x01)));
  HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, Axis::LeftX, data[0]);
  HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, Axis::LeftY, data[1]);
  if (!input.sensors_on) return;

  const int x = data[2] << 2 | (passed_through ? low >> 3 & 2 : low >> 2 & 3);
  const int y = data[3] << 2 | (passed_through ? low >> 4 & 2 : low >> 4 & 3);
  // Passed through, bit 0 of data[4] is the plug flag and must be masked off, while bits 6 and 7
  // of the last byte become bits 2 and 1. With data[4] = 0x81 and low = 0xC0 the result is 0x200 |
  // 6 = 518.
  const int z = passed_through ? (data[4] << 2 & 0x3F8) | (low >> 5 & 6) : data[4] << 2 | low >> 6;
  postAcceleration(joystick, KIV_SENSORTYPE_ACCELEROMETER_LEFT, 200, x, y, z);
}

// Passed through, up and left have moved to the lowest bits of the left stick.
void postClassic(KIV_Joystick* joystick, Input& input, ByteView data) {
  const bool passed_through = input.motion_plus == MotionPlusMode::WithClassic;
  std::array<uint8_t, 2> released = {data[4], data[5]};
  // Puts up and left back where kPadButtons expects them, in place of the two format flags. The
  // plug flag in data[4] can stay, as no entry uses that bit.
  if (passed_through) released[1] = (data[5] & 0xFC) | (data[0] & 1) | (data[1] & 1) << 1;
  postPadButtons(joystick, input, released);

  // Bit 0 of the left stick carries a button when passed through, and would make the stick jitter
  // by one if kept.
  const int stick_bits = passed_through ? 0x3E : 0x3F;
  // The five bits are spread over three bytes, highest first. The bytes 0x80, 0x40 and 0x80 give
  // 16 + 2 + 1 = 19.
  const int right_x = (data[0] >> 3 & 0x18) | (data[1] >> 5 & 0x06) | data[2] >> 7;
  HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, Axis::LeftX, data[0] & stick_bits);
  HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, Axis::LeftY, data[1] & stick_bits);
  HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, Axis::RightX, right_x);
  HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, Axis::RightY, data[2] & 0x1F);
}

void postWiiUPro(KIV_Joystick* joystick, Input& input, ByteView data) {
  // Both horizontal axes come before both vertical ones, unlike the order of the calibrations.
  constexpr Axis kStickOrder[] = {Axis::LeftX, Axis::RightX, Axis::LeftY, Axis::RightY};
  postPadButtons(joystick, input, data.sub(8));
  ByteReader sticks(data);
  for (const Axis axis : kStickOrder) HIDAPI_DriverWii_PostCalibratedAxis(joystick, input, axis, sticks.le<uint16_t>());

  // Byte 10 is shared: bits 0 and 1 are the stick buttons, bits 2 and 3 the power source, and the
  // upper four the battery level.
  const bool wired = (data[10] & 0x0C) == 0x08;
  KIV_PostJoystickBattery(
      joystick, wired ? KIV_JOYSTICKPOWER_WIRED : gradeBattery(data[10] >> 4, {.low = 1, .medium = 2, .full = 4}));
}

// Each axis has 14 bits, and picks one of two ranges by itself.
void postGyroscope(KIV_Joystick* joystick, ByteView data) {
  // The low eight bits have a byte of their own, and the high six sit above the flags in data[3 +
  // axis]. A reading 4096 above the middle is 220 degrees per second in the slow range and 1000 in
  // the fast one, before it is turned into radians.
  const auto rate = [&](size_t axis, bool slow) {
    constexpr int kZero = 8192;
    const int reading = (data[3 + axis] >> 2 << 8 | data[axis]) - kZero;
    const float degrees = static_cast<float>(reading * (slow ? 440 : 2000)) / kZero;
    return degrees * std::numbers::pi_v<float> / 180;
  };
  // The range flags are not stored in step with the axes: data[3] has those of axes 2 and 0,
  // data[4] that of axis 1.
  postSensor(joystick, KIV_SENSORTYPE_GYROSCOPE, 0,
             {-rate(2, data[3] & 0x01), rate(0, data[3] & 0x02), rate(1, data[4] & 0x02)});
}

}  // namespace

std::optional<Record> recordOf(ByteView data_report) {
  const DataLayout* layout = std::ranges::find(kDataLayouts, data_report[0], &DataLayout::id);
  if (layout == std::end(kDataLayouts)) return std::nullopt;
  Record record;
  if (layout->id != kExtensionOnly) record.buttons = data_report.sub(1, 2);
  if (layout->has_accelerometer) record.accelerometer = data_report.sub(3, kAccelerometerSize);

  // An empty socket reads as all ones.
  const ByteView extension = data_report.sub(layout->extension_offset, layout->extension_size);
  // A layout without an extension gives an empty view, in which nothing is found, so the record's
  // extension stays empty then too.
  if (std::ranges::any_of(extension, [](uint8_t byte) { return byte != 0xFF; })) record.extension = extension;
  return record;
}

// Must match what the handler posts: the eleven remote buttons come on top for everything but the
// Wii U Pro Controller.
int Input::buttonCount() const {
  return kStandardButtons + (extension == Extension::WiiUPro ? 0 : static_cast<int>(std::size(kRemoteButtons)));
}

// Sets the centres back to 0 as well, so that the next reading of each axis becomes its centre.
// The ranges are first guesses that widen with use; an unknown extension gets those of the
// Nunchuk.
void Input::resetSticks() {
  constexpr StickCalibration kNunchuk = {{40, 215}, 10};
  constexpr StickCalibration kClassicLeft = {{9, 54}, 4};
  constexpr StickCalibration kClassicRight = {{5, 26}, 2};
  constexpr StickCalibration kWiiUPro = {{1000, 3000}, 100};
  if (extension == Extension::Classic) {
    sticks = {kClassicLeft, kClassicLeft, kClassicRight, kClassicRight};
  } else {
    sticks.fill(extension == Extension::WiiUPro ? kWiiUPro : kNunchuk);
  }
}

// Compares the plug flag with the known extension and can only raise the mark, not clear it. A
// Nunchuk reported as unplugged raises it, as does None reported as plugged; an unknown extension
// has nothing to compare.
void Input::notePlugState(bool plugged) {
  if (extension != Extension::Unknown && plugged != (extension != Extension::None)) extension_changed = true;
}

// The record is taken by value because its extension may be emptied on the way.
void HIDAPI_DriverWii_HandleDataReport(KIV_Joystick* joystick, Input& input, Record record) {
  ByteView& data = record.extension;
  if (input.extension == Extension::WiiUPro) {
    if (data.has(kWiiUProSize)) postWiiUPro(joystick, input, data);
    return;
  }

  // The flags in the last two bytes exist just while a Motion Plus is active. Without one the same
  // bits belong to the extension's own data.
  if (input.motion_plus != MotionPlusMode::Inactive && data.has(kExtensionSize)) {
    if (data[5] & 0x01) return;  // Not in its format: it is still starting.
    input.notePlugState(data[4] & 0x01);
    if (data[5] & 0x02) {
      if (input.sensors_on) postGyroscope(joystick, data);
      // These bytes were the gyroscope's. Emptying the view keeps the Nunchuk and Classic code
      // below from reading them as sticks and buttons.
      data = {};
    }
  }

  postButtons(joystick, record.buttons, kRemoteButtons);
  if (input.remoteLeads()) postButtons(joystick, record.buttons, kRemoteAsPad);
  if (input.extension == Extension::Nunchuk && data.has(kExtensionSize)) postNunchuk(joystick, input, data);
  if (input.extension == Extension::Classic && data.has(kExtensionSize)) postClassic(joystick, input, data);
  if (input.sensors_on && record.accelerometer.has(kAccelerometerSize)) postRemoteAcceleration(joystick, record);
}

}  // namespace kiv::hidapi::wii
