// Owning and copying the descriptions of HID devices.
#pragma once

#include "KIV_hid.h"
#include "base/support/owned.h"

namespace kiv::hid {

// A record with its texts, and all that follow it.
using InfoList = Handle<hid_device_info, KIV_hid_free_enumeration>;

// A list of this one record. Null without memory.
InfoList copyInfo(const hid_device_info& info);

}  // namespace kiv::hid
