// A set of devices that hints can add to and take from. Guarded by the joystick lock.
//
// A hint holds pairs of numbers that start with "0x", vendor then product, with anything between them. One that starts
// with "@" names a file that holds them.
#pragma once

#include <cstdint>
#include <span>

#include "base/support/vector.h"
#include "joystick/usb_ids.h"

struct KIV_VidPidList {
  const char* included_hint;
  const char* excluded_hint = nullptr;
  std::span<const kiv::usb::DeviceId> built_in = {};
  kiv::Vector<kiv::usb::DeviceId> included = {};
  kiv::Vector<kiv::usb::DeviceId> excluded = {};
  bool watching = false;
};

// Between these two the list follows its hints. Its hint callbacks take the joystick lock, so the free must be called
// without it: removing a callback may wait for a call of it that is under way.
void KIV_InitVidPidList(KIV_VidPidList* list);
void KIV_FreeVidPidList(KIV_VidPidList* list);

bool KIV_VidPidListContains(uint16_t vendor, uint16_t product, const KIV_VidPidList* list);
