// An immutable text with shared ownership, for a reader that must outlast a writer on another thread.
#pragma once

#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "KIV_memory.h"

namespace kiv {

class SharedText {
 public:
  constexpr SharedText() = default;
  SharedText(const SharedText& other) : owners_(other.owners_) {
    if (owners_) ++*owners_;
  }
  SharedText(SharedText&& other) noexcept : owners_(std::exchange(other.owners_, nullptr)) {}
  SharedText& operator=(SharedText other) noexcept {
    std::swap(owners_, other.owners_);
    return *this;
  }
  ~SharedText() {
    if (owners_ && --*owners_ == 0) KIV_free(owners_);
  }

  // Null when `text` is null or memory runs out.
  static SharedText copy(const char* text) {
    SharedText shared;
    if (!text) return shared;
    const size_t size = std::strlen(text) + 1;
    if (void* block = KIV_malloc(sizeof(Count) + size)) {
      shared.owners_ = new (block) Count(1);
      std::memcpy(static_cast<char*>(block) + sizeof(Count), text, size);
    }
    return shared;
  }

  const char* get() const { return owners_ ? reinterpret_cast<const char*>(owners_ + 1) : nullptr; }

 private:
  using Count = std::atomic<int>;

  Count* owners_ = nullptr;  // The characters follow it.
};

}  // namespace kiv
