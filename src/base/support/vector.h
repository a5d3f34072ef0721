// A growable array over the replaceable allocator.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

#include "KIV_memory.h"

namespace kiv {

// What may allocate returns false when it cannot, sets no error text and leaves the vector as it was.
template <class T>
class Vector {
 public:
  constexpr Vector() = default;
  constexpr Vector(Vector&& other) noexcept { swap(other); }
  constexpr Vector& operator=(Vector&& other) noexcept {
    // The temporary leaves with the old elements and destroys them, `other` ends up empty, and a
    // self-move keeps the contents.
    Vector(std::move(other)).swap(*this);
    return *this;
  }
  constexpr ~Vector() {
    if (!data_) return;
    clear();
    KIV_free(data_);
  }

  constexpr size_t size() const { return size_; }
  constexpr int count() const { return static_cast<int>(size_); }
  constexpr size_t capacity() const { return capacity_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr bool hasIndex(int index) const { return index >= 0 && static_cast<size_t>(index) < size_; }

  constexpr T* data() { return data_; }
  constexpr const T* data() const { return data_; }
  constexpr T* begin() { return data_; }
  constexpr const T* begin() const { return data_; }
  constexpr T* end() { return data_ + size_; }
  constexpr const T* end() const { return data_ + size_; }
  constexpr T& operator[](size_t index) { return data_[index]; }
  constexpr const T& operator[](size_t index) const { return data_[index]; }
  // The vector must not be empty.
  constexpr T& back() { return data_[size_ - 1]; }
  constexpr const T& back() const { return data_[size_ - 1]; }

  // The first element that satisfies `matches`, or null.
  template <class Predicate>
  T* find(Predicate matches) {
    T* found = std::find_if(begin(), end(), matches);
    return found == end() ? nullptr : found;
  }

  // Takes exactly this capacity and never shrinks. Growth moves the elements to a new block, so
  // earlier pointers and references into the vector no longer hold.
  [[nodiscard]] bool reserve(size_t capacity) {
    if (capacity <= capacity_) return true;
    // Keeps the multiplication below from overflowing.
    if (capacity > kMaxSize) return false;
    T* block = static_cast<T*>(KIV_malloc(capacity * kElementSize));
    if (!block) return false;
    for (size_t i = 0; i < size_; ++i) {
      new (block + i) T(std::move(data_[i]));
      data_[i].~T();
    }
    KIV_free(std::exchange(data_, block));
    capacity_ = capacity;
    return true;
  }

  // New elements are value-initialised.
  [[nodiscard]] bool resize(size_t size) {
    if (size > size_ && !makeRoom(size - size_)) return false;
    while (size_ < size) new (data_ + size_++) T();
    // Going from 3 to 5 constructs two elements above and destroys none here; going from 5 to 3
    // skips the loop and destroys two.
    truncate(size);
    return true;
  }

  // The parameter is an object of its own, so an element of this same vector can be pushed even
  // when growth moves the block.
  [[nodiscard]] bool push(T value) {
    if (!makeRoom(1)) return false;
    new (data_ + size_++) T(std::move(value));
    return true;
  }

  [[nodiscard]] bool insert(size_t index, T value) {
    if (!push(std::move(value))) return false;
    // The element was pushed last and is now turned into place: x inserted at 1 in a, b, c gives
    // a, b, c, x and then a, x, b, c. An index equal to the old size leaves it last.
    std::rotate(begin() + index, end() - 1, end());
    return true;
  }

  // `values` must not lie in this vector.
  [[nodiscard]] bool append(std::span<const T> values) {
    if (!makeRoom(values.size())) return false;
    for (const T& value : values) new (data_ + size_++) T(value);
    return true;
  }

  // On an empty vector size_ - 1 wraps to the largest size_t, and truncate then removes nothing.
  void pop() { truncate(size_ - 1); }
  // Keeps the order of the rest. `position` must point at an element, not at the end.
  void erase(const T* position) {
    T* gap = begin() + (position - begin());
    std::move(gap + 1, end(), gap);
    pop();
  }
  template <class Predicate>
  void eraseIf(Predicate matches) {
    truncate(std::remove_if(begin(), end(), matches) - begin());
  }
  constexpr void truncate(size_t size) {
    while (size_ > size) data_[--size_].~T();
  }
  constexpr void clear() { truncate(0); }  // Keeps the memory.
  void reset() { *this = Vector(); }       // Frees it.

  constexpr void swap(Vector& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  static constexpr size_t kElementSize = sizeof(T[1]);
  static constexpr size_t kMaxSize = PTRDIFF_MAX / kElementSize;

  bool makeRoom(size_t extra) {
    if (extra <= capacity_ - size_) return true;
    // Single pushes grow the capacity through 4, 8 and 16, while appending 10 to a full 4 takes
    // 14. Testing `extra` first keeps the sum from wrapping.
    return extra <= kMaxSize && reserve(std::max({size_ + extra, 2 * capacity_, size_t{4}}));
  }

  // The first size_ of capacity_ slots hold live elements. Null goes with a size and capacity of
  // 0.
  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace kiv
