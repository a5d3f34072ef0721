/*
 * Checks which mapping text a GUID gets and from where: built-in rows, a file, hints, added lines,
 * a generated layout, the driver's description or the default. Lines go in through add() or
 * addStream(), and find() returns what a lookup gives. New records follow the built-in ones, so
 * kBuiltInRecords is the index of the first added. Hints that matter at start must be set between
 * KIV_Quit and start(), because quitting drops them.
 */
#include "joystick/controller/built_in_mappings.h"
#include "joystick/controller/layouts.h"
#include "rig.h"

static const char* internal_storage = ".";

// The linker's --wrap option sends calls of KIV_AndroidGetInternalStoragePath here, which needs
// the unmangled name. Tests choose the storage by changing the variable, and the change outlasts
// the test.
extern "C" const char* __wrap_KIV_AndroidGetInternalStoragePath() { return internal_storage; }

namespace kiv::test {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::StartsWith;

// Fewer than the 70 built-in rows, because a row whose sdk or hint condition fails gives no
// record.
constexpr int kBuiltInRecords = 50;
constexpr char kSwitchPro[] = "050000007e05000009200000ffff0f00";

class Mapping : public Rig {
 protected:
  static int add(const std::string& line) { return KIV_GameControllerAddMapping(line.c_str()); }

  // What lies between the GUID and the platform field.
  static std::string find(KIV_JoystickGUID id) {
    // The GUID is printed with 32 digits even if it was added as 01, so the rest begins at 33,
    // after the comma. A GUID without a mapping arrives as the text null, which has no field to
    // cut.
    const std::string line = adoptText(KIV_GameControllerMappingForGUID(id));
    return line == "null" ? line : line.substr(33, line.rfind("platform:") - 33);
  }
  static std::string find(const char* id) { return find(guid(id)); }

