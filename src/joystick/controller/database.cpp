#include "joystick/controller/database.h"

#include <algorithm>
#include <bit>

#include "base/support/bytes.h"
#include "joystick/identity.h"

namespace kiv::controller {
namespace {

constexpr size_t kFirstBucketCount = 128;

// Picks among the records for one GUID, which are offered in the order of their arrival.
class Choice {
 public:
  explicit Choice(uint16_t crc) : crc_(crc) {}

  // True once no later record can do better.
  bool offer(KIV_ControllerMapping* mapping) {
    const bool exact = mapping->crc == crc_;
    if (exact || (!mapping->crc && !best_)) best_ = mapping;
    return exact;
  }

  KIV_ControllerMapping* best() const { return best_; }

 private:
  uint16_t crc_;
  KIV_ControllerMapping* best_ = nullptr;
};

// In a GUID that has no CRC field those bytes are part of a name, and stay.
KIV_JoystickGUID withoutCrc(KIV_JoystickGUID guid) {
  if (joystick::decodeGuid(guid).crc != 0) KIV_SetJoystickGUIDCRC(&guid, 0);
  return guid;
}

KIV_JoystickGUID withoutVersion(KIV_JoystickGUID guid) {
  KIV_SetJoystickGUIDVersion(&guid, 0);
  return guid;
}

}  // namespace

KIV_ControllerMapping* Database::find(KIV_JoystickGUID guid, uint16_t crc) const {
  if (buckets_.empty()) return nullptr;
  guid = withoutCrc(guid);
  Choice choice(crc);
  for (KIV_ControllerMapping* mapping = buckets_[bucketOf(guid)]; mapping; mapping = mapping->next_in_bucket) {
    if (joystick::sameGuid(mapping->guid, guid) && choice.offer(mapping)) break;
  }
  return choice.best();
}

// Only a device without a mapping of its own comes here, so the walk is rare.
KIV_ControllerMapping* Database::findIgnoringVersion(KIV_JoystickGUID guid, uint16_t crc) const {
  guid = withoutVersion(withoutCrc(guid));
  Choice choice(crc);
  for (KIV_ControllerMapping* mapping : listed_) {
    if (joystick::sameGuid(withoutVersion(mapping->guid), guid) && choice.offer(mapping)) break;
  }
  return choice.best();
}

KIV_ControllerMapping* Database::findSameKind(KIV_JoystickGUID guid, std::optional<uint16_t> crc) const {
  if (buckets_.empty()) return nullptr;
  guid = withoutCrc(guid);
  for (KIV_ControllerMapping* mapping = buckets_[bucketOf(guid)]; mapping; mapping = mapping->next_in_bucket) {
    if (joystick::sameGuid(mapping->guid, guid) && mapping->crc == crc) return mapping;
  }
  return nullptr;
}

KIV_ControllerMapping* Database::add(KIV_ControllerMapping mapping) {
  mapping.guid = withoutCrc(mapping.guid);
  auto record = make<KIV_ControllerMapping>();
  if (!record || !makeRoomForOneMore()) return nullptr;
  *record = std::move(mapping);
  KIV_ControllerMapping* added = record.get();
  if (!records_.push(std::move(record))) return nullptr;
  if (!joystick::sameGuid(added->guid, {})) {
    static_cast<void>(listed_.push(added));  // It has the room.
    link(added);
  }
  return added;
}

size_t Database::bucketOf(const KIV_JoystickGUID& guid) const {
  constexpr uint64_t kGoldenRatio = 0x9E3779B97F4A7C15;
  uint64_t hash = loadLE<uint64_t>(guid.data) * kGoldenRatio;
  hash = (std::rotr(hash, 32) ^ loadLE<uint64_t>(guid.data + sizeof hash)) * kGoldenRatio;
  return hash >> (64 - std::countr_zero(buckets_.size()));  // The top bits depend on all of the GUID.
}

bool Database::makeRoomForOneMore() {
  if (listed_.size() < buckets_.size()) return true;
  const size_t count = std::max(2 * buckets_.size(), kFirstBucketCount);
  if (!listed_.reserve(count) || !buckets_.resize(count)) return false;
  std::ranges::fill(buckets_, nullptr);
  for (KIV_ControllerMapping* mapping : listed_) link(mapping);
  return true;
}

void Database::link(KIV_ControllerMapping* mapping) {
  KIV_ControllerMapping** end = &buckets_[bucketOf(mapping->guid)];
  while (*end) end = &(*end)->next_in_bucket;
  mapping->next_in_bucket = nullptr;
  *end = mapping;
}

}  // namespace kiv::controller
