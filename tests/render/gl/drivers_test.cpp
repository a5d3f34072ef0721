// What both GL drivers do alike.
#include "render/gl/stage.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Runs each test once for every driver name. Mesa is a member, so it is there before a test
// creates its first stage and outlives the stages that are local to the test body.
struct GlDriver : testing::TestWithParam<const char*> {
  // The view makes this a comparison of characters; two plain pointers would be compared by
  // address.
  bool isEs1() const { return GetParam() == std::string_view("opengles"); }
  int index() const { return render::findDriver(GetParam()); }

  Mesa mesa;
};

TEST_P(GlDriver, TargetsOfOneSizeShareAFramebufferAndKeepTheirPixels) {
  RECORD(mesa, glGenFramebuffers);
  const Stage stage(GetParam());
  KIV_Texture* targets[] = {makeRgbaTexture(stage, KIV_TEXTUREACCESS_TARGET),
                            makeRgbaTexture(stage, KIV_TEXTUREACCESS_TARGET),
                            makeRgbaTexture(stage, KIV_TEXTUREACCESS_TARGET, 8, 4)};
  // Three targets in two sizes need only two framebuffers.
  EXPECT_EQ(mesa.log.size(), 2u);
  // All targets are cleared before the first is read, each to its own colour, so a framebuffer
  // still attached to the wrong texture would show.
  for (int i = 0; i < 3; ++i) {
    KIV_SetRenderTarget(stage, targets[i]);
    clear(stage, kOpaqueRed + i);
  }
  for (int i = 0; i < 3; ++i) {
    KIV_SetRenderTarget(stage, targets[i]);
    EXPECT_EQ(colorAt(stage, 1, 1), kOpaqueRed + i);
  }
}

TEST_P(GlDriver, ComposedBlendModesFollowTheExtensions) {
  // Both colour factors are one, so a result depends only on the operation. For alpha the
  // operation and the source factor can be varied separately.
  const auto mode = [](KIV_BlendOperation color, KIV_BlendOperation alpha,
                       KIV_BlendFactor alpha_source = KIV_BLENDFACTOR_ONE) {
    return KIV_ComposeCustomBlendMode(KIV_BLENDFACTOR_ONE, KIV_BLENDFACTOR_ONE, color, alpha_source,
                                      KIV_BLENDFACTOR_ONE, alpha);
  };
  constexpr auto kAdd = KIV_BLENDOPERATION_ADD;
  constexpr auto kMin = KIV_BLENDOPERATION_MINIMUM;
  constexpr auto kSubtract = KIV_BLENDOPERATION_SUBTRACT;
  KIV_GL_LoadLibrary(nullptr);  // Once, rather than for every window.
  {
    const Stage stage(GetParam());
    // Worked out for each channel from source 604010 and destination 204040. Subtracting gives 40,
    // 0 and a negative value held at 0; the reverse gives 0, 0 and 30.
    for (const auto& [operation, result] : {std::pair<KIV_BlendOperation, uint32_t>{kSubtract, 0xFF400000},
                                            {KIV_BLENDOPERATION_REV_SUBTRACT, 0xFF000030},
                                            {kMin, 0xFF204010},
                                            {KIV_BLENDOPERATION_MAXIMUM, 0xFF604040}}) {
      clear(stage, 0xFF204040);
      ASSERT_EQ(KIV_SetRenderDrawBlendMode(stage, mode(operation, kAdd)), 0);
      setColor(stage, 0xFF604010);
      KIV_RenderFillRect(stage, nullptr);
      EXPECT_EQ(colorAt(stage, 3, 3), result);
    }
    // Operation 6 and factor 11 are refused even though no extension has been switched off here.
    EXPECT_FAILS(KIV_SetRenderDrawBlendMode(stage, mode(kAdd, 6)), -1, kUnsupported);
    EXPECT_FAILS(KIV_SetRenderDrawBlendMode(stage, mode(kAdd, kAdd, 11)), -1, kUnsupported);
  }
  // ES 2 has separate functions, separate equations and subtraction in its core, so only ES 1
  // depends on those extensions. Equal operations for colour and alpha need no separate equation
  // even there.
  const struct {
    const char* missing;
    KIV_BlendMode mode;
    bool accepted;
  } cases[] = {{"GL_EXT_blend_minmax", mode(kMin, kMin), false},
               {"GL_EXT_blend_minmax", mode(kAdd, kMin), true},
               {"GL_OES_blend_func_separate", mode(kAdd, kAdd, KIV_BLENDFACTOR_ZERO), !isEs1()},
               {"GL_OES_blend_equation_separate", mode(kAdd, kSubtract), !isEs1()},
               {"GL_OES_blend_equation_separate", mode(kSubtract, kSubtract), true},
               {"GL_OES_blend_subtract", mode(kSubtract, kSubtract), !isEs1()}};
  for (const auto& each : cases) {
    // A variable named after the extension and set to 0 makes it count as absent. It is set before
    // the stage is created, so it is in force while the driver starts.
    const ScopedEnv missing(each.missing, "0");
    const Stage stage(GetParam());
    EXPECT_EQ(KIV_SetRenderDrawBlendMode(stage, each.mode) == 0, each.accepted) << each.missing;
  }
}

