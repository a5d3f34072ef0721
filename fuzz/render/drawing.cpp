// Plays a sequence of renderer calls, with any numbers at all, on a small surface.
#include <array>
#include <limits>
#include <vector>

#include "KIV.h"
#include "render/renderer.h"
#include "support/allocator.h"
#include "support/input.h"
#include "surface/surface.h"

namespace {

using kiv::fuzz::Input;

// readBack asks for the first entry and keeps one uint32_t a pixel, so a format of four bytes must
// stay first.
constexpr uint32_t kTargetFormats[] = {
    KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_RGB888,      KIV_PIXELFORMAT_RGBA8888,  KIV_PIXELFORMAT_RGB565,
    KIV_PIXELFORMAT_RGBA5551, KIV_PIXELFORMAT_ARGB4444,    KIV_PIXELFORMAT_RGB24,     KIV_PIXELFORMAT_RGB332,
    KIV_PIXELFORMAT_INDEX8,   KIV_PIXELFORMAT_ARGB2101010, KIV_PIXELFORMAT_INDEX1MSB, KIV_PIXELFORMAT_INDEX4LSB};
constexpr uint32_t kTextureFormats[] = {KIV_PIXELFORMAT_ARGB8888, KIV_PIXELFORMAT_BGRA8888, KIV_PIXELFORMAT_RGB888,
                                        KIV_PIXELFORMAT_RGB565,   KIV_PIXELFORMAT_ARGB4444, KIV_PIXELFORMAT_RGB24,
                                        KIV_PIXELFORMAT_YV12,     KIV_PIXELFORMAT_IYUV,     KIV_PIXELFORMAT_NV12,
                                        KIV_PIXELFORMAT_NV21,     KIV_PIXELFORMAT_YUY2,     KIV_PIXELFORMAT_UYVY};
constexpr KIV_BlendMode kModes[] = {KIV_BLENDMODE_NONE, KIV_BLENDMODE_BLEND, KIV_BLENDMODE_ADD, KIV_BLENDMODE_MOD,
                                    KIV_BLENDMODE_MUL};
constexpr int kMaxSide = 24;
constexpr int kMaxCalls = 64;

// Owns a small surface, a software renderer on it and three textures, and takes each choice and
// number from the input. The constructor builds them in that order, as each needs the one before.
// The renderer is destroyed in the destructor's body, while the surface it draws on still exists.
class Player {
 public:
  explicit Player(Input input) : in_(input) {
    // Separate statements fix the order in which the sides are read. As arguments of one call they
    // could be read in either order.
    const int w = side();
    const int h = side();
    surface_ = kiv::makeSurface(w, h, in_.pick(kTargetFormats));
    renderer_ = KIV_CreateSoftwareRenderer(surface_.get());
    renderer_->batching = in_.flag();
    renderer_->line_method = static_cast<KIV_LineMethod>(below(3));
    // The slots start as null, so the first replace has nothing to destroy.
    for (KIV_Texture*& texture : textures_) replace(texture);
  }
  ~Player() { KIV_DestroyRenderer(renderer_); }

  void play() {
    static constexpr void (Player::*kSteps[])() = {&Player::changeView, &Player::changeTexture, &Player::writeTexture,
                                                   &Player::drawShapes, &Player::drawCopy,      &Player::drawGeometry,
                                                   &Player::readBack};
    // Each call picks one of the steps, until the input is used up or kMaxCalls is reached.
    for (int call = 0; call < kMaxCalls && !in_.empty(); ++call) (this->*in_.pick(kSteps))();
    KIV_RenderPresent(renderer_);
  }

 private:
  // Gives 0 to limit - 1. The limit must be above 0, and one above 256 would not be reached in
  // full.
  int below(int limit) { return in_.take<uint8_t>() % limit; }
  int side() { return 1 + below(kMaxSide); }

