// What only the ES 2 driver has: merged draws, shaders, the program cache and debug reports.
#include "render/gl/stage.h"

namespace kiv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;

KIV_Texture* makeTexture(KIV_Renderer* renderer, uint32_t format, KIV_TextureAccess access = KIV_TEXTUREACCESS_STATIC) {
  return KIV_CreateTexture(renderer, format, access, 4, 4);
}

std::string drawCall(GLenum primitive, int count) { return describeCall("glDrawArrays", primitive, 0, count); }

// Joins the pieces of a shader, lets the callback change the text and hands it on as one string.
// The lengths passed by the caller are ignored, so each piece must end in a null character. The
// callback is captured by value because the interception outlives this call.
void editShaders(Mesa& mesa, const std::function<void(std::string& source)>& edit) {
  INTERCEPT(mesa, glShaderSource, [edit](auto real, GLuint shader, GLsizei count, const char* const* pieces, auto) {
    std::string source;
    for (int i = 0; i < count; ++i) source += pieces[i];
    edit(source);
    const char* text = source.c_str();
    real(shader, 1, &text, nullptr);
  });
}

TEST(Es2, NeighbouringDrawsOfOneKindBecomeOneCallAndAWarmFrameAllocatesNothing) {
  Mesa mesa;
  RECORD(mesa, glDrawArrays);
  const ScopedHint lines("KIV_RENDER_LINE_METHOD", "2");
  const Stage stage("opengles2");
  KIV_Texture* texture = makeTexture(stage, KIV_PIXELFORMAT_ARGB8888);
  const auto frame = [&] {
    // The frame ends in additive mode, so it has to be put back for the second frame to match the
    // first.
    KIV_SetRenderDrawBlendMode(stage, KIV_BLENDMODE_NONE);
    for (uint8_t i = 0; i < 100; ++i) {
      // The alpha changes with every copy and still must not split the draw: 100 copies of 6
      // vertices become one call with 600.
      KIV_SetTextureAlphaMod(texture, i);
      KIV_RenderCopy(stage, texture, nullptr, rect({i % 60, 0, 4, 4}));
    }
    KIV_RenderFillRect(stage, nullptr);
    for (int i = 0; i < 3; ++i) KIV_RenderDrawLine(stage, 0, i, 9, 20);
    constexpr KIV_Point kPath[] = {{1, 1}, {5, 9}, {20, 3}};
    // A path is a strip, which cannot be joined with separate lines, so the lines before and after
    // it stay in calls of their own.
    KIV_RenderDrawLines(stage, kPath, 3);
    KIV_RenderDrawLine(stage, 0, 0, 9, 20);
    KIV_SetRenderDrawBlendMode(stage, KIV_BLENDMODE_ADD);
    // The same line as before, but the new blend mode forces another call.
    KIV_RenderDrawLine(stage, 0, 0, 9, 20);
    KIV_RenderDrawPoints(stage, kPath, 3);
    // Joins the three points before it, giving one call with 4.
    KIV_RenderDrawPoint(stage, 1, 1);
    KIV_RenderPresent(stage);
  };
  frame();
  EXPECT_THAT(mesa.takeLog(), ElementsAre(drawCall(GL_TRIANGLES, 600), drawCall(GL_TRIANGLES, 6), drawCall(GL_LINES, 6),
                                          drawCall(GL_LINE_STRIP, 3), drawCall(GL_LINES, 2), drawCall(GL_LINES, 2),
                                          drawCall(GL_POINTS, 4)));
  // Counting starts after the first frame, which has already grown the buffers.
  const AllocationCounter allocations;
  frame();
  EXPECT_EQ(allocations.count(), 0);
}

TEST(Es2, TheLeastRecentlyUsedOfEightProgramsMakesRoom) {
  Mesa mesa;
  RECORD(mesa, glLinkProgram);
  const Stage stage("opengles2", false);
  std::vector<std::pair<KIV_Texture*, KIV_YUVConversionMode>> draws;
  for (const uint32_t format : {KIV_PIXELFORMAT_IYUV, KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_NV21}) {
    KIV_Texture* texture = makeTexture(stage, format);
    // Three formats with three modes make nine programs, one more than the cache holds. Draws 0 to
    // 2 are IYUV, 3 to 5 NV12 and 6 to 8 NV21.
    for (int mode = 0; mode < 3; ++mode) draws.emplace_back(texture, mode);
  }
  // Tells whether a draw had to link a program, that is, whether it was not in the cache.
  const auto links = [&](int draw) {
    KIV_SetYUVConversionMode(draws[draw].second);
    KIV_RenderCopy(stage, draws[draw].first, nullptr, nullptr);
    return !mesa.takeLog().empty();
  };
  const int others = mesa.objects;
  for (int draw = 0; draw < 8; ++draw) EXPECT_TRUE(links(draw));
  // Using draw 0 again makes draw 1 the oldest. Draw 8 then pushes out 1 and not 0, which the two
  // checks after it confirm.
  EXPECT_FALSE(links(0));
  EXPECT_TRUE(links(8));
  EXPECT_FALSE(links(0));
  EXPECT_TRUE(links(1));

  const ScopedHint red_green("KIV_RENDER_OPENGL_NV12_RG_SHADER", "1");
  EXPECT_FALSE(links(3)) << "JPEG has no such shader";
  // The hint selects a different shader, so the program already cached for this draw does not
  // serve.
  EXPECT_TRUE(links(4));
  // Programs that were pushed out must be deleted, not just forgotten.
  EXPECT_EQ(mesa.objects - others, 8);
}

