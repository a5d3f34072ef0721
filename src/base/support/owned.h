// Owning pointers over the replaceable allocator. Every allocation can fail and then gives null, with no error text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "KIV_memory.h"
#include "base/support/failure.h"

namespace kiv {

// Owns a pointer and hands it to `Release` in the end. Unlike std::unique_ptr it can be a member of process state.
template <class T, auto Release>
class Handle {
 public:
  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  constexpr Handle(Failure) {}
  constexpr explicit Handle(T* pointer) : pointer_(pointer) {}
  constexpr Handle(Handle&& other) noexcept : pointer_(other.release()) {}
  constexpr Handle& operator=(Handle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  constexpr ~Handle() { reset(); }

  constexpr T* get() const { return pointer_; }
  constexpr T* operator->() const { return pointer_; }
  constexpr std::add_lvalue_reference_t<T> operator*() const { return *pointer_; }
  constexpr std::add_lvalue_reference_t<T> operator[](size_t index) const { return pointer_[index]; }
  constexpr explicit operator bool() const { return pointer_ != nullptr; }
  constexpr bool operator==(std::nullptr_t) const { return pointer_ == nullptr; }

  [[nodiscard]] constexpr T* release() { return std::exchange(pointer_, nullptr); }
  constexpr void reset(T* pointer = nullptr) {
    if (T* old = std::exchange(pointer_, pointer)) Release(old);
  }

 private:
  T* pointer_ = nullptr;
};

// Ends an object that `make` made; ignores null.
template <class T>
void destroy(T* object) {
  if (!object) return;
  object->~T();
  KIV_free(object);
}

namespace detail {
// Unlike the address of destroy<T>, this can be named while T is incomplete.
struct Destroy {
  template <class T>
  void operator()(T* object) const {
    destroy(object);
  }
};
}  // namespace detail

template <class T>
using Owned = Handle<T, detail::Destroy{}>;

// A new T; with no arguments it is value-initialised. Aggregates take their members in order.
template <class T, class... Arguments>
[[nodiscard]] Owned<T> make(Arguments&&... arguments) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  void* block = KIV_malloc(sizeof(T));
  if (!block) return nullptr;
  if constexpr (std::is_aggregate_v<T> && sizeof...(Arguments) > 0) {
    return Owned<T>(new (block) T{std::forward<Arguments>(arguments)...});
  } else {
    return Owned<T>(new (block) T(std::forward<Arguments>(arguments)...));
  }
}

// An array of plain values from KIV_malloc.
template <class T>
using Buffer = Handle<T, KIV_free>;

template <class T>
[[nodiscard]] Buffer<T> allocate(size_t count) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr size_t kSize = sizeof(T[1]);
  return Buffer<T>(count <= PTRDIFF_MAX / kSize ? static_cast<T*>(KIV_malloc(count * kSize)) : nullptr);
}

template <class T>
[[nodiscard]] Buffer<T> allocateZeroed(size_t count) {
  static_assert(std::is_trivially_copyable_v<T>);
  constexpr size_t kSize = sizeof(T[1]);
  return Buffer<T>(count <= PTRDIFF_MAX / kSize ? static_cast<T*>(KIV_calloc(count, kSize)) : nullptr);
}

// Gives the buffer room for `count` values, keeping those it has. On failure it stays as it was.
template <class T>
[[nodiscard]] bool reallocate(Buffer<T>& buffer, size_t count) {
  constexpr size_t kSize = sizeof(T[1]);
  void* block = count <= PTRDIFF_MAX / kSize ? KIV_realloc(buffer.get(), count ? count * kSize : 1) : nullptr;
  if (!block) return false;
  static_cast<void>(buffer.release());
  buffer.reset(static_cast<T*>(block));
  return true;
}

}  // namespace kiv
