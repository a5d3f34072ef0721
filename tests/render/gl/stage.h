// Renderers on windows of the offscreen video driver, and a way to watch and bend the GL calls that they make.
#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <optional>

#include "render/canvas.h"
#include "video/device.h"

// Has `fake(real, arguments...)` answer the calls of a GL function, in renderers that are created from now on.
#define INTERCEPT(mesa, name, ...) (mesa).intercept(#name, decltype(&::name){}, __VA_ARGS__)

// Enters those calls in the log, as the name and the integer arguments.
#define RECORD(mesa, name)                                                  \
  INTERCEPT(mesa, name, [log = &(mesa).log](auto real, auto... arguments) { \
    log->push_back(kiv::test::describeCall(#name, arguments...));           \
    return real(arguments...);                                              \
  })

// A GL function for a test to call.
#define GL(name) reinterpret_cast<decltype(&::name)>(KIV_GL_GetProcAddress(#name))

namespace kiv::test {

inline constexpr const char* kGlDrivers[] = {"opengles2", "opengles"};

inline constexpr uint32_t kOpaqueRed = 0xFFFF0000;
inline constexpr uint32_t kOpaqueBlue = 0xFF0000FF;

std::string describeCall(std::string text, auto... arguments) {
  [[maybe_unused]] const auto add = [&](auto value) {
    if constexpr (std::is_integral_v<decltype(value)>) text += " " + std::to_string(value);
  };
  (add(arguments), ...);
  return text;
}

// Started video. It expects every context, texture, framebuffer, shader and program to be deleted in the end.
class Mesa {
 public:
  Mesa();
  ~Mesa();

  template <class Result, class... Arguments, class Fake>
  void intercept(const char* name, Result (* /*signature*/)(Arguments...), Fake fake) {
    static Result (*real)(Arguments...);  // Every lambda has a type, and so these two, of its own.
    static std::optional<Fake> kept;
    kept.emplace(fake);
    wrappers_.emplace(name, [](void* inner) {
      real = reinterpret_cast<decltype(real)>(inner);
      return reinterpret_cast<void*>(+[](Arguments... arguments) -> Result { return (*kept)(real, arguments...); });
    });
  }

  // The library then has neither the function nor its OES form.
  void hide(const char* name) {
    wrappers_.emplace(name, [](void*) -> void* { return nullptr; });
  }

  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  int contexts = 0;
  int objects = 0;  // A test that has the context take them along sets this to 0.

 private:
  void countObjects();

  std::multimap<std::string, void* (*)(void*)> wrappers_;
  LeakCheck leaks_;
  ScopedEnv threads_{"LP_NUM_THREADS", "0"};  // For pictures this small, Mesa is faster without them.
  ScopedEnv driver_{"KIV_VIDEODRIVER", "offscreen"};
  Started video_{KIV_INIT_VIDEO};
};

// A square window with a renderer of the named driver.
struct Stage {
  static constexpr int kSize = 64;

  explicit Stage(const char* driver, bool batching = true);
  Stage(const Stage&) = delete;
  ~Stage();

  operator KIV_Renderer*() const { return renderer; }

  KIV_Window* window;
  KIV_Renderer* renderer;
};

inline KIV_Texture* makeRgbaTexture(KIV_Renderer* renderer, KIV_TextureAccess access, int w = 8, int h = 8) {
  return KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ABGR8888, access, w, h);
}

void setColor(KIV_Renderer* renderer, uint32_t argb);
void clear(KIV_Renderer* renderer, uint32_t argb);

// As ARGB.
Pixels readBack(KIV_Renderer* renderer, KIV_Rect area = {0, 0, Stage::kSize, Stage::kSize});
inline uint32_t colorAt(KIV_Renderer* renderer, int x, int y) { return readBack(renderer, {x, y, 1, 1})[0]; }

}  // namespace kiv::test
