// Reading and writing a device's reports on the calling thread. Drivers see only the bytes that really came.
#pragma once

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/support/bytes.h"
#include "joystick/hidapi/device.h"

namespace kiv::hidapi {

// What one read of up to N bytes gave. For the address sanitizer the buffer ends where those bytes do.
template <size_t N>
class Reply {
 public:
  Reply() { closeRest(); }
  // `read` is given N bytes that start with `id` and are otherwise zero.
  Reply(uint8_t id, auto read) : buffer_{id} {
    result = read(buffer_.data());
    closeRest();
  }
  Reply(const Reply& other) { *this = other; }
  Reply& operator=(const Reply& other) {
    if (this == &other) return *this;
    openAll();
    std::ranges::copy(other.bytes(), buffer_.begin());
    result = other.result;
    closeRest();
    return *this;
  }
  ~Reply() { openAll(); }

  bool failed() const { return result < 0; }
  ByteView bytes() const& { return {buffer_.data(), count()}; }
  ByteView bytes() && = delete;

  int result = 0;  // The count, 0 when nothing came, or negative.

 private:
  static constexpr size_t kGranule = 8;  // The sanitizer can close off only the ends of such units.

  size_t count() const { return static_cast<size_t>(std::clamp<int>(result, 0, N)); }
  void closeRest() { ASAN_POISON_MEMORY_REGION(buffer_.data() + count(), buffer_.size() - count()); }
  void openAll() { ASAN_UNPOISON_MEMORY_REGION(buffer_.data(), buffer_.size()); }

  alignas(kGranule) std::array<uint8_t, (N / kGranule + 1) * kGranule> buffer_{};
};

template <size_t N>
Reply<N> readReport(HIDAPI_Device& device, int timeout_ms = 0) {
  return {0, [&](uint8_t* buffer) { return KIV_hid_read_timeout(device.handle.get(), buffer, N, timeout_ms); }};
}

template <size_t N>
Reply<N> readFeature(HIDAPI_Device& device, uint8_t id) {
  return {id, [&](uint8_t* buffer) { return KIV_hid_get_feature_report(device.handle.get(), buffer, N); }};
}

// Both return the count that went out, or a negative number. They can block; see rumble.h for writes that do not.
inline int writeReport(HIDAPI_Device& device, ByteView report) {
  return KIV_hid_write(device.handle.get(), report.data(), report.size());
}
inline int sendFeature(HIDAPI_Device& device, ByteView report) {
  return KIV_hid_send_feature_report(device.handle.get(), report.data(), report.size());
}

// Hands every waiting report, cut to N bytes, to `handle`. Returns false when a read has failed.
template <size_t N, class Handler>
bool drainReports(HIDAPI_Device& device, Handler handle) {
  for (;;) {
    const Reply<N> reply = readReport<N>(device);
    if (reply.result <= 0) return !reply.failed();
    handle(reply.bytes());
  }
}

// The whole UpdateDevice of a plain wired pad: its reports matter only while its joystick is open, and a failed read is
// its end.
template <auto Parse, class Context>
bool updatePlainPad(Context& pad) {
  if (pad.device.joysticks.empty()) return false;
  const bool alive = drainReports<64>(pad.device, [&](ByteView report) {
    if (pad.joystick) Parse(pad, report);
  });
  if (!alive) detachJoysticks(pad.device);
  return alive;
}

}  // namespace kiv::hidapi
