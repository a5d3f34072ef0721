/*
 * Keeps bytes in a linked list of packets, written at the tail and read from the head, with a pool
 * of empty packets beside it. A write first gathers all the new packets it needs, from the pool or
 * the allocator, and only then copies. A read returns each drained packet to the pool. One mutex
 * per queue guards both lists and the byte count.
 */
#include "base/data_queue.h"

#include <algorithm>
#include <cstring>

#include "base/support/checked.h"
#include "base/support/lock.h"

namespace {

// The payload follows the header in the same allocation.
struct KIV_DataQueuePacket {
  size_t datalen;   // Bytes written.
  // Never above `datalen`, which is never above the packet size; the bytes between the two are
  // still unread.
  size_t startpos;  // Bytes read.
  KIV_DataQueuePacket* next;

  uint8_t* payload() { return reinterpret_cast<uint8_t*>(this + 1); }
};
using Packet = KIV_DataQueuePacket;

void push(Packet*& list, Packet* packet) { packet->next = std::exchange(list, packet); }

// The list must not be empty.
Packet* pop(Packet*& list) { return std::exchange(list, list->next); }

void freeAll(Packet* list) {
  while (list) KIV_free(pop(list));
}

}  // namespace

struct KIV_DataQueue {
  explicit KIV_DataQueue(size_t size) : packet_size(size) {}
  ~KIV_DataQueue() {
    freeAll(head);
    freeAll(pool);
  }

  // Rounds up: with packets of 1024, 1 byte needs 1 packet and 1025 need 2. A sum that overflows
  // gives 0, hence no spare packets.
  size_t packetsFor(size_t bytes) const { return kiv::checkedAdd(bytes, packet_size - 1).value_or(0) / packet_size; }

  Packet* allocatePacket() const {
    const auto size = kiv::checkedAdd(sizeof(Packet), packet_size);
    return static_cast<Packet*>(size ? KIV_malloc(*size) : nullptr);
  }

  // Moves enough empty packets for `length` more bytes to `spares`, so that a write cannot fail half way.
  bool gather(size_t length, Packet*& spares) {
    const size_t room = tail ? packet_size - tail->datalen : 0;
    // With packets of 1024 and 1000 bytes in the tail, 24 more fit there; a write of 2000 leaves
    // 1976, hence 2 packets.
    for (size_t needed = kiv::divideRoundingUp(length - std::min(length, room), packet_size); needed > 0; --needed) {
      Packet* packet = pool ? pop(pool) : allocatePacket();
      if (!packet) return false;
      push(spares, packet);
    }
    return true;
  }

  void append(const uint8_t* bytes, size_t length, Packet* spares) {
    queued += length;
    while (length > 0) {
      if (!tail || tail->datalen == packet_size) {
        // Cannot run dry, as gather counted for this same length under the same lock. The header
        // is then reset, because a pooled packet keeps its old counts.
        Packet* packet = pop(spares);
        *packet = {};
        (tail ? tail->next : head) = packet;
        tail = packet;
      }
      const size_t count = std::min(length, packet_size - tail->datalen);
      std::memcpy(tail->payload() + tail->datalen, bytes, count);
      tail->datalen += count;
      bytes += count;
      length -= count;
    }
  }

  void retireHead() {
    push(pool, pop(head));
    // Otherwise the next write would append to a packet that lies in the pool.
    if (!head) tail = nullptr;
  }

  kiv::Mutex lock;
  Packet* head = nullptr;
  Packet* tail = nullptr;  // The only packet that can have room left.
  Packet* pool = nullptr;
  const size_t packet_size;
  size_t queued = 0;
};

KIV_DataQueue* KIV_DataQueueCreate(size_t packet_size, size_t slack) {
  auto queue = kiv::make<KIV_DataQueue>(packet_size ? packet_size : 1024);
  if (!queue) return kiv::outOfMemory();
  for (size_t wanted = queue->packetsFor(slack); wanted > 0; --wanted) {
    if (Packet* packet = queue->allocatePacket()) push(queue->pool, packet);
  }
  return queue.release();
}

void KIV_DataQueueDestroy(KIV_DataQueue* queue) { kiv::destroy(queue); }

void KIV_DataQueueClear(KIV_DataQueue* queue, size_t slack) {
  if (!queue) return;
  Packet* surplus = nullptr;
  {
    const kiv::ScopedLock lock(queue->lock);
    while (queue->head) queue->retireHead();
    queue->queued = 0;
    Packet** cut = &queue->pool;
    for (size_t kept = queue->packetsFor(slack); kept > 0 && *cut; --kept) cut = &(*cut)->next;
    // Cuts the pool behind the packets to keep; the rest is freed after the lock is released.
    surplus = std::exchange(*cut, nullptr);
  }
  freeAll(surplus);
}

int KIV_DataQueueWrite(KIV_DataQueue* queue, const void* data, size_t length) {
  if (!queue) return kiv::invalidParameter("queue");
  Packet* spares = nullptr;
  {
    const kiv::ScopedLock lock(queue->lock);
    if (queue->gather(length, spares)) {
      queue->append(static_cast<const uint8_t*>(data), length, spares);
      return 0;
    }
  }
  // Packets gathered before the failure, perhaps some from the pool, belong to no list of the
  // queue any more.
  freeAll(spares);
  return kiv::outOfMemory();
}

size_t KIV_DataQueueRead(KIV_DataQueue* queue, void* buffer, size_t length) {
  if (!queue) return 0;
  const kiv::ScopedLock lock(queue->lock);
  length = std::min(length, queue->queued);
  for (size_t done = 0; done < length;) {
    // Not null here, since `length` is at most `queued` and drained packets leave the list at
    // once.
    Packet& packet = *queue->head;
    const size_t count = std::min(length - done, packet.datalen - packet.startpos);
    std::memcpy(static_cast<uint8_t*>(buffer) + done, packet.payload() + packet.startpos, count);
    packet.startpos += count;
    done += count;
    if (packet.startpos == packet.datalen) queue->retireHead();
  }
  queue->queued -= length;
  return length;
}

size_t KIV_DataQueueCount(KIV_DataQueue* queue) {
  if (!queue) return 0;
  const kiv::ScopedLock lock(queue->lock);
  return queue->queued;
}