  // Mostly near the surface, else at a limit or anything at all.
  template <class T>
  T number() {
    using Limits = std::numeric_limits<T>;
    // For an int, infinity and NaN are simply 0 and min equals lowest. For a float, min is the
    // smallest positive normal number.
    constexpr T kLimits[] = {Limits::lowest(), Limits::max(), Limits::infinity(), Limits::quiet_NaN(), Limits::min()};
    const int choice = in_.take<uint8_t>();
    // Covers about -6.7 to 33.2 in sixths, so values fall on both sides of a surface of up to 24
    // pixels: a choice of 100 gives 10. An int loses the fraction.
    if (choice < 240) return static_cast<T>(choice - 40) / 6;
    return choice < 248 ? kLimits[choice % std::size(kLimits)] : in_.take<T>();
  }
  KIV_FPoint point() { return {number<float>(), number<float>()}; }
  KIV_FRect area() { return {number<float>(), number<float>(), number<float>(), number<float>()}; }
  const KIV_Rect* rectOrNull() {
    // Fills rect_ even when null is returned, and changeView uses its size in that case too. The
    // pointer leads to this one member, so the next call overwrites what it shows.
    rect_ = {number<int>(), number<int>(), number<int>(), number<int>()};
    return below(4) == 0 ? nullptr : &rect_;
  }
  // Returns the slot itself, so that replace can put a new texture in it. A slot can hold null
  // after a failed creation, and the steps pass that on as it is.
  KIV_Texture*& texture() { return textures_[below(textures_.size())]; }

  void replace(KIV_Texture*& texture) {
    if (texture) KIV_DestroyTexture(texture);
    // A braced list is evaluated from left to right, so the same input gives the same shape with
    // any compiler.
    const std::array<int, 3> shape = {below(3), side(), side()};
    texture = KIV_CreateTexture(renderer_, in_.pick(kTextureFormats), shape[0], shape[1], shape[2]);
  }

  void changeView() {
    // Both are read before the switch, whether or not the chosen call needs them.
    const KIV_FPoint scale = point();
    const KIV_Rect* rect = rectOrNull();
    switch (below(6)) {
      case 0: KIV_RenderSetViewport(renderer_, rect); break;
      case 1: KIV_RenderSetClipRect(renderer_, rect); break;
      case 2: KIV_RenderSetScale(renderer_, scale.x, scale.y); break;
      case 3: KIV_RenderSetLogicalSize(renderer_, rect_.w, rect_.h); break;
      case 4: KIV_RenderSetIntegerScale(renderer_, in_.flag()); break;
      // A null rectangle stands for going back to the surface as the target.
      default: KIV_SetRenderTarget(renderer_, rect ? texture() : nullptr); break;
    }
    // Asks for the results after each change, with rect_ only as a place to put them.
    KIV_RenderGetViewport(renderer_, &rect_);
    KIV_RenderLogicalToWindow(renderer_, scale.x, scale.y, &rect_.x, &rect_.y);
  }

  void changeTexture() {
    KIV_Texture*& chosen = texture();
    const auto color = in_.take<KIV_Color>();
    switch (below(5)) {
      case 0: replace(chosen); break;
      case 1: KIV_SetTextureBlendMode(chosen, in_.pick(kModes)); break;
      case 2: KIV_SetTextureScaleMode(chosen, below(3)); break;
      case 3: KIV_SetTextureColorMod(chosen, color.r, color.g, color.b); break;
      default: KIV_SetTextureAlphaMod(chosen, color.a); break;
    }
  }

  void writeTexture() {
    constexpr int kPitch = 4 * kMaxSide;
    // One buffer serves for all planes. A full texture has at most 24 rows of 96 bytes, and twice
    // that also covers colour planes of half size that follow the first, which need one and a
    // half.
    const std::vector<uint8_t> pixels(2 * kPitch * kMaxSide, in_.take<uint8_t>());
    const uint8_t* plane = pixels.data();
    KIV_Texture* chosen = texture();
    const KIV_Rect* rect = rectOrNull();
    KIV_Surface* locked = nullptr;
    switch (below(4)) {
      case 0: KIV_UpdateTexture(chosen, rect, plane, kPitch); break;
      case 1: KIV_UpdateYUVTexture(chosen, rect, plane, kPitch, plane, kPitch, plane, kPitch); break;
      case 2: KIV_UpdateNVTexture(chosen, rect, plane, kPitch, plane, kPitch); break;
      default:
        // After a failed lock there is no surface to fill and nothing to unlock.
        if (KIV_LockTextureToSurface(chosen, rect, &locked) < 0) break;
        KIV_FillRect(locked, nullptr, in_.take<uint32_t>());
        KIV_UnlockTexture(chosen);
    }
  }

