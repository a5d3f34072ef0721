#include <algorithm>
#include <string_view>

#include "KIV_stdlib.h"
#include "base/support/bytes.h"
#include "base/support/out_parameter.h"
#include "base/support/text.h"
#include "joystick/identity.h"

using namespace kiv::joystick;

namespace {

constexpr size_t kBusOffset = 0;
constexpr size_t kCrcOffset = 2;
constexpr size_t kVendorOffset = 4;
constexpr size_t kVendorPaddingOffset = 6;
constexpr size_t kProductOffset = 8;
constexpr size_t kProductPaddingOffset = 10;
constexpr size_t kNameOffset = 4;

constexpr uint16_t kFirstPrintable = 0x20;

uint16_t field(const KIV_JoystickGUID& guid, size_t offset) { return kiv::loadLE<uint16_t>(guid.data + offset); }

void setField(KIV_JoystickGUID& guid, size_t offset, uint16_t value) { kiv::storeLE(guid.data + offset, value); }

// Some platforms' GUIDs are plain text from the first byte on.
bool hasBus(const KIV_JoystickGUID& guid) {
  const uint16_t bus = field(guid, kBusOffset);
  return bus < kFirstPrintable || bus == kBusVirtual;
}

uint16_t nameCrc(std::string_view vendor_name, std::string_view product_name) {
  if (product_name.empty()) return 0;
  uint16_t crc = 0;
  if (!vendor_name.empty()) crc = KIV_crc16(KIV_crc16(0, vendor_name.data(), vendor_name.size()), " ", 1);
  return KIV_crc16(crc, product_name.data(), product_name.size());
}

}  // namespace

namespace kiv::joystick {

GuidInfo decodeGuid(const KIV_JoystickGUID& guid) {
  if (!hasBus(guid)) return {};
  const uint16_t crc = field(guid, kCrcOffset);
  if (field(guid, kVendorPaddingOffset) != 0 || field(guid, kProductPaddingOffset) != 0) return {.crc = crc};
  return {field(guid, kVendorOffset), field(guid, kProductOffset), field(guid, kGuidVersionOffset), crc};
}

uint8_t signatureOf(const KIV_JoystickGUID& guid) { return guid.data[kGuidSignatureOffset]; }

uint8_t driverDataOf(const KIV_JoystickGUID& guid) { return guid.data[kGuidDriverDataOffset]; }

bool sameGuid(const KIV_JoystickGUID& a, const KIV_JoystickGUID& b) { return std::ranges::equal(a.data, b.data); }

}  // namespace kiv::joystick

KIV_JoystickGUID KIV_MakeJoystickGUID(uint16_t bus, uint16_t vendor, uint16_t product, uint16_t version,
                                      const char* vendor_name, const char* product_name, uint8_t driver_signature,
                                      uint8_t driver_data) {
  KIV_JoystickGUID guid{};
  setField(guid, kBusOffset, bus);
  setField(guid, kCrcOffset, nameCrc(kiv::viewOf(vendor_name), kiv::viewOf(product_name)));
  const bool has_ids = vendor != 0 && product != 0;
  if (has_ids) {
    setField(guid, kVendorOffset, vendor);
    setField(guid, kProductOffset, product);
    setField(guid, kGuidVersionOffset, version);
  } else {
    const size_t terminator = (driver_signature ? kGuidSignatureOffset : sizeof guid.data) - 1;
    std::ranges::copy(kiv::head(kiv::viewOf(product_name), terminator - kNameOffset), guid.data + kNameOffset);
  }
  if (has_ids || driver_signature) {
    guid.data[kGuidSignatureOffset] = driver_signature;
    guid.data[kGuidDriverDataOffset] = driver_data;
  }
  return guid;
}

void KIV_SetJoystickGUIDVersion(KIV_JoystickGUID* guid, uint16_t version) {
  setField(*guid, kGuidVersionOffset, version);
}

void KIV_SetJoystickGUIDCRC(KIV_JoystickGUID* guid, uint16_t crc) { setField(*guid, kCrcOffset, crc); }

bool KIV_IsJoystickHIDAPIGUID(KIV_JoystickGUID guid) { return signatureOf(guid) == kHidapiSignature; }

bool KIV_IsJoystickVirtualGUID(KIV_JoystickGUID guid) { return signatureOf(guid) == kVirtualSignature; }

bool KIV_IsJoystickGUIDKindW(KIV_JoystickGUID guid) { return signatureOf(guid) == 'w'; }

bool KIV_IsJoystickGUIDKindR(KIV_JoystickGUID guid) { return signatureOf(guid) == 'r'; }

bool KIV_GUIDAllowsVersionlessMatch(KIV_JoystickGUID guid) {
  const GuidInfo info = decodeGuid(guid);
  return signatureOf(guid) != 'm' && info.vendor != 0 && info.product != 0;
}

void KIV_GetJoystickGUIDInfo(KIV_JoystickGUID guid, uint16_t* vendor, uint16_t* product, uint16_t* version,
                             uint16_t* crc16) {
  const GuidInfo info = decodeGuid(guid);
  kiv::storeIfWanted(vendor, info.vendor);
  kiv::storeIfWanted(product, info.product);
  kiv::storeIfWanted(version, info.version);
  kiv::storeIfWanted(crc16, info.crc);
}

void KIV_JoystickGetGUIDString(KIV_JoystickGUID guid, char* text, int size) { KIV_GUIDToString(guid, text, size); }

KIV_JoystickGUID KIV_JoystickGetGUIDFromString(const char* text) { return KIV_GUIDFromString(text); }
