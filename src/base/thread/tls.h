// Thread-local storage, as the rest of base sees it.
#pragma once

#include "KIV_thread.h"

namespace kiv::tls {

enum class Result { kStored, kOutOfMemory, kKeyRefused };

// KIV_TLSSet without an error text, which is itself kept in a slot.
Result set(KIV_TLSID id, void* value, KIV_TLSDestructor destructor);

}  // namespace kiv::tls

void KIV_StartTLS();

// Cleans up the calling thread's values, and gives the platform's key back when no other thread has any.
void KIV_StopTLS();