  void drawShapes() {
    const auto color = in_.take<KIV_Color>();
    KIV_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    KIV_SetRenderDrawBlendMode(renderer_, in_.pick(kModes));
    const KIV_FPoint points[] = {point(), point(), point()};
    const KIV_FRect rect = area();
    switch (below(6)) {
      case 0: KIV_RenderClear(renderer_); break;
      // The count is 0 to 3, so it includes an empty call and stays within the three points.
      case 1: KIV_RenderDrawPointsF(renderer_, points, below(4)); break;
      case 2: KIV_RenderDrawLinesF(renderer_, points, below(4)); break;
      case 3: KIV_RenderDrawRectF(renderer_, &rect); break;
      case 4: KIV_RenderFillRectF(renderer_, &rect); break;
      default: KIV_RenderFillRect(renderer_, rectOrNull()); break;
    }
  }

  void drawCopy() {
    KIV_Texture* chosen = texture();
    const KIV_Rect* source = rectOrNull();
    const KIV_FRect destination = area();
    const KIV_FPoint center = point();
    // Half of the angles are exact multiples of 90, up to 630, which arbitrary numbers would
    // rarely hit.
    const double angle = in_.flag() ? 90.0 * below(8) : number<double>();
    const KIV_FlipMode flip = below(4);
    KIV_RenderCopyExF(renderer_, chosen, source, &destination, angle, in_.flag() ? &center : nullptr, flip);
  }

  // The corners of a rectangle and one stray vertex, so that both ways of drawing are reached.
  void drawGeometry() {
    // Goes from 0 to 1.125 in eighths, so it can pass the texture's far edge a little.
    const auto coordinate = [&] { return static_cast<float>(below(10)) / 8; };
    const auto color = in_.take<KIV_Color>();
    const KIV_Vertex first = {point(), color, {coordinate(), coordinate()}};
    const KIV_Vertex last = {point(), color, {coordinate(), coordinate()}};
    // Takes x from one corner and y from the other: (1, 2) and (5, 6) give (5, 2) and (1, 6),
    // which completes an upright rectangle.
    const auto crossed = [&](const KIV_Vertex& column, const KIV_Vertex& row) {
      return KIV_Vertex{{column.position.x, row.position.y}, color, {column.tex_coord.x, row.tex_coord.y}};
    };
    const KIV_Vertex vertices[] = {
        first, crossed(last, first), last, crossed(first, last), {point(), in_.take<KIV_Color>()}};
    int indices[] = {0, 1, 2, 0, 2, 3};
    for (int changes = below(4); changes > 0; --changes) {
      const int corner = below(6);
      // Gives -1 to 5, while the five vertices have indices 0 to 4, so both ends can be out of
      // range by one.
      indices[corner] = below(7) - 1;
    }
    KIV_RenderGeometry(renderer_, in_.flag() ? texture() : nullptr, vertices, 5, indices, 6);
  }

  void readBack() {
    // The position may be anything, but the size comes from side, so the buffer has 1 to 576
    // pixels and fits the rectangle.
    const KIV_Rect rect = {number<int>(), number<int>(), side(), side()};
    std::vector<uint32_t> pixels(rect.w * rect.h);
    KIV_RenderReadPixels(renderer_, &rect, in_.flag() ? 0 : kTargetFormats[0], pixels.data(), 4 * rect.w);
  }

  Input in_;
  kiv::SurfacePtr surface_;
  KIV_Renderer* renderer_ = nullptr;
  std::array<KIV_Texture*, 3> textures_{};
  KIV_Rect rect_{};
};

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::test::limitAllocationSize(size_t{1} << 20);  // Larger temporaries only cost time.
  // The player is a temporary, so it is destroyed at the end of this statement and leaves nothing
  // for the next input.
  Player({data, size}).play();
  return 0;
}
