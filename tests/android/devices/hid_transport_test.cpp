// The HID transport under a Java manager that does what each case says.
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "android/devices/devices.h"
#include "hid/android/natives.h"
#include "hid/backend.h"

#define NATIVE(name, ...) KIV_NATIVE(HIDDeviceManager, HIDDevice##name)(javaEnv(), __VA_ARGS__)

namespace kiv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;
using Bytes = std::vector<uint8_t>;

constexpr int kId = 5;
constexpr int kThrow = INT32_MIN;

// What TestHidManager's methods return, and the calls that they have had.
std::function<int()> answer = [] { return 1; };
std::vector<std::string> calls;
std::mutex calls_lock;

jint onCall(JNIEnv* env, jclass, jstring method, jint id, jbyteArray report) {
  const char* name = env->GetStringUTFChars(method, nullptr);
  std::string call = name + (" " + std::to_string(id));
  env->ReleaseStringUTFChars(method, name);
  if (report) call += " of " + std::to_string(env->GetArrayLength(report));
  {
    const std::scoped_lock lock(calls_lock);
    calls.push_back(call);
  }
  return call.starts_with("closeDevice") && id == kId ? 0 : answer();
}

std::vector<std::string> takeCalls() {
  const std::scoped_lock lock(calls_lock);
  return std::exchange(calls, {});
}

void connect(int id, const char* path, int vendor = 0x1234, int product = 0x5678) {
  JNIEnv* env = javaEnv();
  env->PushLocalFrame(2);
  const jchar name[] = {'P', 0xD83C, 0xDFAE};
  NATIVE(Connected, nullptr, id, env->NewStringUTF(path), vendor, product, nullptr, 0x100, nullptr,
         env->NewString(name, 3), 1, 2, 3, 4);
  env->PopLocalFrame(nullptr);
}

void deliver(decltype(KIV_NATIVE(HIDDeviceManager, HIDDeviceInputReport))* native, int id, const Bytes& bytes) {
  JNIEnv* env = javaEnv();
  const auto size = static_cast<jsize>(bytes.size());
  jbyteArray array = env->NewByteArray(size);
  env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes.data()));
  EXPECT_FALSE(env->ExceptionCheck());
  native(env, nullptr, id, array);
  env->DeleteLocalRef(array);
}

void report(const Bytes& bytes, int id = kId) {
  deliver(KIV_NATIVE(HIDDeviceManager, HIDDeviceInputReport), id, bytes);
}
void reply(const Bytes& bytes) { deliver(KIV_NATIVE(HIDDeviceManager, HIDDeviceFeatureReport), kId, bytes); }

Bytes read(hid_device_handle* handle, size_t capacity = 64) {
  Bytes bytes(capacity);
  bytes.resize(PLATFORM_hid_read(handle, bytes.data(), capacity));
  return bytes;
}

std::vector<std::string> paths(uint16_t vendor = 0, uint16_t product = 0) {
  std::vector<std::string> found;
  hid_device_info* list = PLATFORM_hid_enumerate(vendor, product);
  for (const hid_device_info* info = list; info; info = info->next) found.push_back(info->path);
  PLATFORM_hid_free_enumeration(list);
  return found;
}

hid_device_handle* open(const char* path = "pad") { return PLATFORM_hid_open_path(path, 0); }

class HidTransport : public InActivity {
 protected:
  void SetUp() override {
    InActivity::SetUp();
    jclass type = findJavaClass("TestHidManager");
    const JNINativeMethod method = jni::nativeMethod("answer", onCall);
    javaEnv()->RegisterNatives(type, &method, 1);
    manager_ = javaEnv()->AllocObject(type);
    NATIVE(RegisterCallback, manager_);
    connect(kId, "pad");
  }

  jobject manager_ = nullptr;
};

