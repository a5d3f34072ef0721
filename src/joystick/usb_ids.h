// The USB vendors and devices that the code treats specially.
#pragma once

#include <cstdint>

namespace kiv::usb {

// Vendor and product in one number, which reads like the usual notation: 0x045e'028e.
using DeviceId = uint32_t;

// The vendor is widened before the shift; as a uint16_t it would be promoted to int, which 0x8000
// or more shifted by 16 would overflow. Vendor 0x045e and product 0x028e give 0x045e028e. Ids
// therefore sort by vendor first, then by product.
constexpr DeviceId deviceId(uint16_t vendor, uint16_t product) { return DeviceId{vendor} << 16 | product; }

// Vendors alone, for tests that do not care about the product. The vendor of a DeviceId is its
// upper half: 0x054c0df2 >> 16 is 0x054c.
inline constexpr uint16_t kDragonRise = 0x0079;
inline constexpr uint16_t kAmazonBluetooth = 0x0171;
inline constexpr uint16_t kMicrosoft = 0x045e;
inline constexpr uint16_t kSony = 0x054c;
inline constexpr uint16_t kNintendo = 0x057e;
inline constexpr uint16_t kNvidia = 0x0955;
inline constexpr uint16_t kPdp = 0x0e6f;
inline constexpr uint16_t kRazer = 0x1532;
inline constexpr uint16_t kGoogle = 0x18d1;
inline constexpr uint16_t kAmazon = 0x1949;
inline constexpr uint16_t kShanWanOther = 0x20bc;
inline constexpr uint16_t kPowerA = 0x20d6;
inline constexpr uint16_t kPowerAOther = 0x24c6;
inline constexpr uint16_t kShanWan = 0x2563;
inline constexpr uint16_t kValve = 0x28de;

inline constexpr DeviceId kDualSenseEdge = deviceId(kSony, 0x0df2);
inline constexpr DeviceId kGameCubeAdapter = deviceId(kNintendo, 0x0337);
// The clones carry another vendor, so a test for kNintendo does not find them.
inline constexpr DeviceId kGameCubeAdapterClone1 = deviceId(kDragonRise, 0x1843);
inline constexpr DeviceId kGameCubeAdapterClone2 = deviceId(kDragonRise, 0x1846);
inline constexpr DeviceId kJoyConLeft = deviceId(kNintendo, 0x2006);
inline constexpr DeviceId kJoyConRight = deviceId(kNintendo, 0x2007);
inline constexpr DeviceId kJoyConPair = deviceId(kNintendo, 0x2008);
inline constexpr DeviceId kJoyConGrip = deviceId(kNintendo, 0x200e);
inline constexpr DeviceId kLuna = deviceId(kAmazon, 0x0419);
// The same product number as kLuna under another vendor: 0x01710419 against 0x19490419. Both must
// be compared to recognise the pad over either connection.
inline constexpr DeviceId kLunaBluetooth = deviceId(kAmazonBluetooth, 0x0419);
inline constexpr DeviceId kOnlineGenesis = deviceId(kNintendo, 0x201e);
inline constexpr DeviceId kOnlineN64 = deviceId(kNintendo, 0x2019);
inline constexpr DeviceId kOnlineSnes = deviceId(kNintendo, 0x2017);
inline constexpr DeviceId kShieldV103 = deviceId(kNvidia, 0x7210);
inline constexpr DeviceId kShieldV104 = deviceId(kNvidia, 0x7214);
inline constexpr DeviceId kStadia = deviceId(kGoogle, 0x9400);
inline constexpr DeviceId kSteamVirtualGamepad = deviceId(kValve, 0x11ff);
// Nintendo's pads share ids, so a match does not settle the model; HIDAPI_SwitchDeviceType does.
inline constexpr DeviceId kSwitchPro = deviceId(kNintendo, 0x2009);
inline constexpr DeviceId kXbox360Receiver = deviceId(kMicrosoft, 0x0719);

// A platform may list a pad under one of these instead of its own.
inline constexpr DeviceId kShieldAlias = deviceId(kNvidia, 0xb400);
// A match on an alias hides the pad's own product id.
inline constexpr DeviceId kXbox360Alias = deviceId(kMicrosoft, 0x02a1);
inline constexpr DeviceId kXboxOneAlias = deviceId(kMicrosoft, 0x02ff);

// The interfaces of Xbox pads.
inline constexpr int kVendorClass = 0xFF;
// The class 0xFF only says that the vendor defines the interface, so subclass and protocol have to
// be compared as well.
inline constexpr int kXbox360Subclass = 0x5D;
// Wired and wireless share the subclass 0x5D and differ only in the protocol.
inline constexpr int kXbox360WiredProtocol = 0x01;
inline constexpr int kXbox360WirelessProtocol = 0x81;
// Differs from the Xbox 360 in both subclass and protocol, while the class is the same.
inline constexpr int kXboxOneSubclass = 0x47;
inline constexpr int kXboxOneProtocol = 0xD0;

}  // namespace kiv::usb
