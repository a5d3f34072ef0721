// A temporary array for the length of one call.
#pragma once

#include <cstddef>
#include <span>

#include "base/support/owned.h"

namespace kiv::render {

// Lives on the stack when it is small, as it is in most calls. Its values start undefined.
template <class T>
class Scratch {
 public:
  explicit Scratch(size_t count) : count_(count) {
    if (count <= kSmallCount) return;
    large_ = allocate<T>(count);
    data_ = large_.get();
  }
  Scratch(const Scratch&) = delete;

  // False, with no error text, when there was no memory.
  explicit operator bool() const { return data_ != nullptr; }

  T* data() { return data_; }
  T& operator[](size_t index) { return data_[index]; }
  std::span<const T> first(size_t count) const { return {data_, count}; }
  std::span<const T> all() const { return first(count_); }

 private:
  static constexpr size_t kSmallCount = 127 / sizeof(T);

  T small_[kSmallCount];
  Buffer<T> large_;
  T* data_ = small_;
  size_t count_;
};

}  // namespace kiv::render