TEST(Es2, ARejectedShaderIsTriedWithoutPrecisionAndThenFailsTheCreation) {
  Mesa mesa;
  std::string rejected;
  std::vector<std::string> sources;
  // Keeps the source as the driver wrote it, before a rejected one is replaced by text that cannot
  // compile.
  editShaders(mesa, [&](std::string& source) {
    sources.push_back(source);
    if (source.find(rejected) != std::string::npos) source = "#error rejected\n";
  });
  const ScopedHint precision("KIV_RENDER_OPENGLES2_TEXCOORD_PRECISION", "medium");
  KIV_Window* window = KIV_CreateWindow("", 0, 0, 8, 8, 0);
  rejected = "texel.bgra";
  EXPECT_EQ(KIV_CreateRenderer(window, 0, 0), nullptr);
  EXPECT_THAT(KIV_GetError(), MatchesRegex("Failed to load the shader 3: .*rejected.*"));
  // Shaders 0 to 2 compile at once, and shader 3 is tried twice, which makes five sources.
  ASSERT_EQ(sources.size(), 5u);
  EXPECT_THAT(sources[3], HasSubstr("#define KIV_TEXCOORD_PRECISION mediump\nprecision mediump float;"));
  // The second attempt defines the precision word away.
  EXPECT_THAT(sources[4], HasSubstr("#define highp\n"));
  // The shaders that did compile must be deleted as well.
  EXPECT_EQ(mesa.objects, 0);

  // With -1 any driver may serve, and as the shader is still rejected the choice falls to the
  // other one.
  KIV_Renderer* next = KIV_CreateRenderer(window, -1, 0);
  EXPECT_STREQ(next->info.name, "opengles");
  KIV_DestroyRenderer(next);

  rejected = "samplerExternalOES";
  const Stage stage("opengles2");
  // Losing the shader for external textures does not stop the renderer from being created.
  EXPECT_EQ(stage.renderer->info.num_texture_formats, 8u);
}

TEST(Es2, ADrawWithoutAProgramIsSkipped) {
  Mesa mesa;
  bool links = true;
  // Leaving out the real call leaves the program unlinked, which the driver finds when it asks for
  // the status.
  INTERCEPT(mesa, glLinkProgram, [&](auto real, GLuint program) {
    if (links) real(program);
  });
  const Stage stage("opengles2", false);
  KIV_Texture* texture = makeTexture(stage, KIV_PIXELFORMAT_NV12);
  clear(stage, 0xFF102030);
  KIV_SetYUVConversionMode(7);
  // The copy returns 0 although an error is set, because only this draw is dropped and not the
  // whole queue.
  EXPECT_FAILS(KIV_RenderCopy(stage, texture, nullptr, nullptr), 0, "Unsupported YUV conversion mode: 7\n");
  KIV_SetYUVConversionMode(KIV_YUVCONVERSIONMODE_BT601);
  links = false;
  setColor(stage, 0xFFFFFFFF);
  EXPECT_FAILS(KIV_RenderFillRect(stage, nullptr), 0, "Failed to link shader program");
  // Still the cleared colour, so neither of the two draws above reached the window.
  EXPECT_EQ(colorAt(stage, 0, 0), 0xFF102030);
  links = true;
  // The failed program must not have been kept, or this fill would be skipped too.
  KIV_RenderFillRect(stage, nullptr);
  EXPECT_EQ(colorAt(stage, 0, 0), 0xFFFFFFFF);
}

TEST(Es2, ExternalTexturesAreStaticAndCanBeDrawn) {
  Mesa mesa;
  // Set before the stage, as it applies to contexts created later. With debugging on, a GL error
  // in the copy below would make it fail.
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_CONTEXT_FLAGS, KIV_GLCONTEXTFLAG_DEBUG);
  const Stage stage("opengles2", false);
  EXPECT_FAILS(makeTexture(stage, KIV_PIXELFORMAT_EXTERNAL_OES, KIV_TEXTUREACCESS_STREAMING), nullptr,
               "Unsupported texture access for KIV_PIXELFORMAT_EXTERNAL_OES");
  clear(stage, 0xFFFFFFFF);
  EXPECT_EQ(KIV_RenderCopy(stage, makeTexture(stage, KIV_PIXELFORMAT_EXTERNAL_OES), nullptr, nullptr), 0)
      << KIV_GetError();
  EXPECT_EQ(colorAt(stage, 0, 0), 0xFF000000) << "what GL samples while there is no image";
}