  static int addStream(const std::string& text) {
    return KIV_GameControllerAddMappingsFromRW(KIV_RWFromConstMem(text.data(), static_cast<int>(text.size())), 1);
  }
};

TEST_F(Mapping, BuiltInRowsFollowTheLabelsByDefault) {
  EXPECT_EQ(controller::builtInMappings().size(), 70u);
  EXPECT_EQ(KIV_GameControllerNumMappings(), kBuiltInRecords);
  EXPECT_EQ(adoptText(KIV_GameControllerMappingForIndex(0)),
            "05000000c82d000006500000ffff3f00,8BitDo M30 Gamepad,a:b0,b:b1,back:b4,guide:b17,leftshoulder:b9,"
            "lefttrigger:a5,leftx:a0,lefty:a1,rightshoulder:b10,righttrigger:a4,start:b6,x:b2,y:b3,"
            "hint:KIV_GAMECONTROLLER_USE_BUTTON_LABELS:=1,platform:Android");
  EXPECT_THAT(adoptText(KIV_GameControllerMappingForIndex(kBuiltInRecords - 1)), StartsWith("00da00000"));
  EXPECT_FAILS(KIV_GameControllerMappingForIndex(kBuiltInRecords), nullptr, "Mapping not available");
  EXPECT_THAT(find(kSwitchPro), testing::AllOf(HasSubstr(",a:b1,"), HasSubstr("sdk>=:29")));
}

TEST(MappingOnOldAndroid, TakesOtherRowsAndLeavesOutTheGuideButton) {
  // The rows are chosen at start, so both variables must be set before Started.
  const ScopedEnv sdk("KIV_HOST_SDK", "28");
  const ScopedEnv positions("KIV_GAMECONTROLLER_USE_BUTTON_LABELS", "0");
  const Started started(KIV_INIT_JOYSTICK);
  EXPECT_EQ(KIV_GameControllerNumMappings(), kBuiltInRecords);
  EXPECT_THAT(adoptText(KIV_GameControllerMappingForGUID(guid(kSwitchPro))),
              testing::AllOf(HasSubstr(",a:b0,"), HasSubstr("sdk<=:28,hint:!")));
  // The mask 0x63 = 64 + 32 + 2 + 1 names buttons 6, 5, 1 and 0. Button 5 is the guide button,
  // which is left out at SDK 28.
  EXPECT_THAT(adoptText(KIV_GameControllerMappingForGUID(guid("05000000341200007856000063000000"))),
              HasSubstr(",*,a:b0,b:b1,start:b6,platform"));
}

TEST_F(Mapping, LinesAreTakenSkippedOrRefused) {
  const ScopedHint off("OFF", "0");
  // A hint's own value outranks the default after :=, so OFF:=1 stays off. An unset hint without a
  // default counts as off, and ! reverses the result. Both sdk limits include the version named. A
  // failed hint skips the line with 0, while a failed sdk limit is an error.
  const struct {
    const char* line;
    int result;
    const char* error = "";
  } cases[] = {
      {"01,Name,a:b0", 1},
      {"01,Again,", 0},
      {"02zz-not-hex-and-longer-than-thirty-two-digits,,", 1},
      {"03,n,hint:UNSET", 0},
      {"03,n,hint:OFF:=1,", 0},
      {"03,n,hint:!UNSET:=1,", 0},
      {"03,n,hint:UNSET:=1,", 1},
      {"04,n,hint:!OFF,sdk>=:34,sdk<=:34", 1},
      {"05,n,sdk>=:35,", -1, "SDK version 34 < minimum version 35"},
      {"05,n,sdk<=:33,", -1, "SDK version 34 > maximum version 33"},
      {"", -1, "Couldn't parse GUID from "},
      {"01,name only", -1, "Couldn't parse name from 01,name only"},
      {nullptr, -1, "Parameter 'mappingString' is invalid"},
  };
  for (const auto& [line, result, error] : cases) {
    SCOPED_TRACE(line ? line : "null");
    const int before = KIV_GameControllerNumMappings();
    EXPECT_FAILS(KIV_GameControllerAddMapping(line), result, error);
    EXPECT_EQ(KIV_GameControllerNumMappings(), before + (result == 1));
  }
  EXPECT_EQ(find("01"), "Again,");
}

TEST_F(Mapping, CrcLivesInTheTextAndPicksTheRecord) {
  // The CRC bytes cd ab are low byte first. They are cleared from the GUID and kept as crc:abcd,
  // so one product can have several records.
  EXPECT_EQ(add("0300cdab010000000200000000007600,Mine,a:b0"), 1);
  EXPECT_EQ(add("03000000010000000200000000007600,Theirs,crc:0001,a:b1,"), 1);
  EXPECT_EQ(add("03000000010000000200000000007600,Anyone's,a:b2,"), 1);
  EXPECT_EQ(adoptText(KIV_GameControllerMappingForIndex(kBuiltInRecords)),
            "03000000010000000200000000007600,Mine,a:b0,crc:abcd,platform:Android");
  EXPECT_EQ(find("03000100010000000200000000007600"), "Theirs,crc:0001,a:b1,");
  EXPECT_EQ(find("03000200010000000200000000007600"), "Anyone's,a:b2,");

  // A CRC in the GUID outranks one in the text: crc:9999 is rewritten to crc:0002 in its place.
  EXPECT_EQ(add("03000200010000000200000000007600,Claimed,a:b3,crc:9999,b:b4,"), 1);
  EXPECT_EQ(find("03000200010000000200000000007600"), "Claimed,a:b3,crc:0002,b:b4,");
  EXPECT_EQ(find("03000300010000000200000000007600"), "Anyone's,a:b2,");
}

TEST_F(Mapping, TextReplacesOnlyTheRecordOfItsOwnCrc) {
  constexpr char kProduct[] = "03000000010000000200000000007600";
  // Product and CRC together identify a record. The bytes 21 43 in the GUID are the same CRC as
  // crc:4321, so that line replaces the variant, and the last line replaces only the plain record.
  // Five lines leave two records.
  const struct {
    const char* line;
    int result;
  } cases[] = {
      {"03000000010000000200000000007600,Plain,a:b0,", 1},
      {"03000000010000000200000000007600,Variant,a:b1,crc:4321,", 1},
      {"03000000010000000200000000007600,Variant again,crc:4321,a:b2,", 0},
      {"03002143010000000200000000007600,Variant by GUID,a:b3,", 0},
      {"03000000010000000200000000007600,Plain again,a:b4,", 0},
  };
  for (const auto& [line, result] : cases) EXPECT_EQ(add(line), result) << line;

  EXPECT_EQ(KIV_GameControllerNumMappings(), kBuiltInRecords + 2);
  EXPECT_EQ(adoptText(KIV_GameControllerMappingForIndex(kBuiltInRecords)),
            kProduct + ",Plain again,a:b4,platform:Android"s);
  EXPECT_EQ(adoptText(KIV_GameControllerMappingForIndex(kBuiltInRecords + 1)),
            kProduct + ",Variant by GUID,a:b3,crc:4321,platform:Android"s);
  EXPECT_EQ(find(kProduct), "Plain again,a:b4,");
  EXPECT_EQ(find("03002143010000000200000000007600"), "Variant by GUID,a:b3,crc:4321,");
  EXPECT_EQ(find("03001111010000000200000000007600"), "Plain again,a:b4,");
}

TEST_F(Mapping, ExactBeatsOtherVersionBeatsGeneratedBeatsDriverBeatsDefault) {
  add("03000000010000000200000001006800,First version,");
  add("03000000010000000200000002006800,Second version,");
  add("03000000010000000200000001006d00,Strict,");
  KIV_GamepadMapping described{};
  // 0x18 holds the hat in its upper four bits and the direction in the lower, giving h1.8. The
  // axis becomes -a3~: the minus is the half, the tilde the reversal.
  described.buttons[KIV_CONTROLLERBUTTON_TOUCHPAD] = {.kind = KIV_CONTROLLERBINDTYPE_HAT, .target = 0x18};
  described.axes[0] = {
      .kind = KIV_CONTROLLERBINDTYPE_AXIS, .target = 3, .axis_reversed = true, .half_axis_negative = true};
  EXPECT_EQ(add("DeFault,Fallback,"), 1);
  // Each row takes one step down. Version 3 has no record, so the first one added for the product
  // serves. The last device differs from the Strict record only in version, yet does not get it:
  // with the signature 6d the version must agree, and the default remains.
  const struct {
    const char* id;
    bool has_description;
    const char* mapping;
  } cases[] = {
      {"03000000010000000200000002006800", true, "Second version,"},
      {"03000000010000000200000003006800", true, "First version,"},
      {"05000000010000000300000001000000", true, "*,a:b0,"},
      {"03000000010000000400000000007600", true, "Fake Pad,leftx:-a3~,touchpad:h1.8,"},
      {"03000000010000000200000000006d00", false, "Fallback,"},
  };
  for (const auto& [id, has_description, mapping] : cases) {
    plug({.guid = guid(id), .description = has_description ? std::optional(described) : std::nullopt});
    EXPECT_EQ(adoptText(KIV_GameControllerMappingForDeviceIndex(KIV_NumJoysticks() - 1)), id + ","s + mapping);
  }
  EXPECT_FAILS(KIV_GameControllerMappingForDeviceIndex(-1), nullptr, "There are 5 joysticks available");
}

TEST_F(Mapping, IsGeneratedFromWhatTheGuidTells) {
  // In the last two rows the final four bytes are masks. 0x0811 has bits 0, 4 and 11, giving a, b
  // and dpup, and 0x0021 has axes 0 and 5. Bit 4 serves as b only because bit 1 is missing; 0x32
  // has both, so there it is back.
  const std::string standard = controller::kStandardLayout;
  const std::pair<KIV_JoystickGUID, std::string> cases[] = {
      {hidGuid(0x045e, 0x028e), standard},
      {hidGuid(0x20d6, 0x2010), standard + "misc1:b15,"},
      {hidGuid(0x045e, 0x0b22), standard + "paddle1:b15,paddle2:b17,paddle3:b16,paddle4:b18,"},
      {hidGuid(0x28de, 0x1102), standard + "paddle1:b16,paddle2:b15,"},
      {hidGuid(0x054c, 0x05c4), standard + "touchpad:b15,"},
      {hidGuid(0x054c, 0x0df2), standard + "touchpad:b15,misc1:b16,paddle1:b20,paddle2:b19,paddle3:b18,paddle4:b17,"},
      {hidGuid(0x0955, 0x7210), standard + "misc1:b15,touchpad:b16,"},
      {hidGuid(0x057e, 0x2008), standard + "misc1:b15,paddle1:b16,paddle2:b17,paddle3:b18,paddle4:b19,"},
      {hidGuid(0x057e, 0x2009, 3), standard + "misc1:b15,"},
      {hidGuid(0x057e, 0x2006, 1), controller::kSidewaysLeftJoyConLayout},
      {hidGuid(0x057e, 0x0306, 0x81), controller::kWiiNunchukLayout},
      {hidGuid(0x0079, 0x1846), controller::kGameCubeLayout},
      {hidGuid(0, 0), standard + "misc1:b15,"},
      {guid("03000000010000000200000000007200"), controller::kKindRLayout},
      {guid("03000000010000000200000000007701"), controller::kKindWLayout},
      {guid("05000000010000000200000011082100"), "a:b0,b:b4,dpup:b11,leftx:a0,righttrigger:a5,"},
      {guid("05000000010000000300000032000000"), "b:b1,back:b4,guide:b5,"},
  };
  for (const auto& [id, elements] : cases) EXPECT_EQ(find(id), "*," + elements);
  // The lookups themselves stored one generated record each.
  EXPECT_EQ(KIV_GameControllerNumMappings(), kBuiltInRecords + std::ssize(cases));
  EXPECT_EQ(find("03000000010000000200000000007702"), "null");
  EXPECT_EQ(find("050000000100000004000000f0ff3f00"), "null");

  const ScopedHint upright("KIV_JOYSTICK_HIDAPI_VERTICAL_JOY_CONS", "1");
  EXPECT_EQ(find(hidGuid(0x057e, 0x2007, 2)), "*,"s + controller::kUprightRightJoyConLayout);
}

TEST_F(Mapping, HintBeatsFileBeatsBuiltIn) {
  const TemporaryDirectory storage;
  storage.write("controller_map.txt", kSwitchPro + ",File,platform:Android,\n01,File,platform:Android,\n"s);
  storage.write("other.txt", "02,Other,platform:Android,");
  KIV_Quit();
  KIV_SetHint("KIV_GAMECONTROLLERCONFIG", "01,Hint,\n\n03,Hint,");
  start();
  // Turned away without an error: 01 still comes from the hint afterwards.
  EXPECT_EQ(add("01,Application,"), 0);
  EXPECT_EQ((Texts{find(kSwitchPro), find("01"), find("02"), find("03")}), (Texts{"File,", "Hint,", "null", "Hint,"}));

  KIV_Quit();
  // Quitting cleared the earlier hint, so 01 is gone. The named file is read instead of
  // controller_map.txt, not in addition to it.
  KIV_SetHint("KIV_GAMECONTROLLERCONFIG_FILE", "other.txt");
  start();
  EXPECT_EQ((Texts{find("01"), find("02")}), (Texts{"null", "Other,"}));
}

TEST_F(Mapping, FileIsNotLookedForWithoutInternalStorage) {
  // The order matters: "." comes last, which leaves internal_storage at its default for later
  // tests.
  for (const char* storage : {static_cast<const char*>(nullptr), "."}) {
    KIV_Quit();
    internal_storage = storage;
    start(KIV_INIT_JOYSTICK);
    EXPECT_EQ(KIV_GetError() == "Invalid RWops"s, storage != nullptr);  // What a missing file leaves behind.
  }
}

TEST_F(Mapping, StreamGivesOnlyLinesForThisPlatform) {
  // Platform names ignore case. The platform field must end with a comma, which leaves out 04, and
  // the first such field decides, which lets in 05. The zero byte does not end the text. The
  // second 01 line can only replace the first, so the result is 2.
  EXPECT_EQ(addStream("# comment\n01,a,platform:ANDROID,\r\n02,b,platform:Linux,\n03,c,\n04,d,platform:Android\n\0\n"
                      "01,e,platform:Android,\nplatform:Android,\n05,f,platform:Android,x:b0,platform:Other,"s),
            2);
  EXPECT_EQ(KIV_GameControllerNumMappings(), kBuiltInRecords + 2);
  EXPECT_EQ(adoptText(KIV_GameControllerMappingForGUID(guid("05"))).substr(32), ",f,platform:Android,x:b0,");
}

TEST_F(Mapping, StreamThatCannotBeReadIsStillClosed) {
  // Static, so that the lambdas can use them without a capture and still convert to plain function
  // pointers.
  static int64_t size;
  static int closes;
  KIV_RWops stream = {.size = [](KIV_RWops*) { return size; },
                      .read = [](KIV_RWops*, void*, size_t, size_t) { return size_t{0}; },
                      .close = [](KIV_RWops*) { return ++closes, 0; }};
  const std::tuple<int64_t, int, const char*> cases[] = {
      {-1, -1, "Could not read DB"},
      {10, -1, "Could not read DB"},
      {INT64_MAX, -1, "Could not allocate space to read DB into memory"},
      {0, 0, ""}};
  for (const auto& [claimed, result, error] : cases) {
    size = claimed;
    closes = 0;
    for (const int close : {0, 1}) EXPECT_FAILS(KIV_GameControllerAddMappingsFromRW(&stream, close), result, error);
    // Two calls but one close: the stream is closed when asked, even after a failure, and
    // otherwise left open.
    EXPECT_EQ(closes, 1);
  }
  EXPECT_FAILS(KIV_GameControllerAddMappingsFromRW(nullptr, 1), -1, "Invalid RWops");
}

TEST_F(Mapping, ManyStayFindableAndInOrderWhateverAllocationFails) {
  constexpr int kCount = 600;
  const auto id = [](int i) { return "ab" + std::to_string(100000 + i); };
  for (int i = 0; i < kCount; ++i) {
    const std::string line = id(i) + "," + id(i) + ",";
    // Refuses the first allocation, then the second and so on, until add() gets through. A failed
    // attempt must leave the count as it was. The assertion on happened() ends the test if add()
    // fails for another reason, which would otherwise repeat without end.
    for (int refused = 1;; ++refused) {
      const FailingAllocation failing(refused);
      if (add(line) == 1) break;
      ASSERT_TRUE(failing.happened());
      ASSERT_EQ(KIV_GameControllerNumMappings(), kBuiltInRecords + i);
    }
  }
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(find(id(i).c_str()), id(i) + ",");
    ASSERT_THAT(adoptText(KIV_GameControllerMappingForIndex(kBuiltInRecords + i)), StartsWith(id(i)));
  }
}

TEST(MappingNames, ConvertBothWays) {
  EXPECT_EQ(KIV_GameControllerGetAxisFromString("-RightTrigger"), KIV_CONTROLLERAXIS_RIGHTTRIGGER);
  EXPECT_EQ(KIV_GameControllerGetButtonFromString("TOUCHPAD"), KIV_CONTROLLERBUTTON_TOUCHPAD);
  // An axis name may carry a sign, but a is no axis. It is a button, yet there the sign is not
  // accepted.
  for (const char* bad : {"+a", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(KIV_GameControllerGetAxisFromString(bad), KIV_CONTROLLERAXIS_INVALID);
    EXPECT_EQ(KIV_GameControllerGetButtonFromString(bad), KIV_CONTROLLERBUTTON_INVALID);
  }
  EXPECT_EQ(KIV_GameControllerGetStringForAxis(KIV_CONTROLLERAXIS_COUNT), nullptr);
  EXPECT_EQ(KIV_GameControllerGetStringForButton(KIV_CONTROLLERBUTTON_INVALID), nullptr);
}

}  // namespace
}  // namespace kiv::test
