// Where each thread's table of values hangs: under one platform key, or in a list when the platform has no key left.
#pragma once

#include "base/thread/tls.h"

struct KIV_TLSTable;

void KIV_PlatformTLSStart();

// Does nothing while a thread holds a table.
void KIV_PlatformTLSStop();

KIV_TLSTable* KIV_PlatformTLSGet();

// Null removes the calling thread's table, and cannot fail.
kiv::tls::Result KIV_PlatformTLSSet(KIV_TLSTable* table);
