/*
 * Stores controller mappings and decides which one a device gets. Lines from the built-in table, a
 * file, a hint, the application and the generators all end in KIV_AddMappingForGUID, which parses
 * a line, adds or updates a record and has the controllers that use it bound again. Lookups go
 * from stored records to generated ones, then to the driver's description and the default mapping.
 * All of this works on one shared State under the joystick lock, which the public functions take
 * themselves and the internal ones expect to be held.
 */
#include "joystick/controller/mappings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "KIV_hints.h"
#include "KIV_platform.h"
#include "KIV_string.h"
#include "base/android_calls.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/immortal.h"
#include "base/support/text.h"
#include "joystick/controller/built_in_mappings.h"
#include "joystick/controller/controller.h"
#include "joystick/controller/generation.h"
#include "joystick/controller/names.h"
#include "joystick/core.h"
#include "joystick/identity.h"
#include "joystick/outside_calls.h"

using namespace kiv::controller;
using kiv::String;
using kiv::joystick::Lock;

namespace {

constexpr size_t kGuidDigits = 32;
constexpr size_t kMaxHintNameLength = 127;
constexpr size_t kMaxPathLength = 1023;
constexpr char kCrcKey[] = "crc:";
constexpr char kPlatformKey[] = "platform:";

// The default is a plain pointer to a record that the database owns, so a record must keep its
// address while others are added.
struct State {
  Database database;
  KIV_ControllerMapping* default_mapping = nullptr;
};

constinit State& state = kiv::immortal<State>();

// The start of a text, with a terminator.
template <size_t kMaxLength>
struct Terminated {
  // Longer input is cut to the limit. The array is zeroed before this copy, and its extra byte
  // remains as the terminator.
  explicit Terminated(std::string_view from) { std::ranges::copy(kiv::head(from, kMaxLength), text); }
  char text[kMaxLength + 1] = {};
};

// "hint:NAME", "hint:!NAME", and either with a default: "hint:NAME:=1".
bool hintAllows(const char* line) {
  const char* condition = afterKey(line, "hint:");
  if (!condition) return true;
  const bool negated = *condition == '!';
  // Adding the bool steps over the "!" when there is one.
  const char* name = condition + negated;
  const char* rest = name + std::strcspn(name, ",:");
  // For "hint:!NAME:=1," the rest is ":=1,", so an unset hint counts as true, and the negation
  // then refuses the line.
  const bool fallback = std::strncmp(rest, ":=", 2) == 0 && KIV_atoi(rest + 2) != 0;
  return (KIV_GetHintBoolean(Terminated<kMaxHintNameLength>({name, rest}).text, fallback) != 0) != negated;
}

// Both bounds are inclusive and one line may carry both. A level outside them sets the error text
// and returns a negative value, unlike a failed hint condition, which is passed over quietly.
int checkSdkLevel(const char* line) {
  const char* minimum = afterKey(line, "sdk>=:");
  const char* maximum = afterKey(line, "sdk<=:");
  if (!minimum && !maximum) return 0;
  const int level = KIV_GetAndroidSDKVersion();
  if (minimum && level < KIV_atoi(minimum)) {
    return kiv::fail("SDK version %d < minimum version %d", level, KIV_atoi(minimum));
  }
  if (maximum && level > KIV_atoi(maximum)) {
    return kiv::fail("SDK version %d > maximum version %d", level, KIV_atoi(maximum));
  }
  return 0;
}

// What must stand between `fields` and a further field.
const char* separatorAfter(std::string_view fields) { return fields.empty() || fields.ends_with(',') ? "" : ","; }

std::optional<uint16_t> crcField(const char* elements) {
  const char* digits = afterKey(elements, kCrcKey);
  if (!digits) return std::nullopt;
  // The digits are hexadecimal and parsing stops at the comma, so "crc:1a2b," gives 0x1a2b.
  return static_cast<uint16_t>(KIV_strtol(digits, nullptr, 16));
}

String withCrcField(const char* elements, uint16_t crc) {
  const char* old_field = std::strstr(elements, kCrcKey);
  // With no field yet, "a:b0" and 0x1a2b give "a:b0,crc:1a2b,".
  if (!old_field) return String::format("%s%s%s%.4x,", elements, separatorAfter(elements), kCrcKey, crc);
  // An existing field is replaced where it stands, so "crc:0000,a:b0," becomes "crc:1a2b,a:b0,".
  // Without a comma behind the old digits, nothing follows them.
  const char* rest = afterKey(old_field, ",");
  return String::format("%.*s%s%.4x,%s", static_cast<int>(old_field - elements), elements, kCrcKey, crc,
                        rest ? rest : "");
}

// The line's own GUID field is not read. `existed` tells whether the record was there before.
KIV_ControllerMapping* KIV_AddMappingForGUID(KIV_JoystickGUID guid, const char* line, bool* existed,
                                             Priority priority) {
  const char* name = afterKey(line, ",");
  const char* elements = name ? afterKey(name, ",") : nullptr;
  KIV_ControllerMapping fresh = {.guid = guid, .priority = priority};
  if (elements) fresh.name = String::copy(fieldAt(name));
  // A line with fewer than two commas has no elements, so the name was left unset and the line is
  // refused here.
  if (!fresh.name) return kiv::fail("Couldn't parse name from %s", line);

  const uint16_t guid_crc = kiv::joystick::decodeGuid(guid).crc;
  // A checksum in the GUID overrides the one in the line, so record and text agree. With zero in
  // the GUID, the line's own crc field stays, if it has one.
  fresh.elements = guid_crc != 0 ? withCrcField(elements, guid_crc) : String::copy(elements);
  if (!fresh.elements) return kiv::fail("Couldn't parse %s", line);
  // Reading the value back from the final text covers both cases above, including a line without
  // any crc field.
  fresh.crc = crcField(fresh.elements.get());

  KIV_ControllerMapping* mapping = state.database.findSameKind(guid, fresh.crc);
  if (existed) *existed = mapping != nullptr;
  if (!mapping) {
    mapping = state.database.add(std::move(fresh));
    if (!mapping) return kiv::outOfMemory();
  } else if (priority >= mapping->priority) {
    mapping->name = std::move(fresh.name);
    mapping->elements = std::move(fresh.elements);
    mapping->crc = fresh.crc;
    mapping->priority = priority;
  } else {
    // A line of lower priority changes nothing, so no controller needs binding again; the caller
    // gets the stronger record and learns that it existed.
    return mapping;
  }
  rebindUsersOf(mapping);
  return mapping;
}

// Storing the line lets the next lookup of this GUID find it without generating it again. The
// built-in priority lets a later line of equal or higher priority replace it.
KIV_ControllerMapping* addGenerated(const KIV_JoystickGUID& guid, const MappingLine& line) {
  return KIV_AddMappingForGUID(guid, line.text(), nullptr, Priority::BuiltIn);
}

// Cuts a text into its lines, in place; it needs room for a terminator behind it.
template <class Visitor>
void forEachLine(char* text, size_t size, Visitor visit) {
  for (char* const end = text + size; text < end; ++text) {
    // The exchange keeps the line's start and moves the cursor to its newline, or to the end. For
    // "A\nB" the terminators land at offsets 1 and 3, the latter just past the text, hence the
    // extra byte. Empty lines are visited as empty strings.
    const char* line = std::exchange(text, std::find(text, end, '\n'));
    *text = '\0';
    visit(line);
  }
}

bool isForThisPlatform(const char* line) {
  const char* platform = afterKey(line, kPlatformKey);
  // The platform field must be closed by a comma; a line without the field, or with an unclosed
  // one, is skipped.
  return platform && std::strchr(platform, ',') && kiv::equalsIgnoringCase(fieldAt(platform), KIV_GetPlatform());
}

void loadBuiltInMappings() {
  for (const BuiltInMapping& row : builtInMappings()) {
    MappingLine line;
    // The conditions travel inside the line, where KIV_AddMappingWithPriority looks for them; a
    // row whose condition fails is left out and the loop goes on.
    line.append("%s,%s,%s%s%s", row.guid, row.name, row.layout, row.sdk_condition, row.hint_condition);
    KIV_AddMappingWithPriority(line.text(), Priority::BuiltIn);
  }
}

String mappingFilePath() {
  const kiv::HintValue configured("KIV_GAMECONTROLLERCONFIG_FILE");
  // An empty setting counts as none and falls back to the file in internal storage. Without a
  // storage path the result is an unset String, which the caller tests.
  if (configured.get() && *configured.get()) return String::copy(configured.get());
  const char* storage = KIV_AndroidGetInternalStoragePath();
  return storage ? String::format("%s/controller_map.txt", storage) : String();
}

void loadMappingFile() {
  const String path = mappingFilePath();
  // An overlong path is ignored rather than cut, since a cut one would name another file.
  if (!path || path.view().size() > kMaxPathLength) return;
  // A file that cannot be opened arrives as a null stream, which the callee refuses. The lines
  // that pass its platform test are added with the application's priority, not the user's.
  KIV_GameControllerAddMappingsFromRW(KIV_RWFromFile(path.get(), "rb"), KIV_TRUE);
}

void loadMappingHint() {
  String lines;
  // The hint is copied because forEachLine writes terminators into its text. These lines need no
  // platform field.
  if (!lines.assign(kiv::HintValue("KIV_GAMECONTROLLERCONFIG").get()) || !lines) return;
  forEachLine(lines.get(), lines.view().size(),
              [](const char* line) { KIV_AddMappingWithPriority(line, Priority::User); });
}

kiv::Buffer<char> readWhole(KIV_RWops* stream, size_t& size) {
  const int64_t length = KIV_RWsize(stream);
  if (length < 0) return kiv::fail("Could not read DB");
  size = static_cast<size_t>(length);
  // The extra byte is the room that forEachLine needs behind the last line.
  auto text = kiv::allocate<char>(size + 1);
  if (!text) return kiv::fail("Could not allocate space to read DB into memory");
  // The text is read as one object of the full size, so a short read counts as a failure. An empty
  // stream skips the read, which would return 0 and look like an error.
  if (size > 0 && KIV_RWread(stream, text.get(), size, 1) != 1) return kiv::fail("Could not read DB");
  return text;
}

char* formatLine(const KIV_JoystickGUID& guid, const KIV_ControllerMapping& mapping, bool add_platform) {
  char digits[kGuidDigits + 1];
  KIV_GUIDToString(guid, digits, sizeof digits);
  const char* elements = mapping.elements.c_str();
  // The separator avoids a doubled comma: "a:b0" and "a:b0," both lead to "a:b0,platform:" and the
  // platform's name.
  String line = add_platform ? String::format("%s,%s,%s%s%s%s", digits, mapping.name.c_str(), elements,
                                              separatorAfter(elements), kPlatformKey, KIV_GetPlatform())
                             : String::format("%s,%s,%s", digits, mapping.name.c_str(), elements);
  if (!line) return kiv::outOfMemory();
  // Ownership passes to the caller, who must free the text.
  return line.release();
}

kiv::Failure notAvailable() { return kiv::fail("Mapping not available"); }

}  // namespace