TEST_P(GlDriver, ScaleModeAndBindingReachTheRightTextureOfTheRightRenderer) {
  const Stage stage(GetParam());
  KIV_Texture* texture = makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC, 2, 1);
  const uint32_t black_and_white[] = {0xFF000000, 0xFFFFFFFF};
  KIV_UpdateTexture(texture, nullptr, black_and_white, 8);
  KIV_Texture* odd = makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC, 100, 30);
  KIV_RenderCopy(stage, texture, nullptr, nullptr);
  // Pixel 30 of 64 is in the left half, so sampling the nearest texel gives pure black.
  EXPECT_EQ(colorAt(stage, 30, 0), 0xFF000000);

  // Creating this stage takes the context away from the first, and the calls below have to get it
  // back.
  const Stage other(GetParam());
  KIV_SetTextureScaleMode(texture, KIV_SCALEMODE_LINEAR);
  KIV_FPoint scale{};
  EXPECT_EQ(KIV_GL_BindTexture(odd, &scale.x, &scale.y), 0);
  // ES 1 pads the 100 by 30 texture to powers of two, 128 by 32, so the used part is 100/128 and
  // 30/32.
  EXPECT_EQ(scale.x, isEs1() ? 0.78125f : 1);
  EXPECT_EQ(scale.y, isEs1() ? 0.9375f : 1);
  KIV_RenderCopy(stage, texture, nullptr, nullptr);
  // The centre of pixel 30 is at 30.5 / 64 * 2 - 0.5 = 0.453 of the way from black to white, and
  // 0.453 * 255 is about 116. This also needs the copy to bind its own texture again after the
  // other one was bound.
  EXPECT_NEAR(colorAt(stage, 30, 0) & 0xFF, 116, 3);

  EXPECT_EQ(KIV_GL_UnbindTexture(odd), 0);
  setColor(stage, kOpaqueRed);
  KIV_RenderFillRect(stage, nullptr);
  EXPECT_EQ(colorAt(stage, 30, 0), kOpaqueRed);
}

TEST_P(GlDriver, EverySlotTakesItsOwnContext) {
  KIV_Window* framebuffer_deleted_in = nullptr;
  // Notes whose context is current at the moment a framebuffer is deleted.
  INTERCEPT(mesa, glDeleteFramebuffers, [&](auto real, auto... arguments) {
    framebuffer_deleted_in = KIV_GL_GetCurrentWindow();
    real(arguments...);
  });
  Stage first(GetParam());
  const Stage second(GetParam());
  KIV_Texture* target = makeRgbaTexture(first, KIV_TEXTUREACCESS_TARGET);
  clear(first, kOpaqueRed);
  KIV_RenderFlush(first);
  clear(second, kOpaqueBlue);
  // The order matters: the window is read before it is presented, after which its contents need
  // not survive, and before the target takes its place.
  const std::function<void()> slots[] = {[&] { EXPECT_EQ(colorAt(first, 0, 0), kOpaqueRed); },
                                         [&] { KIV_RenderPresent(first); }, [&] { KIV_RenderSetVSync(first, 1); },
                                         [&] { KIV_SetRenderTarget(first, target); }};
  for (const auto& slot : slots) {
    // Reading from the second renderer makes its context current, so each slot starts in the wrong
    // one.
    EXPECT_EQ(colorAt(second, 0, 0), kOpaqueBlue);
    slot();
    EXPECT_EQ(KIV_GL_GetCurrentWindow(), first.window);
  }
  EXPECT_TRUE(first.renderer->info.flags & KIV_RENDERER_PRESENTVSYNC);
  EXPECT_FALSE(second.renderer->info.flags & KIV_RENDERER_PRESENTVSYNC);

  KIV_DestroyTexture(target);
  EXPECT_EQ(colorAt(second, 0, 0), kOpaqueBlue);
  // The pointer is cleared so that the stage does not destroy the renderer a second time.
  KIV_DestroyRenderer(std::exchange(first.renderer, nullptr));
  EXPECT_EQ(framebuffer_deleted_in, first.window);
}

