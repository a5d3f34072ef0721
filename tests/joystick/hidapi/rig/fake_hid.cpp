/*
 * Stands in for the system's HID layer: the PLATFORM_hid functions at the end serve the drivers
 * from a list of FakePads that tests plug in and script. Pad, bus and open handles share one
 * State, where reports sent by a test wait to be read and whatever a driver writes is kept until
 * the test takes it. One mutex guards the bus and the states. Most device calls pass through
 * `serves`, which can make the pad vanish after a set number of them.
 */
#include "joystick/hidapi/rig/fake_hid.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "KIV_timer.h"
#include "hid/backend.h"

using kiv::test::Bytes;
using kiv::test::fake_backend;
using kiv::test::FakePad;

// Owned jointly by the pad, the bus and its open handles, so a handle can still be used and closed
// after its FakePad is gone.
struct FakePad::State {
  FakePad* pad;  // Valid while it is plugged in.
  PadScript script;
  std::string path;
  bool plugged = true;
  // Negative means no limit.
  int calls_left = -1;
  bool idle = false;  // The last call was a read that found nothing.
  int handles = 0;
  int open_attempts = 0;
  std::deque<Bytes> input;
  std::vector<Bytes> writes;
  std::vector<Bytes> sent_features;

  // Counts a call, and tells whether the device is still there for it.
  bool serves() {
    idle = false;
    // With 2 left, two calls are served and the third finds the device gone. The count then stands
    // at -1, and `plugged` stays false.
    if (calls_left >= 0 && calls_left-- == 0) plugged = false;
    return plugged;
  }
};

struct hid_device_handle {
  std::shared_ptr<FakePad::State> device;
};

namespace {

// Recursive because the script's callbacks run while it is held and may call the pad's own
// methods, such as `setFeature`.
std::recursive_mutex mutex;
std::vector<std::shared_ptr<FakePad::State>> bus;
using Lock = std::lock_guard<std::recursive_mutex>;

// An enumeration's node, with texts of its own.
struct Entry : hid_device_info {
  std::string path_text;
  std::wstring texts[3];
};

// Whatever lies beyond the count is junk, which no driver may use.
int deliver(const Bytes& bytes, uint8_t* buffer, size_t capacity) {
  const size_t count = std::min(bytes.size(), capacity);
  std::fill(std::copy_n(bytes.begin(), count, buffer), buffer + capacity, 0xA5);
  return static_cast<int>(count);
}

}  // namespace

namespace kiv::test {

FakePad::FakePad(PadScript script) {
  static int made = 0;
  const Lock lock(mutex);
  state_ = std::make_shared<State>(State{this, std::move(script), "pad" + std::to_string(++made)});
  bus.push_back(state_);
}

FakePad::~FakePad() {
  const Lock lock(mutex);
  // Handles that are still open must find the device gone, since `pad` dangles from here on.
  unplug();
  std::erase(bus, state_);
}

void FakePad::unplug() {
  const Lock lock(mutex);
  state_->plugged = false;
}

void FakePad::unplugAfter(int calls) {
  const Lock lock(mutex);
  state_->calls_left = calls;
  // Makes the next read count as a call again, even if the last one found nothing.
  state_->idle = false;
}

bool FakePad::isPlugged() const {
  const Lock lock(mutex);
  return state_->plugged;
}

bool FakePad::isOpen() const {
  const Lock lock(mutex);
  return state_->handles > 0;
}

int FakePad::openAttempts() const {
  const Lock lock(mutex);
  return state_->open_attempts;
}

void FakePad::send(Bytes report) {
  const Lock lock(mutex);
  state_->input.push_back(std::move(report));
}

void FakePad::edit(const std::function<void(PadScript&)>& change) {
  const Lock lock(mutex);
  change(state_->script);
}

void FakePad::setFeature(uint8_t id, Bytes answer) {
  const Lock lock(mutex);
  state_->script.features[id] = std::move(answer);
}

std::vector<Bytes> FakePad::takeWrites() {
  const Lock lock(mutex);
  return std::exchange(state_->writes, {});
}

std::vector<Bytes> FakePad::takeSentFeatures() {
  const Lock lock(mutex);
  return std::exchange(state_->sent_features, {});
}

}  // namespace kiv::test

int PLATFORM_hid_init() {
  // A refused start is not counted, so `starts` is the number of starts without their exit.
  if (fake_backend.refuses_init) return -1;
  ++fake_backend.starts;
  return 0;
}

int PLATFORM_hid_exit() {
  --fake_backend.starts;
  return 0;
}

hid_device_info* PLATFORM_hid_enumerate(uint16_t, uint16_t) {
  const Lock lock(mutex);
  ++fake_backend.enumerations;
  hid_device_info* first = nullptr;
  // Points at the link to fill next, so the list keeps the order in which the pads were plugged
  // in.
  hid_device_info** link = &first;
  for (const auto& device : bus) {
    if (!device->plugged) continue;
    const kiv::test::PadScript& script = device->script;
    // The texts are copied into the entry before its pointers are set to them, so they live until
    // the enumeration is freed, even if the script changes.
    auto* entry = new Entry{{}, device->path, {script.serial, script.manufacturer, script.product}};
    *link = entry;
    **link = {.path = entry->path_text.data(),
              .vendor_id = static_cast<uint16_t>(script.id >> 16),
              .product_id = static_cast<uint16_t>(script.id),
              .serial_number = entry->texts[0].data(),
              .release_number = 0x0100,
              .manufacturer_string = entry->texts[1].data(),
              .product_string = entry->texts[2].data(),
              .usage_page = script.usage_page,
              .usage = script.usage,
              .interface_number = script.interface_number,
              .interface_class = script.interface_class,
              .interface_subclass = script.interface_subclass,
              .interface_protocol = script.interface_protocol};
    link = &entry->next;
  }
  return first;
}