KIV_ControllerMapping* KIV_FindMappingForGUID(KIV_JoystickGUID guid, bool exact) {
  const uint16_t crc = kiv::joystick::decodeGuid(guid).crc;
  KIV_ControllerMapping* mapping = state.database.find(guid, crc);
  // The version is ignored only after the exact search has failed and if the caller permits it.
  return mapping || exact ? mapping : state.database.findIgnoringVersion(guid, crc);
}

void KIV_LoadInitialMappings() {
  loadBuiltInMappings();
  loadMappingFile();
  loadMappingHint();
}

// Replacing the whole state clears the default pointer along with the record it points to.
void KIV_FreeControllerMappings() { state = {}; }

int KIV_AddMappingWithPriority(const char* line, Priority priority) {
  if (!line) return kiv::invalidParameter("mappingString");
  if (!hintAllows(line)) return 0;
  if (checkSdkLevel(line) < 0) return kiv::failed();
  if (!std::strchr(line, ',')) return kiv::fail("Couldn't parse GUID from %s", line);

  const std::string_view guid_field = fieldAt(line);
  // A field longer than 32 digits is cut. The word "default" goes through the same conversion, and
  // its record is filed under whatever GUID that gives.
  const KIV_JoystickGUID guid = KIV_GUIDFromString(Terminated<kGuidDigits>(guid_field).text);
  bool existed = false;
  KIV_ControllerMapping* mapping = KIV_AddMappingForGUID(guid, line, &existed, priority);
  if (!mapping) return kiv::failed();
  // An update needs no change to the default pointer, since the record stays the same object.
  if (existed) return 0;
  if (kiv::equalsIgnoringCase(guid_field, "default")) state.default_mapping = mapping;
  return 1;
}

