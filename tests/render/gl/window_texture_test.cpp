// Window surfaces that are shown through a renderer.
#include "render/gl/stage.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct WindowTexture : testing::Test {
  // The driver that shows the surface, or "none".
  std::string driverInUse() const {
    const KIV_Renderer* renderer = KIV_GetRenderer(window);
    return renderer ? renderer->info.name : "none";
  }

  // From the bottom left of the window, as R, G, B.
  static std::array<uint8_t, 3> shownAt(int x, int y) {
    uint8_t rgba[4] = {};
    GL(glReadPixels)(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
  }

  // Runs before the members are destroyed, so the window's renderer is gone when Mesa checks its
  // counts.
  void TearDown() override { KIV_DestroyWindow(window); }

  Mesa mesa;
  KIV_Window* window = KIV_CreateWindow("", 0, 0, 30, 20, KIV_WINDOW_RESIZABLE);
};

TEST_F(WindowTexture, OnlyTheDirtyBandIsUploadedAndAllIsShown) {
  RECORD(mesa, glTexSubImage2D);
  KIV_Surface* surface = KIV_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr) << KIV_GetError();
  EXPECT_EQ(driverInUse(), "opengles2");
  EXPECT_EQ(surface->format->format, KIV_PIXELFORMAT_RGB888);
  KIV_FillRect(surface, nullptr, 0x102030);
  EXPECT_EQ(KIV_UpdateWindowSurface(window), 0);
  // Drops the upload of the whole surface, so the log below holds the second update alone.
  mesa.takeLog();

  KIV_FillRect(surface, nullptr, 0xF08000);
  // Rows 2 to 3 and row 6 join into one band of rows 2 to 6. It is uploaded at full width, hence
  // 0, 2, 30, 5 in the log.
  const KIV_Rect dirty[] = {{3, 2, 4, 2}, {20, 6, 2, 1}};
  const AllocationCounter allocations;
  EXPECT_EQ(KIV_UpdateWindowSurfaceRects(window, dirty, 2), 0);
  EXPECT_EQ(allocations.count(), 0);
  EXPECT_THAT(mesa.takeLog(),
              ElementsAre(describeCall("glTexSubImage2D", GL_TEXTURE_2D, 0, 0, 2, 30, 5, GL_RGBA, GL_UNSIGNED_BYTE)));
  // GL counts rows from the bottom: 17 is row 20 - 1 - 17 = 2 of the surface, the first in the
  // band. Row 1, just above it, was painted too but has to show the old colour.
  EXPECT_THAT(shownAt(0, 17), ElementsAre(0xF0, 0x80, 0x00));
  EXPECT_THAT(shownAt(0, 18), ElementsAre(0x10, 0x20, 0x30));
  EXPECT_EQ(KIV_UpdateWindowSurfaceRects(window, dirty, 0), 0);
  EXPECT_THAT(mesa.takeLog(), IsEmpty());
}

TEST_F(WindowTexture, RowsThatWereNeverUpdatedAreBlack) {
  // New storage holds whatever the GPU had there. Mesa happens to clear it.
  INTERCEPT(mesa, glTexImage2D,
            [](auto real, GLenum type, GLint level, GLint stored, GLsizei w, GLsizei h, GLint border, GLenum format,
               GLenum unit, const void*) {
              // Puts noise in place of whatever the caller passed, so rows that the renderer does
              // not blacken itself would show it.
              real(type, level, stored, w, h, border, format, unit, Pixels(w * h, 0xDEADBEEF).data());
            });
  ASSERT_NE(KIV_GetWindowSurface(window), nullptr);
  EXPECT_EQ(KIV_UpdateWindowSurfaceRects(window, rect({0, 0, 4, 4}), 1), 0);
  // This is row 19 of the surface, far from the updated rows 0 to 3.
  EXPECT_THAT(shownAt(0, 0), ElementsAre(0, 0, 0));
}

