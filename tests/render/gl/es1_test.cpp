// What only the ES 1 driver has: the state of the fixed pipeline, and GL errors that are always reported.
#include <GLES/gl.h>

#include "render/gl/stage.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;

// Left on, the array would be read from where the vertex pool used to be.
TEST(Es1, TextureCoordinatesAreOnExactlyForTexturedDraws) {
  Mesa mesa;
  std::pair<bool, bool> enabled;
  INTERCEPT(mesa, glDrawArrays, [&](auto real, auto... arguments) {
    enabled = {GL(glIsEnabled)(GL_TEXTURE_2D), GL(glIsEnabled)(GL_TEXTURE_COORD_ARRAY)};
    real(arguments...);
  });
  const Stage stage("opengles", false);
  KIV_Texture* texture = makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC, 1, 1);
  const auto draw = [&](bool textured) {
    EXPECT_EQ(textured ? KIV_RenderCopy(stage, texture, nullptr, nullptr) : KIV_RenderFillRect(stage, nullptr), 0);
    return enabled;
  };
  const std::pair<const char*, std::function<void()>> interruptions[] = {
      {"create", [&] { makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC); }},
      {"update", [&] { KIV_UpdateTexture(texture, nullptr, &kOpaqueRed, 4); }},
      {"bind", [&] { KIV_GL_BindTexture(texture, nullptr, nullptr); }},
      {"unbind", [&] { KIV_GL_UnbindTexture(texture); }}};
  for (const auto& [name, interrupt] : interruptions) {
    for (const bool textured : {false, true, true, false}) {  // Each kind follows each.
      interrupt();
      EXPECT_EQ(draw(textured), std::pair(textured, textured)) << name;
    }
  }
}

TEST(Es1, TheDrawColorIsSetAgainAfterAColorArray) {
  Mesa mesa;
  // The current colour is undefined after such a draw. Mesa happens to keep it.
  INTERCEPT(mesa, glDrawArrays, [](auto real, auto... arguments) {
    real(arguments...);
    if (GL(glIsEnabled)(GL_COLOR_ARRAY)) GL(glColor4f)(0, 1, 0, 1);
  });
  const Stage stage("opengles");
  setColor(stage, kOpaqueRed);
  KIV_RenderDrawPoint(stage, 0, 0);
  KIV_RenderFillRect(stage, rect({8, 8, 4, 4}));
  KIV_RenderDrawPoint(stage, 1, 0);
  EXPECT_THAT(readBack(stage, {0, 0, 2, 1}), ElementsAre(kOpaqueRed, kOpaqueRed));
}

TEST(Es1, LinesRunAQuarterPixelPastEachPoint) {
  const Mesa mesa;
  const ScopedHint lines("KIV_RENDER_LINE_METHOD", "2");
  const Stage stage("opengles");
  KIV_RenderDrawLine(stage, 0, 0, 10, 0);
  const auto* vertices = reinterpret_cast<const float*>(stage.renderer->queue.vertices.get());
  EXPECT_THAT(std::vector(vertices, vertices + 4), ElementsAre(0.5f, 0.5f, 10.75f, 0.5f));
}

TEST(Es1, ReportsTheErrorsOfGlAndLacksTargetsWithoutTheExtension) {
  Mesa mesa;
  std::vector<GLenum> errors;  // Taken from the back.
  INTERCEPT(mesa, glGetError, [&](auto real) {
    if (errors.empty()) return real();
    const GLenum error = errors.back();
    errors.pop_back();
    return error;
  });
  {
    const Stage stage("opengles");
    errors = {0x0503, GL_INVALID_ENUM};  // The first was left by somebody else.
    EXPECT_FAILS(makeRgbaTexture(stage, KIV_TEXTUREACCESS_STREAMING), nullptr, "glGenTextures(): GL_STACK_OVERFLOW");
    errors = {GL_OUT_OF_MEMORY, 0, 0};
    EXPECT_FAILS(makeRgbaTexture(stage, KIV_TEXTUREACCESS_STREAMING), nullptr, "glTexImage2D(): GL_OUT_OF_MEMORY");
    KIV_Texture* texture = makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC, 1, 1);
    errors = {GL_INVALID_VALUE, 0};
    EXPECT_FAILS(KIV_UpdateTexture(texture, nullptr, &kOpaqueRed, 4), -1, "Failed to update texture");
  }
  mesa.hide("glGenFramebuffers");
  const Stage stage("opengles");
  EXPECT_FALSE(KIV_RenderTargetSupported(stage));
  EXPECT_FAILS(makeRgbaTexture(stage, KIV_TEXTUREACCESS_TARGET), nullptr, "GL_OES_framebuffer_object not supported");
}

}  // namespace
}  // namespace kiv::test
