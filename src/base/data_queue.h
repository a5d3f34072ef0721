// A thread-safe byte queue made of fixed-size packets. Drained packets are kept, so steady traffic allocates nothing.
#pragma once

#include <cstddef>

#include "base/support/owned.h"

struct KIV_DataQueue;

// A packet size of 0 means 1024. Spare packets for `slack` bytes are made at once, as far as memory allows.
KIV_DataQueue* KIV_DataQueueCreate(size_t packet_size, size_t slack);
void KIV_DataQueueDestroy(KIV_DataQueue* queue);

// Drops all bytes and keeps spare packets for at most `slack` bytes.
void KIV_DataQueueClear(KIV_DataQueue* queue, size_t slack);

// All or nothing: 0, or -1 with the queue as it was.
int KIV_DataQueueWrite(KIV_DataQueue* queue, const void* data, size_t length);

// Returns the number of bytes taken.
size_t KIV_DataQueueRead(KIV_DataQueue* queue, void* buffer, size_t length);
size_t KIV_DataQueueCount(KIV_DataQueue* queue);

namespace kiv {
using DataQueuePtr = Handle<KIV_DataQueue, KIV_DataQueueDestroy>;
}
