// The same scenes from all three drivers, into the window and into targets of every format.

#include "render/gl/stage.h"
#include "surface/format.h"

namespace kiv::test {
namespace {

constexpr int kSize = Stage::kSize;
constexpr int kSide = 14;  // Of the picture: no power of two.
constexpr uint32_t kWindow = KIV_PIXELFORMAT_UNKNOWN;
constexpr uint32_t kRgbFormats[] = {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_ABGR8888, KIV_PIXELFORMAT_RGB888,
                                    KIV_PIXELFORMAT_BGR888};
constexpr KIV_BlendMode kModes[] = {KIV_BLENDMODE_NONE, KIV_BLENDMODE_BLEND, KIV_BLENDMODE_ADD, KIV_BLENDMODE_MOD,
                                    KIV_BLENDMODE_MUL};

// Four quarters of different colours and opacities, in rows of 4 * kSide bytes.
std::vector<uint8_t> picture(uint32_t format) {
  constexpr uint32_t kQuarters[] = {0xFFE03010, 0xC020C040, 0x803050D0, 0xFFD0B020};
  Pixels argb;
  // Pixel 120 is at x 8, y 8, so it takes quarter 1 + 2 * 1 = 3, which is 0xFFD0B020.
  for (int i = 0; i < kSide * kSide; ++i) argb.push_back(kQuarters[(i % kSide >= 6) + 2 * (i / kSide >= 8)]);
  std::vector<uint8_t> bytes(8 * kSide * kSide);
  EXPECT_EQ(KIV_ConvertPixels(kSide, kSide, KIV_PIXELFORMAT_ARGB8888, argb.data(), 4 * kSide, format, bytes.data(),
                              4 * kSide),
            0);
  return bytes;
}

KIV_Texture* pictureTexture(KIV_Renderer* renderer, uint32_t format = KIV_PIXELFORMAT_ARGB8888) {
  KIV_Texture* texture = KIV_CreateTexture(renderer, format, KIV_TEXTUREACCESS_STATIC, kSide, kSide);
  EXPECT_EQ(KIV_UpdateTexture(texture, nullptr, picture(format).data(), 4 * kSide), 0) << KIV_GetError();
  return texture;
}

// Nine places, in three rows.
KIV_Rect cell(int index) { return {index % 3 * 21, index / 3 * 21, kSide * 3 / 2, kSide * 3 / 2}; }

void copyTo(KIV_Renderer* renderer, KIV_Texture* texture, int index) {
  EXPECT_EQ(KIV_RenderCopy(renderer, texture, nullptr, rect(cell(index))), 0) << KIV_GetError();
}

void pointsAndLines(KIV_Renderer* renderer) {
  constexpr KIV_Point kPoints[] = {{0, 0}, {63, 0}, {5, 63}, {9, 7}};
  constexpr KIV_Point kPath[] = {{20, 20}, {40, 20}, {40, 35}, {25, 35}};
  setColor(renderer, 0xFFF08010);
  KIV_RenderDrawPoints(renderer, kPoints, 4);
  KIV_RenderDrawPoint(renderer, 11, 7);
  KIV_RenderDrawLine(renderer, 3, 10, 30, 10);
  KIV_RenderDrawLine(renderer, 50, 40, 50, 5);
  KIV_RenderDrawLines(renderer, kPath, 4);
  // Rasterisers differ in whether the two end pixels belong to a line.
  constexpr KIV_Point kEnds[] = {{3, 10}, {30, 10}, {50, 40}, {50, 5}};
  KIV_RenderDrawPoints(renderer, kEnds, 4);
  KIV_RenderDrawPoints(renderer, kPath, 4);
  setColor(renderer, 0xFF10F0A0);
  KIV_RenderDrawRect(renderer, rect({4, 44, 20, 12}));
}

void blendedFills(KIV_Renderer* renderer) {
  int index = 0;
  for (const KIV_BlendMode mode : kModes) {
    KIV_SetRenderDrawBlendMode(renderer, mode);
    setColor(renderer, mode == KIV_BLENDMODE_MUL ? 0xFFC08020 : 0x90C08020);
    KIV_RenderFillRect(renderer, rect(cell(index++)));
  }
}

void blendedCopies(KIV_Renderer* renderer) {
  KIV_Texture* texture = pictureTexture(renderer);
  KIV_Texture* opaque = pictureTexture(renderer, KIV_PIXELFORMAT_RGB888);
  int index = 0;
  for (const KIV_BlendMode mode : kModes) {
    KIV_Texture* drawn = mode == KIV_BLENDMODE_MUL ? opaque : texture;
    KIV_SetTextureBlendMode(drawn, mode);
    copyTo(renderer, drawn, index++);
  }
  // MOD was the last mode set on this texture, since MUL went to the other one. The loop has used
  // cells 0 to 4, so this copy lands in cell 5.
  KIV_SetTextureBlendMode(texture, KIV_BLENDMODE_BLEND);
  KIV_SetTextureColorMod(texture, 250, 130, 40);
  KIV_SetTextureAlphaMod(texture, 180);
  copyTo(renderer, texture, index);
}

void rgbFormats(KIV_Renderer* renderer) {
  int index = 0;
  for (const uint32_t format : kRgbFormats) {
    KIV_Texture* texture = pictureTexture(renderer, format);
    KIV_SetTextureBlendMode(texture, KIV_BLENDMODE_BLEND);  // Shows an unused byte that is taken for alpha.
    copyTo(renderer, texture, index++);
  }
  copyTo(renderer, pictureTexture(renderer, KIV_PIXELFORMAT_RGB24), index);
}

// Changes one texture between copies that may still wait in a batch: each copy has to show the
// pixels of its own moment.
void changedTextures(KIV_Renderer* renderer) {
  KIV_Texture* texture =
      KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ABGR8888, KIV_TEXTUREACCESS_STREAMING, kSide, kSide);
  const auto paint = [&](const KIV_Rect* area, uint32_t abgr) {
    KIV_Surface* surface = nullptr;
    ASSERT_EQ(KIV_LockTextureToSurface(texture, area, &surface), 0);
    KIV_FillRect(surface, nullptr, abgr);
    KIV_UnlockTexture(texture);
  };
  paint(nullptr, 0xFF1080F0);
  copyTo(renderer, texture, 0);
  // Cell 0 must keep the first colour, although with batching its copy may not have run yet.
  paint(rect({2, 6, 10, 8}), 0xFFF04000);
  copyTo(renderer, texture, 1);
  // The source starts at the top left of the picture whatever the area is, so its columns 0 to 5
  // bring the first quarter and columns 6 and 7 the second.
  KIV_UpdateTexture(texture, rect({6, 0, 8, 6}), picture(KIV_PIXELFORMAT_ABGR8888).data(), 4 * kSide);
  KIV_RenderFillRect(renderer, rect(cell(2)));
  copyTo(renderer, texture, 3);
}

void rotatedCopies(KIV_Renderer* renderer) {
  KIV_Texture* texture = pictureTexture(renderer);
  KIV_SetTextureBlendMode(texture, KIV_BLENDMODE_BLEND);
  KIV_RenderCopyEx(renderer, texture, nullptr, rect({2, 2, 28, 28}), 90, nullptr, KIV_FLIP_NONE);
  KIV_RenderCopyEx(renderer, texture, rect({2, 4, 12, 10}), rect({34, 2, 24, 20}), 0, nullptr, KIV_FLIP_VERTICAL);
  KIV_RenderCopyEx(renderer, texture, nullptr, rect({20, 34, 28, 28}), 180, nullptr, KIV_FLIP_HORIZONTAL);
}

void triangles(KIV_Renderer* renderer) {
  // Red falls from 200 to 160 over some 60 pixels, less than one step per pixel. Colours that
  // change by more than kGentleSlope would make liesOnEdge excuse the whole inside.
  const KIV_Vertex shaded[] = {
      {{0, 0}, {200, 90, 40, 255}}, {{60, 4}, {160, 130, 40, 255}}, {{4, 50}, {170, 90, 80, 255}}};
  KIV_RenderGeometry(renderer, nullptr, shaded, 3, nullptr, 0);
  constexpr KIV_Color kTint = {255, 200, 120, 255};
  const KIV_Vertex textured[] = {{{62, 62}, kTint, {1, 1}}, {{20, 62}, kTint, {0, 1}}, {{62, 20}, kTint, {1, 0}}};
  constexpr int kIndices[] = {2, 0, 1};
  KIV_RenderGeometry(renderer, pictureTexture(renderer), textured, 3, kIndices, 3);
}

void viewportsAndClips(KIV_Renderer* renderer) {
  KIV_RenderSetViewport(renderer, rect({4, 2, 30, 24}));
  // Counted from the viewport, so the clip covers 12 by 8 pixels from 6,5 of the target.
  KIV_RenderSetClipRect(renderer, rect({2, 3, 12, 8}));
  KIV_RenderFillRect(renderer, nullptr);
  clear(renderer, 0xFF305010);  // Reaches everything.
  setColor(renderer, 0xFFF02080);
  KIV_RenderFillRect(renderer, nullptr);
  KIV_RenderSetViewport(renderer, rect({30, 20, 30, 24}));  // The clip moves along.
  KIV_RenderFillRect(renderer, nullptr);
  KIV_RenderSetClipRect(renderer, nullptr);
  KIV_RenderSetScale(renderer, 2, 3);
  // Scaled by 2 and 3, this starts at 16,15 in the viewport and would reach 76,105, so the
  // viewport has to cut it.
  KIV_RenderFillRect(renderer, rect({8, 5, 30, 30}));
  // drawEverywhere resets the blend mode and the colour, but no scale, viewport or clip, so the
  // scene has to undo its own.
  KIV_RenderSetScale(renderer, 1, 1);
  KIV_RenderSetViewport(renderer, nullptr);
}

// Equal sizes, viewports and clips: only the direction of y tells them apart.
void nestedTargets(KIV_Renderer* renderer) {
  KIV_Texture* outer = KIV_GetRenderTarget(renderer);
  KIV_Texture* inner = KIV_CreateTexture(renderer, KIV_PIXELFORMAT_ARGB8888, KIV_TEXTUREACCESS_TARGET, kSize, kSize);
  for (KIV_Texture* target : {outer, inner}) {
    KIV_SetRenderTarget(renderer, target);
    clear(renderer, 0xFF804020);
    KIV_RenderSetClipRect(renderer, rect({4, 4, 40, 16}));
    setColor(renderer, 0xFF20A0F0);
    KIV_RenderFillRect(renderer, nullptr);
  }
  KIV_SetRenderTarget(renderer, outer);
  KIV_RenderSetClipRect(renderer, nullptr);
  // At half size the inner band, rows 4 to 19, has to show in rows 30 to 37. Were the inner target
  // upside down, it would show in rows 50 to 57.
  KIV_RenderCopy(renderer, inner, nullptr, rect({16, 28, 32, 32}));
}

// Through every way to fill a YUV texture.
template <KIV_YUVConversionMode kMode>
void yuvFormats(KIV_Renderer* renderer) {
  constexpr int kPitch = 4 * kSide;
  // Set before picture() converts, so that the pixels and the renderer agree on the mode. It is
  // global and stays set after the scene.
  KIV_SetYUVConversionMode(kMode);
  int index = 0;
  for (const uint32_t format :
       {KIV_PIXELFORMAT_IYUV, KIV_PIXELFORMAT_YV12, KIV_PIXELFORMAT_NV12, KIV_PIXELFORMAT_NV21}) {
    const std::vector<uint8_t> bytes = picture(format);
    const uint8_t* y = bytes.data();
    // Y takes 56 * 14 = 784 bytes. The planar formats have two planes of 28 * 7 = 196 bytes after
    // it, the NV formats one plane with rows of 56.
    const uint8_t* chroma = y + kPitch * kSide;
    KIV_Texture* texture = KIV_CreateTexture(renderer, format, KIV_TEXTUREACCESS_STREAMING, kSide, kSide);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(KIV_LockTexture(texture, nullptr, &pixels, &pitch), 0);
    const std::vector<uint8_t> argb = picture(KIV_PIXELFORMAT_ARGB8888);
    KIV_ConvertPixels(kSide, kSide, KIV_PIXELFORMAT_ARGB8888, argb.data(), kPitch, format, pixels, pitch);
    KIV_UnlockTexture(texture);
    copyTo(renderer, texture, index++);

    // The area has the picture's full height, so the chroma lies where it does for the whole
    // picture. The left six columns of the source land at the right.
    EXPECT_EQ(KIV_UpdateTexture(texture, rect({8, 0, 6, kSide}), y, kPitch), 0);
    // Even numbers throughout, since one chroma sample serves two by two pixels.
    const KIV_Rect band = {0, 8, 8, 6};
    // The index has already moved on by one here: it is 1 and 3 for the planar formats, 5 and 7
    // for the NV ones.
    const int result = index < 4 ? KIV_UpdateYUVTexture(texture, &band, y, kPitch, chroma, kPitch / 2,
                                                        chroma + kPitch * kSide / 4, kPitch / 2)
                                 : KIV_UpdateNVTexture(texture, &band, y, kPitch, chroma, kPitch);
    EXPECT_EQ(result, 0);
    KIV_SetTextureColorMod(texture, 255, 200, 100);
    copyTo(renderer, texture, index++);
  }
}

struct Scene {
  const char* name;
  void (*draw)(KIV_Renderer*);
  int tolerance = 3;
  // When false, pixels beside a colour step in the expected picture may differ by any amount.
  bool exact_edges = false;
  KIV_LineMethod line_method = KIV_LineMethod::kPoints;
};

constexpr Scene kScenes[] = {
    {"LinesAsPoints", pointsAndLines, 0, true},
    {"LinesAsLines", pointsAndLines, 0, true, KIV_LineMethod::kLines},
    {"BlendedFills", blendedFills, 3, true},
    {"BlendedCopies", blendedCopies},
    {"RgbFormats", rgbFormats},
    {"ChangedTextures", changedTextures},
    {"RotatedCopies", rotatedCopies},
    {"Triangles", triangles},
    {"ViewportsAndClips", viewportsAndClips, 0, true},
    {"NestedTargets", nestedTargets, 0, true},
    {"YuvJpeg", yuvFormats<KIV_YUVCONVERSIONMODE_JPEG>, 5},
    {"YuvBt601", yuvFormats<KIV_YUVCONVERSIONMODE_BT601>, 5},
    {"YuvBt709", yuvFormats<KIV_YUVCONVERSIONMODE_BT709>, 5},
};

// One picture for the window, and one for each format of target.
std::map<uint32_t, Pixels> drawEverywhere(const Scene& scene, const Stage& stage, bool batching) {
  stage.renderer->batching = batching;
  stage.renderer->line_method = scene.line_method;
  std::map<uint32_t, Pixels> pictures;
  const auto draw_into = [&](uint32_t format) {
    if (format != kWindow) {
      KIV_Texture* target = KIV_CreateTexture(stage, format, KIV_TEXTUREACCESS_TARGET, kSize, kSize);
      EXPECT_EQ(KIV_SetRenderTarget(stage, target), 0) << KIV_GetError();
    }
    // Earlier scenes leave their own mode and colour behind. The colour set here is what a scene
    // fills with until it sets another.
    KIV_SetRenderDrawBlendMode(stage, KIV_BLENDMODE_NONE);
    clear(stage, 0xFF2060A0);
    setColor(stage, 0xFF90F0F0);
    // Scenes do not destroy the textures they make. The loop after the last format does, by taking
    // the head of the renderer's list until it is empty.
    scene.draw(stage);
    Pixels& pixels = pictures[format] = readBack(stage);
    // Without alpha the fourth byte has no meaning, so it is set to 0xFF before pictures are
    // compared.
    if (hasAlpha(format)) return;
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000;
  };
  // The window has to come first, because each later call leaves its own target set.
  draw_into(kWindow);
  std::ranges::for_each(kRgbFormats, draw_into);
  while (stage.renderer->textures) KIV_DestroyTexture(stage.renderer->textures);
  return pictures;
}

int distance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

// Looks at the pixel and its eight neighbours. Beyond the picture the nearest pixel inside stands
// in, so the border by itself is no edge.
bool liesOnEdge(const Pixels& pixels, int x, int y) {
  constexpr int kGentleSlope = 8;
  for (int i = 0; i < 9; ++i) {
    const int neighbour = std::clamp(y + i / 3 - 1, 0, kSize - 1) * kSize + std::clamp(x + i % 3 - 1, 0, kSize - 1);
    if (distance(pixels[neighbour], pixels[y * kSize + x]) > kGentleSlope) return true;
  }
  return false;
}

testing::AssertionResult agree(const Scene& scene, const Pixels& expected, const Pixels& actual) {
  for (int i = 0; i < kSize * kSize; ++i) {
    if (distance(expected[i], actual[i]) <= scene.tolerance) continue;
    // Edges are sought in the expected picture alone, so a stray pixel in a flat area is still
    // reported.
    if (!scene.exact_edges && liesOnEdge(expected, i % kSize, i / kSize)) continue;
    // One Message takes the whole text, because std::hex would be lost between separate insertions
    // into an AssertionResult. The coordinates come before it and stay decimal.
    return testing::AssertionFailure() << (testing::Message() << "at " << i % kSize << "," << i / kSize << std::hex
                                                              << ": " << actual[i] << " for " << expected[i]);
  }
  return testing::AssertionSuccess();
}

// One renderer draws every scene, so each also meets the state and the programs that the others have left.
TEST(Scenes, LookTheSameFromEveryDriver) {
  // Declared first and so destroyed last: its destructor expects contexts and objects to be gone,
  // which takes the destructors of the stages.
  const Mesa mesa;
  const ScopedHint plain_surface("KIV_FRAMEBUFFER_ACCELERATION", "0");
  const Stage stages[] = {Stage("software"), Stage("opengles2"), Stage("opengles")};
  for (const Scene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    // The software renderer without batching is the reference. It is also among the stages, so its
    // batched run and a repeat of this one are compared too.
    const auto expected = drawEverywhere(scene, stages[0], false);
    for (const Stage& stage : stages) {
      for (const bool batching : {false, true}) {
        for (const auto& [format, pixels] : drawEverywhere(scene, stage, batching)) {
          EXPECT_TRUE(agree(scene, expected.at(format), pixels))
              << stage.renderer->info.name << (batching ? ", batched, " : ", ") << KIV_GetPixelFormatName(format);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kiv::test
