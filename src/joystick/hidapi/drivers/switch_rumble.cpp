/*
 * Turns two 16-bit strengths into motor bytes and spaces out the packets that carry them. A
 * request goes out at once if nothing is held and 30 ms have passed since the last write;
 * otherwise it is merged into what is held, for a later update to send. While the motors run and
 * nothing is held, updates repeat the current bytes after 50 ms. Both delays are measured from
 * write_ticks, which every write here renews.
 */
#include "joystick/hidapi/drivers/switch_rumble.h"

#include <algorithm>
#include <utility>

#include "base/support/failure.h"

namespace kiv::hidapi::nintendo {
namespace {

constexpr uint64_t kLeastGapMs = 30;
constexpr uint64_t kRepeatMs = 50;

// The greatest strength of each of the pad's amplitude steps.
constexpr uint16_t kAmplitudeSteps[] = {
    0,     514,   775,   921,   1096,  1303,  1550,  1843,  2192,  2606,  3100,  3686,  4383,  5213,  6199,
    7372,  7698,  8039,  8395,  8767,  9155,  9560,  9984,  10426, 10887, 11369, 11873, 12398, 12947, 13520,
    14119, 14744, 15067, 15397, 15734, 16079, 16431, 16790, 17158, 17534, 17918, 18310, 18711, 19121, 19540,
    19967, 20405, 20851, 21308, 21775, 22251, 22739, 23236, 23745, 24265, 24797, 25340, 25894, 26462, 27041,
    27633, 28238, 28856, 29488, 30134, 30794, 31468, 32157, 32861, 33581, 34316, 35068, 35836, 36620, 37422,
    38242, 39079, 39935, 40809, 41703, 42616, 43549, 44503, 45477, 46473, 47491, 48531, 49593, 50679, 51789,
    52923, 54082, 55266, 56476, 57713, 58977, 60268, 61588, 62936, 64315, 65535};
static_assert(std::size(kAmplitudeSteps) == 101 && std::ranges::is_sorted(kAmplitudeSteps));

// Rounds up to the next step: 600 lies between 514 and 775 and gives step 2. As the table ends
// with 65535, the result is at most 100.
int stepOf(uint16_t strength) {
  return static_cast<int>(std::ranges::lower_bound(kAmplitudeSteps, strength) - std::begin(kAmplitudeSteps));
}

// Two fixed frequencies, each with its amplitude. The low band's lowest bit shares a byte with its frequency.
MotorBytes motorBytes(uint16_t low, uint16_t high) {
  constexpr uint8_t kHighFrequency = 0x74;
  constexpr uint8_t kLowFrequency = 0x3D;
  if (low == 0 && high == 0) return kMotorAtRest;
  const int low_step = stepOf(low);
  // A low strength of 1303 is step 5. Its odd bit makes the third byte 0x3D | 0x80 = 0xBD, and the
  // rest makes the fourth 0x40 + 2 = 0x42. Step 100 gives 0xC8 for the high band and 0x72 for the
  // low one, so neither overflows.
  return {kHighFrequency, static_cast<uint8_t>(2 * stepOf(high)),
          static_cast<uint8_t>(kLowFrequency | low_step % 2 << 7), static_cast<uint8_t>(0x40 + low_step / 2)};
}

bool hasRested(const SwitchRumble& rumble, uint64_t ms) { return KIV_GetTicks64() - rumble.write_ticks >= ms; }

int HIDAPI_DriverSwitch_WriteRumble(SwitchRumble& rumble) {
  // Noted even if the write then fails. The link already has the new bytes, so as long as the
  // motors are active the next repeat sends them again.
  rumble.write_ticks = KIV_GetTicks64();
  return rumbleResult(sendMotors(rumble.link));
}

int HIDAPI_DriverSwitch_EncodeRumble(SwitchRumble& rumble, uint16_t low, uint16_t high) {
  rumble.link.motors = motorBytes(low, high);
  rumble.active = low != 0 || high != 0;
  return HIDAPI_DriverSwitch_WriteRumble(rumble);
}

// Sends at most one packet a call. A stop held behind a strength waits for another gap, so a short
// pulse is still felt. The result 0 can also mean that nothing was due.
int HIDAPI_DriverSwitch_PaceRumble(SwitchRumble& rumble) {
  if (!hasRested(rumble, kLeastGapMs)) return 0;
  if (const uint32_t strength = std::exchange(rumble.held_strength, 0)) {
    return HIDAPI_DriverSwitch_EncodeRumble(rumble, static_cast<uint16_t>(strength >> 16),
                                            static_cast<uint16_t>(strength));
  }
  return std::exchange(rumble.stop_held, false) ? HIDAPI_DriverSwitch_EncodeRumble(rumble, 0, 0) : 0;
}

}  // namespace

int requestRumble(SwitchRumble& rumble, uint16_t low, uint16_t high) {
  // What is held may be due by now. If it goes out here, the gap starts again and the new request
  // is held below.
  if (rumble.held_strength != 0 && HIDAPI_DriverSwitch_PaceRumble(rumble) < 0) return failed();
  rumble.stop_held = false;  // It is older than this request, and must not end it.
  if (rumble.held_strength == 0 && hasRested(rumble, kLeastGapMs)) {
    return HIDAPI_DriverSwitch_EncodeRumble(rumble, low, high);
  }

  // With the low band on top, it decides the comparison first: low 2 with high 0 is 0x20000 and
  // beats low 1 with high 65535, 0x1FFFF.
  const uint32_t strength = uint32_t{low} << 16 | high;
  // A stop counts as 0 here, so it leaves a held strength in place and is noted beside it.
  rumble.held_strength = std::max(rumble.held_strength, strength);
  rumble.stop_held = strength == 0;
  return 0;
}

void keepRumbling(SwitchRumble& rumble) {
  if (rumble.held_strength != 0 || rumble.stop_held) {
    HIDAPI_DriverSwitch_PaceRumble(rumble);
  } else if (rumble.active && hasRested(rumble, kRepeatMs)) {
    HIDAPI_DriverSwitch_WriteRumble(rumble);
  }
}

void resetRumble(SwitchRumble& rumble) {
  // The time of the last write is kept, so the next request still observes the gap.
  rumble.link.motors = kMotorAtRest;
  rumble.active = rumble.stop_held = false;
  rumble.held_strength = 0;
}

}  // namespace kiv::hidapi::nintendo