KIV_ControllerMapping* KIV_FindOrCreateMappingForGUID(KIV_JoystickGUID guid) {
  // The GUID itself decides whether a mapping for another version may stand in.
  if (auto* mapping = KIV_FindMappingForGUID(guid, !KIV_GUIDAllowsVersionlessMatch(guid))) return mapping;
  const std::optional<MappingLine> generated = generateMapping(guid);
  return generated ? addGenerated(guid, *generated) : nullptr;
}

KIV_ControllerMapping* KIV_MappingForDeviceIndex(int device_index) {
  const int count = KIV_NumJoysticks();
  if (device_index < 0 || device_index >= count) return kiv::fail("There are %d joysticks available", count);
  const KIV_JoystickGUID guid = KIV_JoystickGetDeviceGUID(device_index);
  KIV_ControllerMapping* mapping = KIV_FindOrCreateMappingForGUID(guid);
  // The driver is asked only when nothing was found or generated. Its description is stored under
  // the GUID, so the next lookup finds it.
  if (KIV_GamepadMapping described{}; !mapping && KIV_DriverGamepadMapping(device_index, &described)) {
    mapping = addGenerated(guid, describeMapping(KIV_JoystickNameForIndex(device_index), described));
  }
  // The default is returned without being stored for this GUID, so a mapping added later is still
  // found first.
  return mapping ? mapping : state.default_mapping;
}

