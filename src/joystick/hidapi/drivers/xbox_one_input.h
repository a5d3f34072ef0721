// The input of Xbox One and Series pads, which comes in packets over USB and in plain reports over Bluetooth.
#pragma once

#include "joystick/hidapi/device.h"
#include "joystick/hidapi/inputs.h"

namespace kiv::hidapi {

// Does no I/O, and takes bytes of any length.
class XboxOneInput {
 public:
  XboxOneInput() = default;
  explicit XboxOneInput(const DeviceIds& ids);

  int buttonCount() const;
  void forgetState() { last_state_ = {}; }

  // Whether this state comes from a pad that could report its paddles apart, unaffected by its profile, but does not.
  bool lacksPaddlePackets(ByteView state) const;

  void onUsbState(KIV_Joystick* joystick, ByteView state);
  void onUsbPaddles(KIV_Joystick* joystick, ByteView packet);
  void onBluetoothReport(KIV_Joystick* joystick, ByteView report);

 private:
  void onBluetoothState(KIV_Joystick* joystick, ByteView state);
  void postBluetoothButtons(KIV_Joystick* joystick, ByteView state);
  void postUsbPaddles(KIV_Joystick* joystick, ByteView state);
  void postPaddles(KIV_Joystick* joystick, uint8_t bits, Button first, const std::array<uint8_t, 4>& masks);
  Button firstUsbPaddle() const { return extraButton(has_share_button_ ? 1 : 0); }

  bool has_paddles_ = false;
  bool has_share_button_ = false;
  bool has_swapped_shoulders_ = false;
  bool guide_report_seen_ = false;   // From then on the guide bit of the state is stale.
  bool paddle_packet_seen_ = false;  // Since the last state.
  uint8_t last_paddles_ = 0;
  LastState last_state_;
};

}  // namespace kiv::hidapi
