/*
 * Keeps the records of the slot file and answers questions about devices from them. Startup takes
 * the path from a hint and loads the file, and later reloads read it again only when its
 * modification time differs. A lookup goes from instance id to device, from there to its gamepad
 * slot, and then to the record. The functions at the end fall back to the device's own data, or to
 * 0, where no record is found.
 */
#include "joystick/virtual_gamepad_info.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string_view>

#include "KIV_rwops.h"
#include "KIV_string.h"
#include "base/hints.h"
#include "base/support/immortal.h"
#include "base/support/vector.h"
#include "base/timer/deadline.h"
#include "joystick/controller/names.h"
#include "joystick/core.h"

namespace {

constexpr uint32_t kCheckIntervalMs = 3000;

struct SlotFile {
  kiv::String path;
  kiv::RateLimit<kCheckIntervalMs> checks;
  // Zero until a load has succeeded.
  time_t loaded_version = 0;  // The modification time.
  kiv::Vector<KIV_VirtualGamepadInfo> records;
};

constinit SlotFile& file = kiv::immortal<SlotFile>();

// The first record for a slot wins.
void store(KIV_VirtualGamepadInfo record) {
  // Also drops the blank record with slot -1 that parse holds before the first header.
  if (record.slot < 0 || KIV_VirtualGamepadInfoForSlot(record.slot)) return;
  static_cast<void>(file.records.push(std::move(record)));
}

// Keys are matched exactly and unknown ones are ignored. Base 0 takes decimal as well as hex, so
// "0x28de" and "10462" give the same vendor.
void setField(KIV_VirtualGamepadInfo& record, std::string_view key, const char* value) {
  if (key == "name") record.name = kiv::String::copy(value);
  if (key == "VID") record.vendor = static_cast<uint16_t>(KIV_strtoul(value, nullptr, 0));
  if (key == "PID") record.product = static_cast<uint16_t>(KIV_strtoul(value, nullptr, 0));
  if (key == "type") record.type = KIV_ControllerTypeFromName(value);
  if (key == "handle") record.handle = KIV_strtoull(value, nullptr, 0);
}

// The text is followed by a terminator.
void parse(char* text, char* end) {
  const auto is_line_break = [](char c) { return c == '\r' || c == '\n'; };
  KIV_VirtualGamepadInfo record;
  // Skips line breaks and the terminators written below, so blank lines and "\r\n" need no special
  // case.
  while ((text = std::find_if(text, end, [&](char c) { return c != '\0' && !is_line_break(c); })) != end) {
    // Cuts the text into lines in place. For a last line without a break, the cut falls on the
    // terminator after the text.
    const char* line = std::exchange(text, std::find_if(text, end, is_line_break));
    *text = '\0';
    if (int slot = 0; KIV_sscanf(line, "[slot %d]", &slot) == 1) {
      // A header ends the record before it and starts a new one with its slot.
      store(std::exchange(record, {.slot = slot}));
    } else if (const char* equals = std::strchr(line, '=')) {
      setField(record, {line, equals}, equals + 1);
    }
  }
  // No header follows the last record, so it is stored here.
  store(std::move(record));
}

}  // namespace

void KIV_VirtualGamepadInfoStartup() {
  if (file.path.assign(kiv::HintValue("SteamVirtualGamepadInfo").get())) KIV_ReloadVirtualGamepadInfo();
}

// Also forgets the path, the loaded version and the check timer, so a new startup begins afresh.
void KIV_VirtualGamepadInfoShutdown() { file = {}; }

bool KIV_ReloadVirtualGamepadInfo() {
  // The path is tested first, so without one no check is spent.
  if (file.path.empty() || !file.checks.pass()) return false;
  struct stat status {};
  if (stat(file.path.c_str(), &status) != 0) return false;
  // Compares for equality, so a file replaced by an older one is loaded too.
  if (status.st_mtime == 0 || status.st_mtime == file.loaded_version) return false;

  size_t size = 0;
  const kiv::Buffer<char> text(static_cast<char*>(KIV_LoadFile(file.path.c_str(), &size)));
  // Keeps the old records and version, so a later check tries again.
  if (!text) return false;
  // Pointers to records handed out earlier end here.
  file.records.clear();
  parse(text.get(), text.get() + size);
  // Uses the time read before the load, so a write during the load with a later time is picked up
  // by a later check.
  file.loaded_version = status.st_mtime;
  return true;
}

const KIV_VirtualGamepadInfo* KIV_VirtualGamepadInfoForSlot(int slot) {
  return file.records.find([=](const KIV_VirtualGamepadInfo& record) { return record.slot == slot; });
}

const KIV_VirtualGamepadInfo* KIV_VirtualGamepadInfoForInstance(KIV_JoystickID instance_id) {
  // Spares the device lookup when there are no records.
  if (file.records.empty()) return nullptr;
  const auto device = kiv::joystick::deviceOf(instance_id);
  return device ? KIV_VirtualGamepadInfoForSlot(device->gamepadSlot()) : nullptr;
}

namespace kiv::joystick {

const char* shownName(KIV_JoystickID instance_id, const char* own_name) {
  const KIV_VirtualGamepadInfo* record = KIV_VirtualGamepadInfoForInstance(instance_id);
  return record ? record->name.get() : own_name;
}

GuidInfo shownIds(KIV_JoystickID instance_id, const KIV_JoystickGUID& guid) {
  const KIV_VirtualGamepadInfo* record = KIV_VirtualGamepadInfoForInstance(instance_id);
  // The record replaces both ids. One that its section left out reads as 0.
  return record ? GuidInfo{record->vendor, record->product} : decodeGuid(guid);
}

uint64_t steamHandleOf(KIV_JoystickID instance_id) {
  const KIV_VirtualGamepadInfo* record = KIV_VirtualGamepadInfoForInstance(instance_id);
  return record ? record->handle : 0;
}

}  // namespace kiv::joystick
