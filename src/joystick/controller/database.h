// The mappings that are known, in the order of their arrival and indexed by GUID.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "KIV_joystick.h"
#include "base/support/owned.h"
#include "base/support/string.h"
#include "base/support/vector.h"

namespace kiv::controller {

// A mapping gives way only to one of at least its own priority.
enum class Priority { BuiltIn, Application, User };

}  // namespace kiv::controller

struct KIV_ControllerMapping {
  KIV_JoystickGUID guid;  // Without its CRC, which lives in the text.
  kiv::String name;
  kiv::String elements;         // All that follows the name.
  std::optional<uint16_t> crc;  // The value of the "crc:" field.
  kiv::controller::Priority priority;
  KIV_ControllerMapping* next_in_bucket = nullptr;
};

namespace kiv::controller {

// A record keeps its address and its GUID until the database is cleared.
class Database {
 public:
  // Of the records for this GUID, whatever its own CRC, the one that asks for `crc` or else the first that asks for
  // none.
  KIV_ControllerMapping* find(KIV_JoystickGUID guid, uint16_t crc) const;
  KIV_ControllerMapping* findIgnoringVersion(KIV_JoystickGUID guid, uint16_t crc) const;
  // The record for this GUID that asks for `crc`, or that asks for none when it is empty: the one a new text replaces.
  KIV_ControllerMapping* findSameKind(KIV_JoystickGUID guid, std::optional<uint16_t> crc) const;

  // Null without memory. A record whose GUID is all zero is kept, but neither found nor listed.
  KIV_ControllerMapping* add(KIV_ControllerMapping mapping);

  std::span<KIV_ControllerMapping* const> listed() const { return listed_; }

 private:
  size_t bucketOf(const KIV_JoystickGUID& guid) const;
  bool makeRoomForOneMore();
  void link(KIV_ControllerMapping* mapping);

  Vector<Owned<KIV_ControllerMapping>> records_;
  Vector<KIV_ControllerMapping*> listed_;
  Vector<KIV_ControllerMapping*> buckets_;  // A power of two of chains, each in the order of arrival.
};

}  // namespace kiv::controller
