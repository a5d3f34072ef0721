// printf that allocates only for long texts.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "KIV_memory.h"
#include "KIV_types.h"

namespace kiv {

// Holds the text in N bytes of its own when it fits, else in an allocation; when that fails the text is cut.
template <size_t N>
class Formatted {
 public:
  Formatted() = default;
  Formatted(const Formatted&) = delete;
  ~Formatted() { KIV_free(spilled_); }

  void print(const char* format, ...) KIV_PRINTF(2, 3) {
    va_list arguments;
    va_start(arguments, format);
    printList(format, arguments);
    va_end(arguments);
  }

  void printList(const char* format, va_list arguments) {
    va_list again;
    va_copy(again, arguments);
    KIV_free(std::exchange(spilled_, nullptr));
    length_ = std::vsnprintf(inline_, N, format, arguments);
    if (valid() && size() >= N) spilled_ = static_cast<char*>(KIV_malloc(size() + 1));
    if (spilled_) std::vsnprintf(spilled_, size() + 1, format, again);
    va_end(again);
  }

  bool valid() const { return length_ >= 0; }
  bool whole() const { return valid() && (size() < N || spilled_); }
  size_t size() const { return static_cast<size_t>(length_); }  // Of the whole text.
  char* text() { return spilled_ ? spilled_ : inline_; }

 private:
  char inline_[N];
  char* spilled_ = nullptr;  // Not a Buffer: owned.h needs failure.h, which needs this.
  int length_ = -1;
};

}  // namespace kiv
