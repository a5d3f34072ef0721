#pragma once

#include "KIV_rwops.h"
#include "base/support/owned.h"

namespace kiv {

// Closes its stream, and ignores the result: whoever has written closes by hand.
using StreamPtr = Handle<KIV_RWops, KIV_RWclose>;

}  // namespace kiv