TEST_P(GlDriver, WithoutItsContextOrWindowARendererCallsNoGlAndCanBeDestroyed) {
  RECORD(mesa, glBindTexture);
  RECORD(mesa, glBindFramebuffer);
  RECORD(mesa, glClear);
  RECORD(mesa, glReadPixels);
  RECORD(mesa, glGetError);
  KIV_VideoDevice* device = KIV_CurrentVideoDevice();
  const auto make_current = device->GL_MakeCurrent;
  // The replaced GL_MakeCurrent stays in place until the end of the test, so the round that
  // installs it has to come last; a stage created after it could not get its context.
  for (const bool window_goes : {true, false}) {
    std::optional<Stage> stage(std::in_place, GetParam(), false);
    KIV_Renderer* renderer = *stage;
    KIV_Texture* texture = makeRgbaTexture(renderer, KIV_TEXTUREACCESS_TARGET);
    const char* reason = window_goes ? "Invalid window" : "Lost";
    if (window_goes) {
      // The stage must no longer own the window, or it would destroy it again.
      KIV_DestroyWindow(std::exchange(stage->window, nullptr));
    } else {
      // The context is released first, so the renderer cannot find it still current and has to ask
      // for it.
      KIV_GL_MakeCurrent(nullptr, nullptr);
      device->GL_MakeCurrent = [](KIV_VideoDevice*, KIV_Window*, KIV_GLContext) -> int { return fail("Lost"); };
    }
    // Drops the calls made while setting up; from here on the log must stay empty.
    mesa.takeLog();
    const int objects = mesa.objects;
    Pixels pixels(Stage::kSize * Stage::kSize);
    EXPECT_FAILS(KIV_RenderClear(renderer), -1, reason);
    EXPECT_FAILS(KIV_RenderReadPixels(renderer, nullptr, KIV_PIXELFORMAT_ARGB8888, pixels.data(), 256), -1, reason);
    EXPECT_FAILS(KIV_UpdateTexture(texture, nullptr, pixels.data(), 32), -1, reason);
    EXPECT_FAILS(KIV_SetRenderTarget(renderer, texture), -1, reason);
    EXPECT_FAILS(KIV_GL_BindTexture(texture, nullptr, nullptr), -1, reason);
    EXPECT_FAILS(KIV_GL_UnbindTexture(texture), -1, reason);
    EXPECT_FAILS(makeRgbaTexture(renderer, KIV_TEXTUREACCESS_STATIC), nullptr, reason);
    // These two calls have no result checked here, so only the log tells that they stayed away
    // from GL.
    KIV_SetTextureScaleMode(texture, KIV_SCALEMODE_LINEAR);
    KIV_RenderPresent(renderer);
    stage.reset();
    EXPECT_THAT(mesa.takeLog(), IsEmpty());
    // Deleting needs the context, so the count of GL objects is unchanged after the renderer is
    // gone. It is then set to 0 for the next round.
    EXPECT_EQ(std::exchange(mesa.objects, 0), objects);
  }
  device->GL_MakeCurrent = make_current;
}

TEST_P(GlDriver, WhatIsReadOutsideTheWindowIsZero) {
  const Stage stage(GetParam());
  clear(stage, kOpaqueRed);
  // The viewport reaches 8 pixels past the window on every side, so the area read below is within
  // the viewport but partly outside the window.
  KIV_RenderSetViewport(stage, rect({-8, -8, 80, 80}));
  readBack(stage, {0, 0, 16, 16});  // Leaves red in the heap.
  Pixels expected(16 * 16);
  // The first 8 rows and columns are outside. The first red pixel is number 8 * 16 + 8 = 136.
  for (int i = 0; i < 16 * 16; ++i) expected[i] = i % 16 >= 8 && i / 16 >= 8 ? kOpaqueRed : 0;
  EXPECT_EQ(readBack(stage, {-8, -8, 16, 16}), expected);
}

