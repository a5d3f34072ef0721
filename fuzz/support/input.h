// The entry point of a fuzz target, and a way to draw values from its input.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>

// Runs with the library ready for KIV_Init and with allocations above 64 MiB refused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace kiv::fuzz {

// Hands out the input from the front; once it is used up, every value is zero.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : rest_(data, size) {}

  bool empty() const { return rest_.empty(); }

  std::span<const uint8_t> bytes(size_t most) {
    const auto taken = rest_.first(std::min(most, rest_.size()));
    rest_ = rest_.subspan(taken.size());
    return taken;
  }
  std::span<const uint8_t> rest() { return bytes(rest_.size()); }

  template <class T>
  T take() {
    T value{};
    if (const auto taken = bytes(sizeof value); !taken.empty()) std::memcpy(&value, taken.data(), taken.size());
    return value;
  }
  bool flag() { return take<uint8_t>() & 1; }

  // One of up to 256 choices.
  template <class Choices>
  const auto& pick(const Choices& choices) {
    return std::data(choices)[take<uint8_t>() % std::size(choices)];
  }

 private:
  std::span<const uint8_t> rest_;
};

// Makes a finding of a broken promise.
inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace kiv::fuzz
