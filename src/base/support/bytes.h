// Values in byte buffers, and bounds-checked access to bytes from outside.
#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kiv {

static_assert(std::endian::native == std::endian::little);

template <std::integral T>
constexpr T byteSwap(T value) {
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
  return value;
}

// Loads and stores at any alignment.
template <class T>
inline T loadLE(const void* from) {
  T value;
  std::memcpy(&value, from, sizeof value);
  return value;
}
template <class T>
inline void storeLE(void* to, T value) {
  std::memcpy(to, &value, sizeof value);
}
template <std::integral T>
inline T loadBE(const void* from) {
  return byteSwap(loadLE<T>(from));
}
template <std::integral T>
inline void storeBE(void* to, T value) {
  storeLE(to, byteSwap(value));
}

// Bytes from a file or a device. Whatever is not wholly inside reads as 0, so ask has() before relying on a field.
class ByteView {
 public:
  constexpr ByteView() = default;
  constexpr ByteView(const uint8_t* data, size_t size) : bytes_(data, size) {}
  template <std::convertible_to<std::span<const uint8_t>> Bytes>
  constexpr ByteView(const Bytes& bytes) : bytes_(bytes) {}

  constexpr const uint8_t* data() const { return bytes_.data(); }
  constexpr size_t size() const { return bytes_.size(); }
  constexpr bool empty() const { return bytes_.empty(); }
  constexpr const uint8_t* begin() const { return data(); }
  constexpr const uint8_t* end() const { return data() + size(); }

  constexpr bool has(size_t count) const { return count <= size(); }
  constexpr bool has(size_t offset, size_t count) const { return offset <= size() && count <= size() - offset; }

  constexpr uint8_t operator[](size_t offset) const { return offset < size() ? bytes_[offset] : 0; }
  template <class T>
  T le(size_t offset) const {
    return has(offset, sizeof(T)) ? loadLE<T>(data() + offset) : T{};
  }
  template <std::integral T>
  T be(size_t offset) const {
    return has(offset, sizeof(T)) ? loadBE<T>(data() + offset) : T{};
  }

  // As much of the range as is inside.
  constexpr ByteView sub(size_t offset, size_t count = SIZE_MAX) const {
    offset = std::min(offset, size());
    return {data() + offset, std::min(count, size() - offset)};
  }

 private:
  std::span<const uint8_t> bytes_;
};

// Reads a ByteView from front to back. A read past the end gives 0.
class ByteReader {
 public:
  constexpr explicit ByteReader(ByteView bytes) : rest_(bytes) {}

  constexpr size_t remaining() const { return rest_.size(); }

  constexpr ByteView take(size_t count) {
    const ByteView taken = rest_.sub(0, count);
    rest_ = rest_.sub(count);
    return taken;
  }
  constexpr void skip(size_t count) { take(count); }
  constexpr uint8_t byte() { return take(1)[0]; }
  template <class T>
  T le() {
    return take(sizeof(T)).template le<T>(0);
  }
  template <std::integral T>
  T be() {
    return byteSwap(le<T>());
  }

 private:
  ByteView rest_;
};

}  // namespace kiv