TEST_F(HidTransport, StartsOnceForEachRegistration) {
  const auto restart = [&] {
    NATIVE(ReleaseCallback, manager_);
    EXPECT_EQ(PLATFORM_hid_init(), -1);
    EXPECT_EQ(open(), nullptr);
    NATIVE(RegisterCallback, manager_);
    EXPECT_EQ(PLATFORM_hid_init(), 0);
    return takeCalls();
  };
  const ScopedEnv sdk("KIV_HOST_SDK", "30");
  answer = [] { return kThrow; };
  EXPECT_THAT(restart(), ElementsAre("initialize 10"));
  EXPECT_THAT(takeAndroidLog(), Contains("E/hidapi: hid_init threw an exception: no initialize"));
  const ScopedHint steam("KIV_JOYSTICK_HIDAPI_STEAM", "1");
  EXPECT_THAT(restart(), ElementsAre("initialize 11"));

  NATIVE(ReleaseCallback, findJavaClass("TestHidManager"));
  const int references = countJniReferences();
  for (int i = 0; i < 2 * PTHREAD_KEYS_MAX; ++i) NATIVE(RegisterCallback, manager_);
  EXPECT_TRUE(jniReferencesComeDownTo(references));
  pthread_key_t key;
  EXPECT_EQ(pthread_key_create(&key, nullptr), 0);
  EXPECT_EQ(PLATFORM_hid_init(), 0);
  EXPECT_THAT(takeCalls(), IsEmpty());
}

TEST(HidTransportOnOldSystem, StartsWithoutJava) {
  const ScopedEnv sdk("KIV_HOST_SDK", "17");
  EXPECT_EQ(PLATFORM_hid_init(), 0);
}

TEST_F(HidTransport, BluetoothNeedsItsPermissionOnNewSystems) {
  runApplication([&] {
    NATIVE(RegisterCallback, javaEnv()->AllocObject(findJavaClass("TestHidManager")));
    const ScopedHint steam("KIV_JOYSTICK_HIDAPI_STEAM", "1");
    const std::jthread user([] {
      EXPECT_TRUE(waitUntil(
          [] { return java<std::string>("Task.askedPermission") == "android.permission.BLUETOOTH_CONNECT"; }));
      java("Task.answerPermission", false);
    });
    EXPECT_EQ(PLATFORM_hid_init(), 0);
    EXPECT_THAT(takeCalls(), ElementsAre("initialize 10"));
  });
}

TEST_F(HidTransport, AManagerThatLacksMethodsIsReportedAndNeverCalled) {
  hid_device_handle* handle = open();
  NATIVE(RegisterCallback, javaEnv()->NewStringUTF("no manager"));
  EXPECT_FALSE(javaEnv()->ExceptionCheck());
  EXPECT_THAT(takeAndroidLog(),
              IsSupersetOf({"E/hidapi: HIDDeviceRegisterCallback: callback class missing initialize",
                            "E/hidapi: HIDDeviceRegisterCallback: callback class missing closeDevice"}));
  uint8_t byte = 1;
  EXPECT_EQ(PLATFORM_hid_write(handle, &byte, 1), -1);
  EXPECT_EQ(PLATFORM_hid_get_feature_report(handle, &byte, 1), -1);
  PLATFORM_hid_close(handle);
  EXPECT_EQ(open(), nullptr);
}

TEST_F(HidTransport, DescribesDevicesNewestFirst) {
  connect(6, "steam", 0x28DE, 0x1102);
  connect(7, "deck", 0x28DE, 0x1205);
  EXPECT_THAT(paths(), ElementsAre("deck", "steam", "pad"));
  EXPECT_THAT(paths(0x28DE), ElementsAre("deck", "steam"));
  EXPECT_THAT(paths(0, 0x1102), ElementsAre("steam"));
  KIV_SetHint("KIV_HIDAPI_IGNORE_DEVICES", "0x28DE/0x0000");
  EXPECT_THAT(paths(), ElementsAre("pad"));
  KIV_SetHint("KIV_HIDAPI_IGNORE_DEVICES", "0x1234/0x5678,0x28de/0x1205");
  EXPECT_THAT(paths(), ElementsAre("steam"));

  hid_device_info* info = PLATFORM_hid_enumerate(0, 0);
  EXPECT_EQ(info->release_number, 0x100);
  EXPECT_THAT(
      (std::vector{info->interface_number, info->interface_class, info->interface_subclass, info->interface_protocol}),
      ElementsAre(1, 2, 3, 4));
  EXPECT_STREQ(info->serial_number, L"");
  PLATFORM_hid_free_enumeration(info);

  wchar_t text[3];
  EXPECT_EQ(PLATFORM_hid_get_product_string(open(), text, 3), 0);
  EXPECT_THAT(text, ElementsAre('P', 0xD83C, 0));
}