// The step to the next entry is taken before the delete, and the cast to Entry frees the texts as
// well.
void PLATFORM_hid_free_enumeration(hid_device_info* devices) {
  while (devices) delete static_cast<Entry*>(std::exchange(devices, devices->next));
}

hid_device_handle* PLATFORM_hid_open_path(const char* path, int) {
  std::unique_lock lock(mutex);
  // An unplugged pad is still on the bus until it is destroyed. Opening it fails in `serves`, but
  // the attempt is counted.
  const auto found = std::ranges::find(bus, path, &FakePad::State::path);
  if (found == bus.end()) return nullptr;
  const auto device = *found;
  ++device->open_attempts;
  if (!device->serves() || device->script.refuses_open) return nullptr;
  ++device->handles;
  // The greeting goes in front of what the test has queued already, and it comes again with each
  // opening.
  device->input.insert(device->input.begin(), device->script.greeting.begin(), device->script.greeting.end());
  // Copied under the lock, as `edit` could replace the script once the lock is gone.
  const auto on_open = device->script.on_open;
  lock.unlock();  // So that it can wait for another thread, as a real open does.
  if (on_open) on_open(*device->pad);
  return new hid_device_handle{device};
}

void PLATFORM_hid_close(hid_device_handle* handle) {
  const Lock lock(mutex);
  --handle->device->handles;
  delete handle;
}

int PLATFORM_hid_read_timeout(hid_device_handle* handle, uint8_t* data, size_t length, int milliseconds) {
  FakePad::State& device = *handle->device;
  std::unique_lock lock(mutex);
  // Polls that go on finding nothing count as one call, so the calls up to an unplugging do not
  // depend on how often a driver polls. When none are left, the read does count, and the device
  // goes.
  const bool still_idle = device.idle && device.input.empty() && device.calls_left != 0;
  if (!(still_idle ? device.plugged : device.serves()) || device.script.refuses_reads) return -1;
  if (device.input.empty()) {
    device.idle = true;
    // Lets another thread send or unplug during the wait. A report that comes in meanwhile is left
    // for the next read.
    lock.unlock();
    if (milliseconds > 0) KIV_Delay(milliseconds);
    return 0;
  }
  if (device.script.on_read) device.script.on_read(device.input.front());
  const int count = deliver(device.input.front(), data, length);
  device.input.pop_front();
  return count;
}

int PLATFORM_hid_read(hid_device_handle* handle, uint8_t* data, size_t length) {
  return PLATFORM_hid_read_timeout(handle, data, length, 0);
}

int PLATFORM_hid_write(hid_device_handle* handle, const uint8_t* data, size_t length) {
  const Lock lock(mutex);
  FakePad::State& device = *handle->device;
  if (!device.serves() || device.script.refuses_writes) return -1;
  // Recorded before the callback runs, so that it can see the write, and copied, so that it may
  // empty the list with `takeWrites`. A refused write is not recorded.
  const Bytes report = device.writes.emplace_back(data, data + length);
  if (device.script.on_write) device.script.on_write(*device.pad, report);
  return static_cast<int>(length);
}

int PLATFORM_hid_send_feature_report(hid_device_handle* handle, const uint8_t* data, size_t length) {
  const Lock lock(mutex);
  FakePad::State& device = *handle->device;
  if (!device.serves() || device.script.refuses_writes) return -1;
  const Bytes report = device.sent_features.emplace_back(data, data + length);
  if (device.script.on_send_feature) device.script.on_send_feature(*device.pad, report);
  return static_cast<int>(length);
}

int PLATFORM_hid_get_feature_report(hid_device_handle* handle, uint8_t* data, size_t length) {
  const Lock lock(mutex);
  FakePad::State& device = *handle->device;
  if (!device.serves()) return -1;
  // Runs before the lookup, so it can still change the answer to this very request.
  if (device.script.on_get_feature) device.script.on_get_feature(*device.pad, data[0]);
  const auto answer = device.script.features.find(data[0]);
  return answer == device.script.features.end() ? -1 : deliver(answer->second, data, length);
}

// The joystick drivers need nothing of the rest.
hid_device_handle* PLATFORM_hid_open(uint16_t, uint16_t, const wchar_t*) { return nullptr; }
int PLATFORM_hid_set_nonblocking(hid_device_handle*, int) { return 0; }
int PLATFORM_hid_get_manufacturer_string(hid_device_handle*, wchar_t*, size_t) { return -1; }
int PLATFORM_hid_get_product_string(hid_device_handle*, wchar_t*, size_t) { return -1; }
int PLATFORM_hid_get_serial_number_string(hid_device_handle*, wchar_t*, size_t) { return -1; }
int PLATFORM_hid_get_indexed_string(hid_device_handle*, int, wchar_t*, size_t) { return -1; }
const wchar_t* PLATFORM_hid_error(hid_device_handle*) { return nullptr; }
