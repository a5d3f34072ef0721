#pragma once

#include "KIV_mutex.h"
#include "base/support/owned.h"

namespace kiv {

using SemaphorePtr = Handle<KIV_Semaphore, KIV_DestroySemaphore>;

}  // namespace kiv