TEST_F(HidTransport, QueuesSixteenReportsOfAnyLengthWithoutAllocating) {
  hid_device_handle* handle = open();
  for (const Bytes& bytes : {Bytes(), Bytes(100'000, 7), Bytes{1, 2, 3}}) report(bytes);
  EXPECT_THAT(read(handle), IsEmpty());
  EXPECT_THAT(read(handle, 2), ElementsAre(7, 7));
  EXPECT_THAT(read(handle), ElementsAre(1, 2, 3));
  uint8_t byte = 0;
  EXPECT_EQ(PLATFORM_hid_read_timeout(handle, &byte, 1, -1), 0);
  EXPECT_EQ(PLATFORM_hid_read_timeout(handle, &byte, 1, 3), 0);

  const auto overflow = [&] {
    for (uint8_t number = 0; number <= 16; ++number) report(Bytes(64, number));
    for (uint8_t number = 1; number <= 16; ++number) EXPECT_EQ(read(handle), Bytes(64, number));
    EXPECT_THAT(read(handle), IsEmpty());
  };
  overflow();
  const AllocationCounter allocations;
  overflow();
  EXPECT_EQ(allocations.count(), 0);
}

TEST_F(HidTransport, GivesTheBluetoothSteamControllersReportsAnId) {
  connect(6, "steam", 0x28DE, 0x1106);
  hid_device_handle* handle = open("steam");
  for (int i = 0; i < 3; ++i) report({7, 8}, 6);
  EXPECT_THAT(read(handle), ElementsAre(3, 7, 8));
  EXPECT_THAT(read(handle, 2), ElementsAre(3, 7));
  uint8_t untouched = 9;
  EXPECT_EQ(PLATFORM_hid_read(handle, &untouched, 0), 0);
  EXPECT_EQ(untouched, 9);
}

TEST_F(HidTransport, AnOpenGivesTheResultThatWasDelivered) {
  const auto nothing = [] {};
  const auto grant = [] { NATIVE(OpenResult, nullptr, kId, true); };
  const auto refuse = [] { NATIVE(OpenResult, nullptr, kId, false); };
  const auto disconnect = [] { NATIVE(Disconnected, nullptr, kId); };
  const struct {
    const char* label;
    bool pending;
    std::function<void()> during_call;
    int returned;
    std::function<void()> during_wait;
    bool opens;
  } rows[] = {{"refused", false, nothing, 0, {}, false},
              {"result without a request", false, grant, 0, {}, false},
              {"thrown", true, nothing, kThrow, {}, false},
              {"granted early", true, grant, 0, {}, true},
              {"refused early", true, refuse, 1, {}, false},
              {"granted", true, nothing, 0, grant, true},
              {"timed out", true, nothing, 1, nothing, false},
              {"gone during the call", true, disconnect, 1, {}, false},
              {"gone during the wait", true, nothing, 1, disconnect, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    if (paths().empty()) connect(kId, "pad");
    answer = [&] {
      if (row.pending) NATIVE(OpenPending, nullptr, kId);
      row.during_call();
      return row.returned;
    };
    instead_of_waiting = row.during_wait ? row.during_wait : [] { ADD_FAILURE() << "It waits"; };
    hid_device_handle* handle = open();
    EXPECT_EQ(handle != nullptr, row.opens);
    PLATFORM_hid_close(handle);
  }
}

TEST_F(HidTransport, RacingOpensShareOneHandle) {
  std::atomic<bool> second_started = false;
  std::future<hid_device_handle*> second;
  answer = [] {
    NATIVE(OpenPending, nullptr, kId);
    return 0;
  };
  instead_of_waiting = [&] {
    second = std::async(std::launch::async, [&] {
      second_started = true;
      return open();
    });
    EXPECT_TRUE(waitUntil([&] { return second_started.load(); }));
    NATIVE(OpenResult, nullptr, kId, true);
  };
  hid_device_handle* handle = open();
  ASSERT_TRUE(handle);
  EXPECT_EQ(second.get(), handle);
  PLATFORM_hid_close(handle);
  EXPECT_THAT(takeCalls(), ElementsAre("openDevice 5"));
  report({1});
  PLATFORM_hid_close(handle);
  EXPECT_THAT(takeCalls(), ElementsAre("closeDevice 5"));
  answer = [] { return 1; };
  EXPECT_THAT(read(open()), IsEmpty());
}

TEST_F(HidTransport, AStaleHandleFailsAndItsCloseSparesTheNextDevice) {
  hid_device_handle* stale = open();
  NATIVE(Disconnected, nullptr, kId);
  uint8_t byte = 1;
  wchar_t text[1];
  EXPECT_EQ(PLATFORM_hid_read_timeout(stale, &byte, 1, 60'000), -1);
  EXPECT_EQ(PLATFORM_hid_write(stale, &byte, 1), -1);
  EXPECT_EQ(PLATFORM_hid_get_feature_report(stale, &byte, 1), -1);
  EXPECT_EQ(PLATFORM_hid_get_serial_number_string(stale, text, 1), -1);
  EXPECT_EQ(open(), nullptr);
  report({1});
  reply({1});
  NATIVE(OpenPending, nullptr, kId);
  NATIVE(OpenResult, nullptr, kId, true);
  NATIVE(Disconnected, nullptr, kId);

  connect(kId, "pad");
  hid_device_handle* fresh = open();
  report({2});
  takeCalls();
  PLATFORM_hid_close(stale);
  EXPECT_THAT(takeCalls(), IsEmpty());
  EXPECT_THAT(read(fresh), ElementsAre(2));
  PLATFORM_hid_close(fresh);
  EXPECT_THAT(takeCalls(), ElementsAre("closeDevice 5"));
}

TEST_F(HidTransport, AFeatureRequestEndsInEachOfItsWays) {
  hid_device_handle* handle = open();
  uint8_t buffer[2] = {};
  const auto request = [&](std::function<void()> during_wait) {
    instead_of_waiting = during_wait;
    return PLATFORM_hid_get_feature_report(handle, buffer, 2);
  };
  reply({9, 9});
  EXPECT_EQ(request([] {}), -110);
  EXPECT_EQ(request([&] {
              EXPECT_EQ(PLATFORM_hid_get_feature_report(handle, buffer, 2), -1);
              reply({1, 2, 3});
              EXPECT_EQ(PLATFORM_hid_get_feature_report(handle, buffer, 2), -1);
            }),
            2);
  EXPECT_THAT(buffer, ElementsAre(1, 2));
  EXPECT_EQ(request([] { NATIVE(Disconnected, nullptr, kId); }), -104);
}

TEST_F(HidTransport, AnExceptionIsLoggedAndAFailure) {
  connect(6, "other");
  hid_device_handle* handle = open("other");
  uint8_t bytes[3] = {};
  answer = [] { return 42; };
  EXPECT_EQ(PLATFORM_hid_write(handle, bytes, 3), 42);
  EXPECT_THAT(takeCalls(), Contains("sendOutputReport 6 of 3"));

  answer = [] { return kThrow; };
  EXPECT_FAILS(PLATFORM_hid_write(handle, bytes, 3), -1, "");
  EXPECT_EQ(PLATFORM_hid_send_feature_report(handle, bytes, 3), -1);
  EXPECT_EQ(PLATFORM_hid_get_feature_report(handle, bytes, 3), -1);
  PLATFORM_hid_close(handle);
  EXPECT_EQ(open(), nullptr);
  EXPECT_THAT(takeAndroidLog(),
              IsSupersetOf({"E/hidapi: CHIDDevice::SendOutputReport threw an exception: no sendOutputReport",
                            "E/hidapi: CHIDDevice::SendFeatureReport threw an exception: no sendFeatureReport",
                            "E/hidapi: CHIDDevice::GetFeatureReport threw an exception: no getFeatureReport",
                            "E/hidapi: CHIDDevice::Close threw an exception: ",
                            "E/hidapi: CHIDDevice::BOpen threw an exception: no openDevice"}));
}

TEST_F(HidTransport, SurvivesALackOfMemoryAtEveryStep) {
  NATIVE(Disconnected, nullptr, kId);
  instead_of_waiting = [] { reply({1}); };
  const auto live = [](const FailingAllocation&) {
    connect(kId, "pad");
    paths();
    hid_device_handle* handle = open();
    report({1, 2});
    uint8_t byte = 1;
    PLATFORM_hid_read(handle, &byte, 1);
    PLATFORM_hid_get_feature_report(handle, &byte, 1);
    NATIVE(Disconnected, nullptr, kId);
    PLATFORM_hid_close(handle);
  };
  EXPECT_GT(forEachFailingAllocation(live), 10);
}

}  // namespace
}  // namespace kiv::test
