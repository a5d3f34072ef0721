/*
 * Feeds queued buffers to a PcmStream from one worker thread, which sleeps until the queue is
 * running with a buffer waiting, or is closing. The lock guards the queue and flags but is free
 * during transfers and callbacks, so a callback may enqueue the next buffer.
 */
#include "buffer_queue.h"

#include <utility>

namespace kiv::host {

BufferQueue::BufferQueue(const StreamFormat& format, size_t capacity, std::function<void()> on_done)
    : stream_(format), capacity_(capacity), on_done_(std::move(on_done)) {}

BufferQueue::~BufferQueue() {
  {
    const std::scoped_lock lock(lock_);
    // Buffers still queued at closing get no callback.
    closing_ = true;
  }
  changed_.notify_one();
  thread_.join();
}

void BufferQueue::setRunning(bool running) {
  const std::scoped_lock lock(lock_);
  stream_.setRunning(running);
  running_ = running;
  changed_.notify_one();
}

bool BufferQueue::enqueue(std::span<uint8_t> buffer) {
  const std::scoped_lock lock(lock_);
  if (buffers_.size() == capacity_) return false;
  buffers_.push_back(buffer);
  changed_.notify_one();
  return true;
}

void BufferQueue::run() {
  constexpr std::chrono::milliseconds kPatience(10);
  const size_t frame_bytes = stream_.format().frameBytes();
  while (true) {
    std::unique_lock lock(lock_);
    changed_.wait(lock, [&] { return closing_ || (running_ && !buffers_.empty()); });
    if (closing_) return;
    // The reference outlives the unlock: push_back on a deque moves no elements, and only this
    // thread pops.
    std::span<uint8_t>& rest = buffers_.front();
    lock.unlock();

    // Short waits let a pause or closing be noticed between transfers. A pause keeps the unused
    // rest for later.
    rest = rest.subspan(frame_bytes * stream_.transfer(rest.data(), rest.size() / frame_bytes, kPatience));
    // A tail smaller than one frame is dropped, as it could never be moved.
    if (rest.size() >= frame_bytes) continue;

    lock.lock();
    buffers_.pop_front();
    lock.unlock();
    on_done_();
  }
}

}  // namespace kiv::host