TEST_F(WindowTexture, AResizeKeepsTheRendererAlsoWhenTheNewTextureFails) {
  ASSERT_NE(KIV_GetWindowSurface(window), nullptr);
  const KIV_Renderer* renderer = KIV_GetRenderer(window);
  KIV_SetWindowSize(window, 10, 12);
  int refused = 0;
  // Each round moves the failing allocation one further, until a call gets through. The successful
  // round is counted as well, so more than 4 means at least four failures.
  for (KIV_Surface* surface = nullptr; !surface; ++refused) {
    const FailingAllocation failing(refused + 1);
    surface = KIV_GetWindowSurface(window);
  }
  EXPECT_GT(refused, 4);
  EXPECT_EQ(KIV_GetWindowSurface(window)->h, 12);
  EXPECT_EQ(KIV_UpdateWindowSurface(window), 0);
  // The same pointer shows that neither the resize nor the failures made a new renderer.
  EXPECT_EQ(KIV_GetRenderer(window), renderer);

  KIV_DestroyWindow(KIV_CreateWindow("never had a surface", 0, 0, 4, 4, 0));
  EXPECT_EQ(KIV_DestroyWindowSurface(window), 0);
  EXPECT_EQ(driverInUse(), "none");
}

TEST_F(WindowTexture, AFirstFailureLeavesTheWindowToTheVideoDriver) {
  INTERCEPT(mesa, glGetIntegerv, [](auto real, GLenum name, GLint* value) {
    real(name, value);
    // The window is 30 by 20, so no texture of its size fits under this limit.
    if (name == GL_MAX_TEXTURE_SIZE) *value = 16;
  });
  ASSERT_NE(KIV_GetWindowSurface(window), nullptr);
  EXPECT_EQ(driverInUse(), "none");
  // The context that was made for the attempt has to be deleted again, while the surface itself
  // still works.
  EXPECT_EQ(mesa.contexts, 0);
  EXPECT_EQ(KIV_UpdateWindowSurface(window), 0);
}

TEST_F(WindowTexture, ASoftwareRendererIsShownThroughAnInnerOne) {
  KIV_Renderer* renderer = KIV_CreateRenderer(window, -1, KIV_RENDERER_SOFTWARE);
  EXPECT_EQ(driverInUse(), "software");
  for (const uint8_t green : {0x40, 0x80}) {
    // With 0x40 this is 0xFF204060, which has to be read back as 0x20, 0x40, 0x60.
    clear(renderer, 0xFF200060 | green << 8);
    KIV_RenderPresent(renderer);
    EXPECT_THAT(shownAt(1, 1), ElementsAre(0x20, green, 0x60));
    KIV_DestroyWindowSurface(window);  // The next frame makes another inner renderer.
  }
  KIV_DestroyRenderer(renderer);
}

TEST(WindowTextureDriver, FollowsTheHints) {
  // A driver named in the acceleration hint wins over the render driver hint, in any case of
  // letters. "1" and "TRUE" leave the choice to the latter, but "Software" is passed over there.
  // An unknown name gives no renderer, and still a surface.
  constexpr struct {
    const char* acceleration;
    const char* driver;
    const char* chosen;
  } kCases[] = {{"", "", "opengles2"},
                {"OpenGLES", "opengles2", "opengles"},
                {"1", "opengles", "opengles"},
                {"TRUE", "Software", "opengles2"},
                {"unknown", "", nullptr}};
  for (const auto& each : kCases) {
    const Mesa mesa;
    const ScopedHint acceleration("KIV_FRAMEBUFFER_ACCELERATION", each.acceleration);
    const ScopedHint driver("KIV_RENDER_DRIVER", each.driver);
    KIV_Window* window = KIV_CreateWindow("", 0, 0, 4, 4, 0);
    EXPECT_NE(KIV_GetWindowSurface(window), nullptr);
    const KIV_Renderer* renderer = KIV_GetRenderer(window);
    // EXPECT_STREQ takes two null pointers as equal, which the last case relies on.
    EXPECT_STREQ(renderer ? renderer->info.name : nullptr, each.chosen) << each.acceleration;
    KIV_DestroyWindow(window);
  }
}

}  // namespace
}  // namespace kiv::test
