// The list of name and value pairs that EGL calls take.
#pragma once

#include <EGL/egl.h>

#include <array>
#include <cstddef>

namespace kiv::video {

class EglAttributes {
 public:
  void add(EGLint name, EGLint value) {
    items_[size_++] = name;
    items_[size_++] = value;
    items_[size_] = EGL_NONE;
  }

  void addUnlessZero(EGLint name, EGLint value) {
    if (value) add(name, value);
  }

  const EGLint* get() const { return items_.data(); }

 private:
  static constexpr size_t kMaxPairs = 16;  // The longest list, that for choosing a config, has 13.

  std::array<EGLint, 2 * kMaxPairs + 1> items_ = {EGL_NONE};
  size_t size_ = 0;
};

}  // namespace kiv::video
