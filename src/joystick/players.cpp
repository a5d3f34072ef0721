// Which device each player index belongs to.
#include <algorithm>
#include <cstdint>

#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/vector.h"
#include "joystick/core.h"

using namespace kiv::joystick;

namespace {

// A table of instance ids that reached further would not fit in 2 GiB.
constexpr int kPlayerIndexLimit = (uint32_t{1} << 31) / sizeof(KIV_JoystickID);

// takeSeat keeps both members unique in the table: an index has one holder, and a device has one
// index.
struct Seat {
  int player_index;
  KIV_JoystickID instance_id;
};

// Only the indexes in use, so that a large one costs nothing.
constinit kiv::Vector<Seat>& seats = kiv::immortal<kiv::Vector<Seat>>();

Seat* seatOf(KIV_JoystickID instance_id) {
  return seats.find([=](const Seat& seat) { return seat.instance_id == instance_id; });
}

// Returns -1 for a free index, so instance ids must not be negative.
KIV_JoystickID holderOf(int player_index) {
  const Seat* seat = seats.find([=](const Seat& taken) { return taken.player_index == player_index; });
  return seat ? seat->instance_id : -1;
}

// Room is reserved before anything is erased, so running out of memory leaves the seats as they
// were. Both the index's old holder and the device's old seat go. A negative index only erases,
// which leaves the device without a player.
bool takeSeat(int player_index, KIV_JoystickID instance_id) {
  if (player_index >= kPlayerIndexLimit || !seats.reserve(seats.size() + 1)) return false;
  seats.eraseIf([=](const Seat& seat) { return seat.player_index == player_index || seat.instance_id == instance_id; });
  return player_index < 0 || seats.push({player_index, instance_id});
}

}  // namespace

namespace kiv::joystick {

int playerIndexOf(KIV_JoystickID instance_id) {
  const Seat* seat = seatOf(instance_id);
  return seat ? seat->player_index : -1;
}

// Finds the lowest gap: with 0 and 2 taken, it returns 1.
int firstFreePlayerIndex() {
  int player_index = 0;
  while (holderOf(player_index) >= 0) ++player_index;
  return player_index;
}

void releasePlayerIndex(KIV_JoystickID instance_id) {
  if (const Seat* seat = seatOf(instance_id)) seats.erase(seat);
}

void forgetPlayers() { seats.reset(); }

}  // namespace kiv::joystick

// Gives the index to the device and moves the previous holder to the lowest free one. With A on 0
// and B on 1, assigning 0 to B erases both seats and seats B on 0; index 1 is then free and goes
// to A. The recursion ends there, since a free index displaces nobody.
void KIV_AssignPlayerIndex(int player_index, KIV_JoystickID instance_id) {
  const KIV_JoystickID displaced = holderOf(player_index);
  if (displaced == instance_id) return;
  if (!takeSeat(player_index, instance_id)) {
    kiv::outOfMemory();
    return;
  }
  // The device may be gone from the lists; its seat is kept all the same.
  if (const auto device = deviceOf(instance_id)) device->driver->SetDevicePlayerIndex(device->index, player_index);
  if (displaced >= 0) KIV_AssignPlayerIndex(firstFreePlayerIndex(), displaced);
}

int KIV_JoystickGetDevicePlayerIndex(int device_index) {
  return withDevice(device_index, -1, [](const Device& device) { return playerIndexOf(device.instanceId()); });
}

int KIV_JoystickGetPlayerIndex(KIV_Joystick* joystick) {
  return withJoystick(joystick, -1, [](const KIV_Joystick& open) { return playerIndexOf(open.instance_id); });
}

void KIV_JoystickSetPlayerIndex(KIV_Joystick* joystick, int player_index) {
  const Lock lock;
  if (validate(joystick)) KIV_AssignPlayerIndex(player_index, joystick->instance_id);
}

KIV_Joystick* KIV_JoystickFromPlayerIndex(int player_index) {
  const Lock lock;
  return KIV_JoystickFromInstanceID(holderOf(player_index));
}
