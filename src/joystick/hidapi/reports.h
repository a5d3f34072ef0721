// Reading and writing a device's reports on the calling thread. Drivers see only the bytes that really came.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/support/bytes.h"
#include "joystick/hidapi/device.h"

namespace kiv::hidapi {

// What one read of up to N bytes gave.
template <size_t N>
struct Reply {
  std::array<uint8_t, N> buffer{};
  int result = 0;  // The count, 0 when nothing came, or negative.

  bool failed() const { return result < 0; }
  ByteView bytes() const& { return ByteView(buffer).sub(0, static_cast<size_t>(std::max(result, 0))); }
  ByteView bytes() && = delete;
};

template <size_t N>
Reply<N> readReport(HIDAPI_Device& device, int timeout_ms = 0) {
  Reply<N> reply;
  reply.result = KIV_hid_read_timeout(device.handle.get(), reply.buffer.data(), N, timeout_ms);
  return reply;
}

template <size_t N>
Reply<N> readFeature(HIDAPI_Device& device, uint8_t id) {
  Reply<N> reply{{id}};
  reply.result = KIV_hid_get_feature_report(device.handle.get(), reply.buffer.data(), N);
  return reply;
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
