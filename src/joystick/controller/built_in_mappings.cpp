/*
 * Holds the built-in mappings and hands them out as a read-only span. A row joins a GUID, or in
 * the last row the word hidapi, to a name, a layout and, where needed, conditions. The layouts are
 * in the syntax that parseBindings reads, with the controller element before the colon and the
 * joystick input after it. For Android's own devices the button numbers are those that input.cpp
 * makes of key codes, and the GUIDs are those that enlist builds, so a change to either can leave
 * rows that no longer fit.
 */
#include "joystick/controller/built_in_mappings.h"

#include "joystick/controller/layouts.h"

namespace kiv::controller {
namespace {

// A pad with Nintendo's labels has two rows: one follows the labels, the other the positions of the buttons.
constexpr char kByLabel[] = "hint:KIV_GAMECONTROLLER_USE_BUTTON_LABELS:=1,";
// Differs from kByLabel only in the exclamation mark, which negates the hint, so the two rows of a
// pair do not apply together. A pad needs both rows, or it would lose its mapping under one of the
// settings.
constexpr char kByPosition[] = "hint:!KIV_GAMECONTROLLER_USE_BUTTON_LABELS:=1,";

// L2 and R2 arrive as keys 104 and 105, which input.cpp makes buttons 15 and 16, so the triggers
// are b15 and b16. The GUIDs with this layout end in 0f00, which is the axis mask 0x000f: axes 0
// to 3 and none for a trigger.
constexpr char kDigitalTriggers[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:b15,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:b16,rightx:a2,righty:a3,start:b6,"
    "x:b2,y:b3,";
// Exchanges a with b and x with y and keeps the rest, so other changes to kDigitalTriggers belong
// here as well.
constexpr char kDigitalTriggersSwapped[] =
    "a:b1,b:b0,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:b15,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:b16,rightx:a2,righty:a3,start:b6,"
    "x:b3,y:b2,";
// The keys of this pad arrive under other names: its b is b17, from key 98, which input.cpp lists
// as C. The triggers use the positive half of an axis, so an axis at 0 leaves the trigger at 0;
// over the whole axis, scale would make that about half pressed.
constexpr char kDualShock[] =
    "a:b1,b:b17,back:b15,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b3,leftstick:b4,"
    "lefttrigger:+a2,leftx:a0,lefty:a1,rightshoulder:b18,rightstick:b6,righttrigger:+a3,rightx:a4,righty:a5,"
    "start:b16,x:b0,y:b2,";
// The triggers are the other way round than in kNoDpad, left on a5 and right on a4. With no d-pad
// or right stick bound, a0 and a1 are the only source of directions.
constexpr char kM30[] =
    "a:b0,b:b1,back:b4,guide:b17,leftshoulder:b9,lefttrigger:a5,leftx:a0,lefty:a1,rightshoulder:b10,righttrigger:a4,"
    "start:b6,x:b2,y:b3,";
// Exchanges a with b and x with y; the crossed triggers stay as in kM30.
constexpr char kM30Swapped[] =
    "a:b1,b:b0,back:b4,guide:b17,leftshoulder:b9,lefttrigger:a5,leftx:a0,lefty:a1,rightshoulder:b10,righttrigger:a4,"
    "start:b6,x:b3,y:b2,";
// The button mask of its row is 0x07ff, written ff07 in the GUID. It ends at button 10, while the
// d-pad would need 11 to 14.
constexpr char kNoDpad[] =
    "a:b0,b:b1,back:b4,guide:b5,leftshoulder:b9,leftstick:b7,lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,"
    "rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,start:b6,x:b2,y:b3,";
// In the GUIDs with this layout bit 5 of the button mask is clear, and b5 is where layouts such as
// kServal have guide.
constexpr char kNoGuide[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,leftstick:b7,lefttrigger:a4,"
    "leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,start:b6,x:b2,y:b3,";
// The same as kDigitalTriggers but for guide, as its row has neither button 5 nor axes 4 and 5 in
// the masks.
constexpr char kNoGuideDigitalTriggers[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,leftstick:b7,lefttrigger:b15,"
    "leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:b16,rightx:a2,righty:a3,start:b6,x:b2,y:b3,";
// Its button mask is 0xfeff, with bit 8 clear, where other layouts have rightstick.
constexpr char kNoRightStickButton[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,righttrigger:a5,rightx:a2,righty:a3,start:b6,x:b2,y:b3,";
// The axis mask of its rows is 0, so no element is bound to an axis. The button mask 0xfe0f lacks
// 4 to 8, where kStandardLayoutSwapped has back, guide, start and the stick buttons.
constexpr char kNoSticks[] =
    "a:b0,b:b1,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,rightshoulder:b10,x:b2,y:b3,";
constexpr char kNoSticksSwapped[] =
    "a:b1,b:b0,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,rightshoulder:b10,x:b3,y:b2,";
// Binds no start, as bit 6 is clear in the button mask 0x7fbf.
constexpr char kServal[] =
    "a:b0,b:b1,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,x:b2,y:b3,";
// Binds neither back nor guide, as bits 4 and 5 are clear in the button mask 0x7fcf.
constexpr char kShieldV101[] =
    "a:b0,b:b1,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,leftstick:b7,lefttrigger:a4,leftx:a0,"
    "lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,start:b6,x:b2,y:b3,";
// The buttons arrive as numbered keys: b20 is key 188 and b31 key 199. The d-pad is made of half
// axes: dpup:-a1 has the range from 0 to the axis minimum and counts as pressed from halfway.
constexpr char kSnes30[] =
    "a:b20,b:b21,back:b30,dpdown:+a1,dpleft:-a0,dpright:+a0,dpup:-a1,leftshoulder:b26,rightshoulder:b27,start:b31,"
    "x:b23,y:b24,";
// Exchanges b20 with b21 and b23 with b24; the half axes of the d-pad stay the same.
constexpr char kSnes30Swapped[] =
    "a:b21,b:b20,back:b30,dpdown:+a1,dpleft:-a0,dpright:+a0,dpup:-a1,leftshoulder:b26,rightshoulder:b27,start:b31,"
    "x:b24,y:b23,";
// The partner of kStandardLayout in the paired rows, with a on b1, b on b0, x on b3 and y on b2.
constexpr char kStandardLayoutSwapped[] =
    "a:b1,b:b0,back:b4,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,guide:b5,leftshoulder:b9,leftstick:b7,"
    "lefttrigger:a4,leftx:a0,lefty:a1,rightshoulder:b10,rightstick:b8,righttrigger:a5,rightx:a2,righty:a3,start:b6,"
    "x:b3,y:b2,";
// Leaves out b4 to b8, and with them back, guide, start and both stick buttons.
constexpr char kXboxOneEarly[] =
    "a:b0,b:b1,dpdown:b12,dpleft:b13,dpright:b14,dpup:b11,leftshoulder:b9,lefttrigger:a4,leftx:a0,lefty:a1,"
    "rightshoulder:b10,righttrigger:a5,rightx:a2,righty:a3,x:b2,y:b3,";

// In a GUID with vendor and product, each number is stored low byte first.
// 050000005e040000130b0000ffff3f00 holds vendor 0x045e, product 0x0b13, button mask 0xffff and
// axis mask 0x003f, for axes 0 to 5. One product can need several rows, because other masks make
// another GUID and may call for another layout. Rows that share a GUID need conditions to tell
// them apart, here the hint and the sdk number.
constexpr BuiltInMapping kBuiltInMappings[] = {
    {"05000000c82d000006500000ffff3f00", "8BitDo M30 Gamepad", kM30, kByLabel},
    {"05000000c82d000006500000ffff3f00", "8BitDo M30 Gamepad", kM30Swapped, kByPosition},
    {"05000000c82d000051060000ffff3f00", "8BitDo M30 Gamepad", kM30, kByLabel},
    {"05000000c82d000051060000ffff3f00", "8BitDo M30 Gamepad", kM30Swapped, kByPosition},
    {"05000000c82d000015900000ffff3f00", "8BitDo N30 Pro 2", kStandardLayout, kByLabel},
    {"05000000c82d000015900000ffff3f00", "8BitDo N30 Pro 2", kStandardLayoutSwapped, kByPosition},
    {"05000000c82d000065280000ffff3f00", "8BitDo N30 Pro 2", kStandardLayout, kByLabel},
    {"05000000c82d000065280000ffff3f00", "8BitDo N30 Pro 2", kStandardLayoutSwapped, kByPosition},
    {"050000000220000000900000ffff3f00", "8BitDo NES30 Pro", kStandardLayout, kByLabel},
    {"050000000220000000900000ffff3f00", "8BitDo NES30 Pro", kStandardLayoutSwapped, kByPosition},
    {"050000002038000009000000ffff3f00", "8BitDo NES30 Pro", kStandardLayout, kByLabel},
    {"050000002038000009000000ffff3f00", "8BitDo NES30 Pro", kStandardLayoutSwapped, kByPosition},
    {"05000000c82d000000600000ffff3f00", "8BitDo SF30 Pro", kStandardLayout, kByLabel},
    {"05000000c82d000000600000ffff3f00", "8BitDo SF30 Pro", kStandardLayoutSwapped, kByPosition},
    {"05000000c82d000000610000ffff3f00", "8BitDo SF30 Pro", kStandardLayout, kByLabel},
    {"05000000c82d000000610000ffff3f00", "8BitDo SF30 Pro", kStandardLayoutSwapped, kByPosition},
    {"05000000c82d000012900000ffff3f00", "8BitDo SN30 Gamepad", kStandardLayout, kByLabel},
    {"05000000c82d000012900000ffff3f00", "8BitDo SN30 Gamepad", kStandardLayoutSwapped, kByPosition},
    {"05000000c82d000062280000ffff3f00", "8BitDo SN30 Gamepad", kStandardLayout, kByLabel},
    {"05000000c82d000062280000ffff3f00", "8BitDo SN30 Gamepad", kStandardLayoutSwapped, kByPosition},
    {"05000000c82d000002600000ffff0f00", "8BitDo SN30 Pro+", kDigitalTriggers, kByLabel},
    {"05000000c82d000002600000ffff0f00", "8BitDo SN30 Pro+", kDigitalTriggersSwapped, kByPosition},
    {"05000000c82d000001600000ffff3f00", "8BitDo SN30 Pro", kStandardLayout, kByLabel},
    {"05000000c82d000001600000ffff3f00", "8BitDo SN30 Pro", kStandardLayoutSwapped, kByPosition},
    {"050000002028000009000000ffff3f00", "8BitDo SNES30 Gamepad", kStandardLayout, kByLabel},
    {"050000002028000009000000ffff3f00", "8BitDo SNES30 Gamepad", kStandardLayoutSwapped, kByPosition},
    {"050000003512000020ab000000780f00", "8BitDo SNES30 Gamepad", kSnes30, kByLabel},
    {"050000003512000020ab000000780f00", "8BitDo SNES30 Gamepad", kSnes30Swapped, kByPosition},
    {"05000000c82d000018900000ffff0f00", "8BitDo Zero 2", kDigitalTriggers, kByLabel},
    {"05000000c82d000018900000ffff0f00", "8BitDo Zero 2", kDigitalTriggersSwapped, kByPosition},
    {"05000000c82d000030320000ffff0f00", "8BitDo Zero 2", kDigitalTriggers, kByLabel},
    {"05000000c82d000030320000ffff0f00", "8BitDo Zero 2", kDigitalTriggersSwapped, kByPosition},
    {"05000000d6020000e5890000dfff3f80", "GPD XD Plus", kNoGuide},
    {"0500000031366332860c44aadfff0f00", "GS Gamepad", kNoGuideDigitalTriggers},
    {"05000000bc20000000550000ffff3f00", "GameSir G3w", kStandardLayout},
    {"050000005509000003720000cf7f3f00", "NVIDIA Controller v01.01", kShieldV101},
    {"050000005509000010720000ffff3f00", "NVIDIA Controller v01.03", kStandardLayout},
    {"050000005509000014720000df7f3f80", "NVIDIA Controller v01.04", kNoGuide},
    {"050000007e05000009200000ffff0f00", "Nintendo Switch Pro Controller", kDigitalTriggersSwapped, kByLabel,
     "sdk>=:29,"},
    {"050000007e05000009200000ffff0f00", "Nintendo Switch Pro Controller", kDigitalTriggers, kByPosition, "sdk>=:29,"},
    {"050000007e05000009200000ffff0f00", "Nintendo Switch Pro Controller", kDigitalTriggersSwapped, kByLabel,
     "sdk<=:28,"},
    {"050000007e05000009200000ffff0f00", "Nintendo Switch Pro Controller", kDigitalTriggers, kByPosition, "sdk<=:28,"},
    {"050000004c05000068020000dfff3f00", "PS3 Controller", kNoGuide},
    {"050000004c050000c405000000783f00", "PS4 Controller", kStandardLayout},
    {"050000004c050000c4050000fffe3f80", "PS4 Controller", kDualShock},
    {"050000004c050000c4050000ffff3f00", "PS4 Controller", kStandardLayout},
    {"050000004c050000cc090000fffe3f80", "PS4 Controller", kDualShock},
    {"050000004c050000cc090000ffff3f00", "PS4 Controller", kStandardLayout},
    {"050000004c050000e60c0000fffe3f80", "PS5 Controller", kDualShock},
    {"050000004c050000e60c0000ffff3f00", "PS5 Controller", kStandardLayout},
    {"05000000f8270000bf0b0000ffff3f00", "Razer Kishi", kStandardLayout},
    {"050000003215000005070000ffff3f00", "Razer Raiju Mobile", kStandardLayout},
    {"050000003215000007070000ffff3f00", "Razer Raiju Mobile", kStandardLayout},
    {"050000003215000000090000bf7f3f00", "Razer Serval", kServal},
    {"050000004f0400000ed00000fffe3f00", "ThrustMaster eSwap PRO Controller", kNoRightStickButton},
    {"050000005e0400008e02000000783f00", "Xbox 360 Controller", kStandardLayout},
    {"050000005e040000000b000000783f80", "Xbox One Elite 2 Controller", kStandardLayout},
    {"050000005e040000050b0000ffff3f00", "Xbox One Elite 2 Controller", kStandardLayout},
    {"050000005e040000e002000000783f00", "Xbox One S Controller", kStandardLayout},
    {"050000005e040000ea02000000783f00", "Xbox One S Controller", kStandardLayout},
    {"050000005e040000fd020000ff7f3f00", "Xbox One S Controller", kStandardLayout},
    {"050000005e040000e00200000ffe3f80", "Xbox One Wireless Controller", kXboxOneEarly},
    {"050000005e040000fd020000ffff3f00", "Xbox One Wireless Controller", kStandardLayout},
    {"050000005e040000120b000000783f80", "Xbox Series X Controller", kStandardLayout},
    {"050000005e040000130b0000ffff3f00", "Xbox Series X Controller", kStandardLayout},
    {"050000005e04000091020000ff073f80", "Xbox Wireless Controller", kNoDpad},
    {"050000001727000044310000ffff3f80", "XiaoMi Game Controller", kStandardLayout},
    {"0500000083050000602000000ffe0000", "iBuffalo SNES Controller", kNoSticks, kByLabel},
    {"0500000083050000602000000ffe0000", "iBuffalo SNES Controller", kNoSticksSwapped, kByPosition},
    {"hidapi", "*", kStandardLayout},
};

}  // namespace

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const BuiltInMapping> builtInMappings() { return kBuiltInMappings; }

}  // namespace kiv::controller
