// The native window, as libandroid.so and the EGL library share it.
#pragma once

#include <android/native_window.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace kiv::host {

// RGBA bytes, bottom row first.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

}  // namespace kiv::host

struct ANativeWindow {
  std::atomic<int> references = 1;
  std::atomic<int> width = 0;
  std::atomic<int> height = 0;
  std::atomic<int> format = WINDOW_FORMAT_RGB_565;
  std::atomic<bool> abandoned = false;  // Java has destroyed the surface.
  std::atomic<bool> connected = false;  // A window takes one EGL surface at a time.
  std::atomic<int> frames_shown = 0;

  std::mutex picture_lock;
  kiv::host::Picture picture;  // The latest frame.
};
