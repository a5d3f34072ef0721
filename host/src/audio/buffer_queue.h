// Plays or fills the caller's own buffers one after another, and calls back from its thread after each.
#pragma once

#include <deque>

#include "pcm_stream.h"

namespace kiv::host {

class BufferQueue {
 public:
  BufferQueue(const StreamFormat& format, size_t capacity, std::function<void()> on_done);
  ~BufferQueue();

  void setRunning(bool running);

  // The buffer is in use until its callback. False when the queue is full.
  bool enqueue(std::span<uint8_t> buffer);

 private:
  void run();

  PcmStream stream_;
  const size_t capacity_;
  const std::function<void()> on_done_;

  std::mutex lock_;
  std::condition_variable changed_;
  std::deque<std::span<uint8_t>> buffers_;  // The first shrinks as it is used.
  bool running_ = false;
  bool closing_ = false;

  std::thread thread_{&BufferQueue::run, this};
};

}  // namespace kiv::host