TEST_P(GlDriver, FillsAResizedWindowToItsNewCorner) {
  const Stage stage(GetParam());
  KIV_SetWindowSize(stage.window, 100, 80);
  setColor(stage, kOpaqueBlue);
  KIV_RenderFillRect(stage, nullptr);
  EXPECT_EQ(colorAt(stage, 99, 79), kOpaqueBlue);
}

TEST_P(GlDriver, RefusedTexturesAndTargetsLeaveNothingBehind) {
  bool complete = true;
  // Returning 0 instead of the real status makes a framebuffer look incomplete, but only once the
  // flag is cleared, after the target has been created.
  INTERCEPT(mesa, glCheckFramebufferStatus, [&](auto real, GLenum target) { return complete ? real(target) : 0; });
  const Stage stage(GetParam());
  const int limit = stage.renderer->info.max_texture_width;
  EXPECT_FAILS(makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC, limit + 1, 1), nullptr,
               "Texture dimensions are limited to " + std::to_string(limit) + "x" + std::to_string(limit));

  KIV_Texture* target = makeRgbaTexture(stage, KIV_TEXTUREACCESS_TARGET);
  complete = false;
  EXPECT_FAILS(KIV_SetRenderTarget(stage, target), -1,
               isEs1() ? "glFramebufferTexture2DOES() failed" : "glFramebufferTexture2D() failed");
  clear(stage, kOpaqueBlue);
  // This pixel shows that drawing went to the window and not to the refused target.
  EXPECT_EQ(colorAt(stage, 40, 40), kOpaqueBlue);
}

TEST_P(GlDriver, AFailedCreationRestoresWindowAndAttributes) {
  mesa.hide("glScissor");
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_MAJOR_VERSION, 1);
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_MINOR_VERSION, 0);
  // Created without the OpenGL flag, so a flag added for the renderer would show in the
  // comparison.
  KIV_Window* window = KIV_CreateWindow("", 0, 0, 8, 8, KIV_WINDOW_RESIZABLE);
  const KIV_WindowFlags flags = KIV_GetWindowFlags(window);
  EXPECT_FAILS(KIV_CreateRenderer(window, index(), 0), nullptr, "The GL library has no glScissor");
  EXPECT_EQ(KIV_GetWindowFlags(window), flags);
  int version[2] = {};
  KIV_GL_GetAttribute(KIV_GLATTRIBUTE_MAJOR_VERSION, &version[0]);
  KIV_GL_GetAttribute(KIV_GLATTRIBUTE_MINOR_VERSION, &version[1]);
  EXPECT_THAT(version, ElementsAre(1, 0));
}

TEST_P(GlDriver, EveryFailedAllocationIsReported) {
  KIV_Window* window = KIV_CreateWindow("", 0, 0, 8, 8, KIV_WINDOW_OPENGL);
  KIV_DestroyRenderer(KIV_CreateRenderer(window, index(), 0));  // The list of event watches keeps its memory.
  // A pitch of 64 bytes is 16 pixels, twice the width of the window that is read, so rows are not
  // packed and 8 of them need 16 * 8 pixels.
  Pixels pixels(16 * 8);
  const int failures = forEachFailingAllocation([&](const FailingAllocation& failing) {
    // The handle destroys the renderer on every way out, including the early return.
    const Handle<KIV_Renderer, KIV_DestroyRenderer> renderer(KIV_CreateRenderer(window, index(), 0));
    if (renderer && failing.happened()) return;  // The core does without its first viewport command.
    KIV_Texture* streaming = renderer ? makeRgbaTexture(renderer.get(), KIV_TEXTUREACCESS_STREAMING) : nullptr;
    const bool worked = streaming && makeRgbaTexture(renderer.get(), KIV_TEXTUREACCESS_TARGET) &&
                        KIV_UpdateTexture(streaming, nullptr, pixels.data(), 64) == 0 &&
                        KIV_RenderReadPixels(renderer.get(), nullptr, KIV_PIXELFORMAT_ABGR8888, pixels.data(), 64) == 0;
    EXPECT_EQ(worked, !failing.happened());
    EXPECT_TRUE(worked || KIV_GetError() == std::string(kOutOfMemory)) << KIV_GetError();
  });
  // Guards against a loop that ends before it has reached the driver's allocations.
  EXPECT_GE(failures, 10);
}

INSTANTIATE_TEST_SUITE_P(Gl, GlDriver, testing::ValuesIn(kGlDrivers), [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kiv::test
