// Storage for reports, which is used again so that a steady flow of them allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_types.h"
#include "base/support/owned.h"

class KIV_API hid_buffer {
 public:
  // Without memory it gives false and stays as it was.
  [[nodiscard]] bool assign(const uint8_t* data, size_t size);
  void clear();

  // Copies as much as fits, and returns how much that was.
  size_t copyTo(uint8_t* target, size_t capacity) const;

 private:
  friend class hid_buffer_pool;

  kiv::Buffer<uint8_t> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  kiv::Owned<hid_buffer> next_;
};

// A queue of buffers.
class KIV_API hid_buffer_pool {
 public:
  size_t size() const;

  // Without memory the data is dropped.
  void emplace_back(const uint8_t* data, size_t size);

  // These two need a queue that is not empty.
  const hid_buffer& front() const;
  void pop_front();

  void clear();

 private:
  size_t count_ = 0;
  kiv::Owned<hid_buffer> head_;
  hid_buffer* tail_ = nullptr;
  kiv::Owned<hid_buffer> free_;
};