char* KIV_FormatMappingRecord(const KIV_ControllerMapping* mapping, KIV_JoystickGUID guid) {
  char* line = formatLine(guid, *mapping, !afterKey(mapping->elements.c_str(), kPlatformKey));
  if (!line) return kiv::failed();
  // The line holds at least one platform field by now, so the inner search succeeds. A second one
  // is cut off: "platform:A,platform:B" ends as "platform:A,".
  if (char* second = std::strstr(std::strstr(line, kPlatformKey) + 1, kPlatformKey)) *second = '\0';
  return line;
}

int KIV_GameControllerAddMapping(const char* mapping) {
  const Lock lock;
  return KIV_AddMappingWithPriority(mapping, Priority::Application);
}

int KIV_GameControllerAddMappingsFromRW(KIV_RWops* stream, int close) {
  if (!stream) return kiv::fail("Invalid RWops");
  size_t size = 0;
  const kiv::Buffer<char> text = readWhole(stream, size);
  if (close) {
    // The stream is closed even after a failed read, and the guard keeps the read's error from
    // being replaced by the close.
    const kiv::KeepError reason;
    KIV_RWclose(stream);
  }
  if (!text) return kiv::failed();
  int added = 0;
  forEachLine(text.get(), size, [&](const char* line) {
    // Only new mappings are counted; replacements return 0, and a faulty line does not stop the
    // rest.
    if (isForThisPlatform(line) && KIV_GameControllerAddMapping(line) > 0) ++added;
  });
  return added;
}

int KIV_GameControllerNumMappings() {
  const Lock lock;
  return static_cast<int>(state.database.listed().size());
}

char* KIV_GameControllerMappingForIndex(int mapping_index) {
  const Lock lock;
  // The count takes the lock a second time on this thread, so the lock has to be re-entrant.
  if (mapping_index < 0 || mapping_index >= KIV_GameControllerNumMappings()) return notAvailable();
  const KIV_ControllerMapping* mapping = state.database.listed()[mapping_index];
  return KIV_FormatMappingRecord(mapping, mapping->guid);
}

char* KIV_GameControllerMappingForGUID(KIV_JoystickGUID guid) {
  const Lock lock;
  // This query can itself store a generated mapping and so raise the number of mappings.
  const KIV_ControllerMapping* mapping = KIV_FindOrCreateMappingForGUID(guid);
  if (!mapping) return notAvailable();
  // The GUID asked for is printed, not the record's own, which may belong to another version of
  // the product.
  return KIV_FormatMappingRecord(mapping, guid);
}

char* KIV_GameControllerMappingForDeviceIndex(int device_index) {
  const Lock lock;
  const KIV_ControllerMapping* mapping = KIV_MappingForDeviceIndex(device_index);
  return mapping ? formatLine(KIV_JoystickGetDeviceGUID(device_index), *mapping, false) : nullptr;
}
