/*
 * Replaces the video device's GL hooks, so that functions pass through the registered wrappers
 * when a renderer looks them up, and contexts and GL objects are counted. A Mesa therefore has to
 * exist before the first Stage and outlive the last, or its final counts are not zero. The helpers
 * below draw through a renderer and read its pixels back.
 */
#include "render/gl/stage.h"

namespace kiv::test {

Mesa::Mesa() {
  // The hooks are plain function pointers and cannot capture, so they find the latest Mesa here.
  static Mesa* self;
  self = this;
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  static const auto look_up = device->GL_GetProcAddress;
  static const auto create_context = device->GL_CreateContext;
  static const auto delete_context = device->GL_DeleteContext;
  device->GL_GetProcAddress = [](KIV_VideoDevice* video, const char* name) {
    void* function = look_up(video, name);
    // Wrappers of the same name nest: each gets what the one before returned, and the last
    // registered is called first.
    for (const auto& [wanted, wrap] : self->wrappers_) {
      if (name == wanted || name == wanted + "OES") function = wrap(function);
    }
    return function;
  };
  device->GL_CreateContext = [](KIV_VideoDevice* video, KIV_Window* window) {
    KIV_GLContext context = create_context(video, window);
    self->contexts += context != nullptr;
    return context;
  };
  device->GL_DeleteContext = [](KIV_VideoDevice* video, KIV_GLContext context) {
    self->contexts -= video->egl_data != nullptr;
    delete_context(video, context);
  };
  countObjects();
}

Mesa::~Mesa() {
  EXPECT_EQ(contexts, 0);
  EXPECT_EQ(objects, 0);
  KIV_SetYUVConversionMode(KIV_YUVCONVERSIONMODE_BT601);  // This outlasts KIV_Quit, and the cases share a process.
}

void Mesa::countObjects() {
// Counts calls and not names: generating three textures in one call adds 1, so deletions have to
// come in as many calls.
#define COUNT(name, change)                                     \
  INTERCEPT(*this, name, [this](auto real, auto... arguments) { \
    objects += (change);                                        \
    return real(arguments...);                                  \
  })
  COUNT(glGenTextures, 1);
  COUNT(glDeleteTextures, -1);
  COUNT(glGenFramebuffers, 1);
  COUNT(glDeleteFramebuffers, -1);
  COUNT(glCreateShader, 1);
  COUNT(glDeleteShader, -1);
  COUNT(glCreateProgram, 1);
  COUNT(glDeleteProgram, -1);
#undef COUNT
}

Stage::Stage(const char* driver, bool batching) : window(KIV_CreateWindow(driver, 0, 0, kSize, kSize, 0)) {
  const ScopedHint named("KIV_RENDER_DRIVER", driver);
  const ScopedHint batched("KIV_RENDER_BATCHING", batching ? "1" : "0");
  renderer = KIV_CreateRenderer(window, -1, 0);
  EXPECT_STREQ(renderer ? renderer->info.name : KIV_GetError(), driver);
}

Stage::~Stage() {
  KIV_DestroyRenderer(renderer);
  KIV_DestroyWindow(window);
}

void setColor(KIV_Renderer* renderer, uint32_t argb) {
  KIV_SetRenderDrawColor(renderer, argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24);
}

void clear(KIV_Renderer* renderer, uint32_t argb) {
  setColor(renderer, argb);
  KIV_RenderClear(renderer);
}

Pixels readBack(KIV_Renderer* renderer, KIV_Rect area) {
  // The filling makes pixels that were not written stand out.
  Pixels pixels(area.w * area.h, 0xDEADBEEF);
  EXPECT_EQ(KIV_RenderReadPixels(renderer, &area, KIV_PIXELFORMAT_ARGB8888, pixels.data(), 4 * area.w), 0)
      << KIV_GetError();
  return pixels;
}

}  // namespace kiv::test
