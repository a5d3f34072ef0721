#include "hid/backend.h"
#include "support/manual_clock.h"
#include "support/test.h"

struct hid_device_handle {
  int opens = 0;
};

namespace {

char first_path[] = "first";
char second_path[] = "second";
wchar_t maker[] = L"Mäker";

struct FakeTransport {
  bool broken = false;
  const wchar_t* error = nullptr;
  int starts = 0;
  bool running = false;
  int lists_out = 0;
  hid_device_handle device;
  hid_device_info second = {.path = second_path, .vendor_id = 3, .serial_number = maker, .product_string = maker};
  hid_device_info first = {.path = first_path, .manufacturer_string = maker, .interface_protocol = 9, .next = &second};
} fake;

// Every operation answers with a number of its own plus its arguments, which shows that the call arrived whole.
int answer(const hid_device_handle* handle, size_t sum) {
  EXPECT_EQ(handle, &fake.device);
  return fake.broken ? -3 : static_cast<int>(sum);
}

}  // namespace

int PLATFORM_hid_init() { return fake.broken ? 1 : (++fake.starts, fake.running = true, 0); }
int PLATFORM_hid_exit() { return fake.running = false, 42; }
hid_device_info* PLATFORM_hid_enumerate(uint16_t vendor, uint16_t) {
  return ++fake.lists_out, vendor ? &fake.second : &fake.first;
}
void PLATFORM_hid_free_enumeration(hid_device_info*) { --fake.lists_out; }
hid_device_handle* PLATFORM_hid_open(uint16_t, uint16_t, const wchar_t*) { return nullptr; }
hid_device_handle* PLATFORM_hid_open_path(const char*, int) { return ++fake.device.opens, &fake.device; }
void PLATFORM_hid_close(hid_device_handle* handle) { --handle->opens; }
const wchar_t* PLATFORM_hid_error(hid_device_handle*) { return fake.error; }
int PLATFORM_hid_write(hid_device_handle* h, const uint8_t*, size_t n) { return answer(h, 100 + n); }
int PLATFORM_hid_read_timeout(hid_device_handle* h, uint8_t*, size_t n, int ms) { return answer(h, 200 + n + ms); }
int PLATFORM_hid_read(hid_device_handle* h, uint8_t*, size_t n) { return answer(h, 300 + n); }
int PLATFORM_hid_set_nonblocking(hid_device_handle* h, int flag) { return answer(h, 400 + flag); }
int PLATFORM_hid_send_feature_report(hid_device_handle* h, const uint8_t*, size_t n) { return answer(h, 500 + n); }
int PLATFORM_hid_get_feature_report(hid_device_handle* h, uint8_t*, size_t n) { return answer(h, 600 + n); }
int PLATFORM_hid_get_manufacturer_string(hid_device_handle* h, wchar_t*, size_t n) { return answer(h, 700 + n); }
int PLATFORM_hid_get_product_string(hid_device_handle* h, wchar_t*, size_t n) { return answer(h, 800 + n); }
int PLATFORM_hid_get_serial_number_string(hid_device_handle* h, wchar_t*, size_t n) { return answer(h, 900 + n); }
int PLATFORM_hid_get_indexed_string(hid_device_handle* h, int i, wchar_t*, size_t n) { return answer(h, 1000 + i + n); }

namespace kiv::test {
namespace {

class HidAccess : public testing::Test {
 protected:
  ~HidAccess() override {
    KIV_hid_exit();
    EXPECT_FALSE(fake.running);
    EXPECT_EQ(fake.lists_out, 0);
    EXPECT_EQ(fake.device.opens, 0);
    fake.broken = false;
    fake.error = nullptr;
    fake.starts = 0;
  }