TEST(Es2, AnExternalImageKeepsItsColorsInEveryTarget) {
  Mesa mesa;
  // Nothing here makes external images, so the shader is made to sample the ordinary texture on its unit.
  editShaders(mesa, [](std::string& source) {
    constexpr std::string_view kSampler = "samplerExternalOES";
    if (const size_t at = source.find(kSampler); at != source.npos) source.replace(at, kSampler.size(), "sampler2D");
  });
  const Stage stage("opengles2", false);
  KIV_Texture* image = makeRgbaTexture(stage, KIV_TEXTUREACCESS_STATIC, 1, 1);
  constexpr uint8_t kRgba[] = {0xF0, 0x80, 0x20, 0xFF};
  KIV_UpdateTexture(image, nullptr, kRgba, 4);
  KIV_Texture* external = makeTexture(stage, KIV_PIXELFORMAT_EXTERNAL_OES);
  // With blue removed, F08020 must become F08000. If the channels were swapped before the factor
  // is applied, the wrong one would vanish.
  KIV_SetTextureColorMod(external, 0xFF, 0xFF, 0);
  for (const uint32_t format : {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_RGB888}) {
    KIV_SetRenderTarget(stage, makeTexture(stage, format, KIV_TEXTUREACCESS_TARGET));
    // An external texture has a binding point of its own, so the ordinary image stays bound on the
    // unit while the external one is drawn, and the edited shader reads it.
    KIV_GL_BindTexture(image, nullptr, nullptr);
    KIV_RenderCopy(stage, external, nullptr, nullptr);
    EXPECT_EQ(colorAt(stage, 1, 1), 0xFFF08000) << KIV_GetPixelFormatName(format);
  }
}

TEST(Es2, ADebugContextReportsGlErrors) {
  Mesa mesa;
  std::string broken;
  const auto provoke = [&](const char* name) {
    // Enabling 0 is an invalid enum, which leaves an error for the next query.
    if (broken == name) GL(glEnable)(0);
  };
// The real call comes first, so the error looks like the result of that function.
#define BREAK(name) INTERCEPT(mesa, name, [&](auto real, auto... arguments) { real(arguments...), provoke(#name); })
  BREAK(glGenTextures);
  BREAK(glTexImage2D);
  BREAK(glTexSubImage2D);
  BREAK(glClear);
  BREAK(glReadPixels);
#undef BREAK
  KIV_GL_SetAttribute(KIV_GLATTRIBUTE_CONTEXT_FLAGS, KIV_GLCONTEXTFLAG_DEBUG);
  const Stage stage("opengles2", false);
  KIV_Texture* texture = makeTexture(stage, KIV_PIXELFORMAT_NV12);
  uint8_t bytes[64] = {};
  // Turns the pointer into 0 or -1, so creation can be checked like the other calls.
  const auto create = [&] { return makeTexture(stage, KIV_PIXELFORMAT_YV12, KIV_TEXTUREACCESS_STREAMING) ? 0 : -1; };
  const struct {
    const char* function;
    std::function<int()> call;
    std::string prefix;
    std::string caller;
  } cases[] = {
      {"glGenTextures", create, "glGenTexures..", "GLES2_CreateTexture"},
      {"glTexImage2D", create, "glTexImage2D..", "GLES2_CreateTexture"},
      {"glTexSubImage2D", [&] { return KIV_UpdateNVTexture(texture, nullptr, bytes, 4, bytes, 4); },
       "glTexSubImage2D..", "GLES2_UpdateTextureNV"},
      {"glClear", [&] { return KIV_RenderClear(stage); }, "generic", "GLES2_RunCommandQueue"},
      {"glReadPixels",
       [&] {
         return KIV_RenderReadPixels(stage, rect({0, 0, 1, 1}), 0, bytes, 4);
       },
       "glReadPixels..", "GLES2_RenderReadPixels"},
  };
  for (const auto& each : cases) {
    broken = each.function;
    EXPECT_EQ(each.call(), -1);
    // The dots in the patterns match brackets, which would otherwise have a meaning of their own.
    EXPECT_THAT(KIV_GetError(), MatchesRegex(each.prefix + ": src/render/opengles2/KIV_render_gles2 .[0-9]+.: " +
                                             each.caller + " GL_INVALID_ENUM .0x500."));
    // Has to come before the name is cleared, as it does nothing when the names differ.
    provoke(each.function);  // An error that somebody else left is not the renderer's.
    broken.clear();
    EXPECT_EQ(each.call(), 0) << KIV_GetError();
  }
}

}  // namespace
}  // namespace kiv::test
