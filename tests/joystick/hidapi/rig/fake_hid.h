// A HID back end whose devices follow a script.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "joystick/hidapi/rig/bytes.h"

namespace kiv::test {

class FakePad;

struct PadScript {
  uint32_t id = 0;  // Vendor and product: 0x045e'028e.
  std::wstring manufacturer = L"Maker";
  std::wstring product = L"Pad";
  std::wstring serial;
  uint16_t usage_page = 0;
  uint16_t usage = 0;
  int interface_number = 0;
  int interface_class = 0;
  int interface_subclass = 0;
  int interface_protocol = 0;

  std::vector<Bytes> greeting;        // Reports that wait each time it has been opened.
  std::map<uint8_t, Bytes> features;  // The answers by report id. Asking for another fails.
  bool refuses_open = false;
  bool refuses_reads = false;
  bool refuses_writes = false;

  // For a device that answers. They run on the calling thread, and may use the pad.
  std::function<void(FakePad&)> on_open;
  std::function<void(FakePad&, const Bytes&)> on_write;
  std::function<void(FakePad&, const Bytes&)> on_send_feature;
  std::function<void(FakePad&, uint8_t id)> on_get_feature;  // Before the answer is looked up.
  std::function<void(Bytes&)> on_read;  // May change a report, answers included, on its way to the driver.
};

// A device, plugged in from its construction on. Any thread may use it.
class FakePad {
 public:
  explicit FakePad(PadScript script);
  FakePad(const FakePad&) = delete;
  ~FakePad();

  // It leaves the enumeration, and every call on its handle fails.
  void unplug();
  void unplugAfter(int calls);  // Opens, reads, writes and feature reports. Empty reads in a row count as one.
  bool isPlugged() const;
  bool isOpen() const;
  int openAttempts() const;

  void send(Bytes report);
  void edit(const std::function<void(PadScript&)>& change);
  void setFeature(uint8_t id, Bytes answer);

  // What it has been sent since the last time.
  std::vector<Bytes> takeWrites();
  std::vector<Bytes> takeSentFeatures();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

struct FakeBackend {
  bool refuses_init = false;
  int starts = 0;  // Less the stops.
  int enumerations = 0;
};
inline FakeBackend fake_backend;

}  // namespace kiv::test