  static std::vector<int> callEverything(KIV_hid_device* device) {
    uint8_t bytes[1] = {};
    wchar_t text[1];
    return {KIV_hid_write(device, bytes, 1),
            KIV_hid_read_timeout(device, bytes, 1, 10),
            KIV_hid_read(device, bytes, 1),
            KIV_hid_set_nonblocking(device, 1),
            KIV_hid_send_feature_report(device, bytes, 1),
            KIV_hid_get_feature_report(device, bytes, 1),
            KIV_hid_get_manufacturer_string(device, text, 1),
            KIV_hid_get_product_string(device, text, 1),
            KIV_hid_get_serial_number_string(device, text, 1),
            KIV_hid_get_indexed_string(device, 10, text, 1)};
  }

  LeakCheck leaks_;
};

TEST_F(HidAccess, CountsItsStartsAndStartsItselfWhenNeeded) {
  fake.broken = true;
  EXPECT_EQ(KIV_hid_init(), -1);
  EXPECT_EQ(KIV_hid_device_change_count(), 0u);
  EXPECT_EQ(KIV_hid_enumerate(0, 0), nullptr);
  EXPECT_EQ(KIV_hid_exit(), 0);
  fake.broken = false;
  EXPECT_EQ(KIV_hid_open(1, 2, nullptr), nullptr);
  EXPECT_EQ(KIV_hid_init(), 0);
  EXPECT_EQ(KIV_hid_exit(), 0);
  EXPECT_TRUE(fake.running);
  EXPECT_EQ(KIV_hid_exit(), 42);
  EXPECT_EQ(fake.starts, 1);
}

TEST_F(HidAccess, ChangeCountMovesEveryThreeSecondsAndRestarts) {
  std::vector<uint32_t> counts;
  for (const uint64_t wait : {0, 0, 2999, 1, 100, 60000}) {
    advanceClock(wait);
    counts.push_back(KIV_hid_device_change_count());
  }
  EXPECT_EQ(counts, (std::vector<uint32_t>{2, 2, 2, 3, 3, 4}));
  KIV_hid_exit();
  EXPECT_EQ(KIV_hid_device_change_count(), 2u);
}

TEST_F(HidAccess, EnumerationIsAWholeCopyOrNothing) {
  const int refusals = forEachFailingAllocation([](const FailingAllocation& failing) {
    hid_device_info* devices = KIV_hid_enumerate(0, 0);
    if (failing.happened()) {
      EXPECT_EQ(devices, nullptr);
      EXPECT_STREQ(KIV_GetError(), kOutOfMemory);
      return;
    }
    EXPECT_STREQ(devices->path, "first");
    EXPECT_STREQ(devices->manufacturer_string, maker);
    EXPECT_NE(devices->manufacturer_string, maker);
    EXPECT_EQ(devices->serial_number, nullptr);
    EXPECT_EQ(devices->interface_protocol, 9);
    EXPECT_STREQ(devices->next->product_string, maker);
    EXPECT_EQ(devices->next->next, nullptr);
    KIV_hid_free_enumeration(devices);
  });
  EXPECT_EQ(refusals, 7);
}

TEST_F(HidAccess, CallsReachTheTransportUntilTheHandleIsClosed) {
  KIV_hid_device* device = KIV_hid_open_path("first", 0);
  EXPECT_EQ(callEverything(device), (std::vector{101, 211, 301, 401, 501, 601, 701, 801, 901, 1011}));
  KIV_hid_close(device);
  EXPECT_FAILS(callEverything(device), std::vector(10, -1), "Invalid device");
  EXPECT_FAILS((KIV_hid_close(device), 0), 0, "Invalid device");
  EXPECT_FAILS(KIV_hid_open_path(nullptr, 0), nullptr, invalid("path"));

  const FailingAllocation failing(1);
  EXPECT_FAILS(KIV_hid_open_path("first", 0), nullptr, kOutOfMemory);
}

TEST_F(HidAccess, FailuresCarryTheTransportsText) {
  KIV_hid_device* device = KIV_hid_open_path("first", 0);
  fake.broken = true;
  EXPECT_FAILS(KIV_hid_set_nonblocking(device, 1), -3, "");
  fake.error = L"Gerät %s";
  EXPECT_FAILS(KIV_hid_set_nonblocking(device, 1), -3, "Gerät %s");
  KIV_hid_close(device);
}

}  // namespace
}  // namespace kiv::test
