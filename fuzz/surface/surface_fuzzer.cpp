// Drives a few surfaces through any sequence of calls, with any rectangles, pitches, palettes and format codes.
#include <array>
#include <climits>
#include <vector>

#include "KIV.h"
#include "support/allocator.h"
#include "support/input.h"
#include "surface/palette.h"
#include "surface/surface.h"

namespace kiv::fuzz {
namespace {

// Indexed, 8, 16, 24 and 32 bit layouts, plus UNKNOWN for the refusal paths. One input byte
// selects an entry modulo 20, so 38 gives entry 18, UNKNOWN.
constexpr KIV_PixelFormatEnum kFormats[] = {
    KIV_PIXELFORMAT_INDEX1LSB, KIV_PIXELFORMAT_INDEX2MSB, KIV_PIXELFORMAT_INDEX4MSB, KIV_PIXELFORMAT_INDEX8,
    KIV_PIXELFORMAT_RGB332,    KIV_PIXELFORMAT_RGB444,    KIV_PIXELFORMAT_RGB555,    KIV_PIXELFORMAT_ARGB1555,
    KIV_PIXELFORMAT_RGBA4444,  KIV_PIXELFORMAT_RGB565,    KIV_PIXELFORMAT_RGB24,     KIV_PIXELFORMAT_BGR24,
    KIV_PIXELFORMAT_RGB888,    KIV_PIXELFORMAT_BGR888,    KIV_PIXELFORMAT_BGRX8888,  KIV_PIXELFORMAT_ARGB8888,
    KIV_PIXELFORMAT_ABGR8888,  KIV_PIXELFORMAT_RGBA8888,  KIV_PIXELFORMAT_UNKNOWN,   KIV_PIXELFORMAT_ARGB2101010};

// Values at the ends of int and around the 8 and 16 bit limits, where sums such as x + w overflow
// or get cut short.
constexpr int kExtremes[] = {INT_MIN, INT_MIN + 5, -70000, 255, 256, 600, 65535, 65536, 0x7FFFFFF0, INT_MAX};
// Bounds the time that one long input can take.
constexpr int kMostCalls = 64;

// Members are destroyed in reverse order, so the surface goes before the pixels it may point into.
// Keep callers_pixels first.
struct Slot {
  std::vector<uint8_t> callers_pixels;
  SurfacePtr surface;
};

class Driver {
 public:
  explicit Driver(Input input) : input_(input) {}

  // Each step spends one byte on the call and one on the slot, then whatever the call draws. An
  // empty slot gets create whatever was picked, so the other calls may rely on their own slot
  // having a surface. Input that ends inside a call yields zeros for the rest of it.
  void run() {
    // Listing draw twice gives it two chances in ten.
    constexpr void (Driver::*kCalls[])(Slot&) = {
        &Driver::create, &Driver::wrap,    &Driver::configure,    &Driver::setPalette, &Driver::lock,
        &Driver::fill,   &Driver::convert, &Driver::convertBlock, &Driver::draw,       &Driver::draw};
    for (int i = 0; i < kMostCalls && !input_.empty(); ++i) {
      const auto call = input_.pick(kCalls);
      Slot& target = slot();
      (this->*(target.surface ? call : &Driver::create))(target);
    }
  }

 private:
  uint8_t byte() { return input_.take<uint8_t>(); }
  Slot& slot() { return slots_[byte() % slots_.size()]; }
  // Mostly 0 to 39; when the first byte is a multiple of 8, an even width from 250 to 760. Used-up
  // input gives 250.
  int width() { return byte() % 8 ? byte() % 40 : 250 + 2 * byte(); }
  // Mostly -8 to 39, otherwise an entry of kExtremes. Used-up input gives INT_MIN.
  int coordinate() { return byte() % 8 ? byte() % 48 - 8 : input_.pick(kExtremes); }
  // Braces evaluate from left to right, so x, y, w and h take their bytes in that order.
  KIV_Rect rect() { return {coordinate(), coordinate(), coordinate(), coordinate()}; }

  KIV_PixelFormatEnum format() {
    if (byte() % 8) return input_.pick(kFormats);
    // The mask lets through bits 0 to 2, 8 to 13 and 16 to 27, and bit 28 is set throughout:
    // 0xFFFFFFFF becomes 0x1FFF3F07. Used-up input arrives here too and gives 0x10000000.
    return 0x10000000 | (input_.take<uint32_t>() & 0x0FFF3F07);
  }

  // A short pattern, repeated, so that runs and matches with the key come about.
  void scribble(uint8_t* bytes, size_t size) {
    // Up to 15 bytes. An empty pattern leaves the target as it was, and also keeps the modulo
    // below from dividing by zero.
    const auto pattern = input_.bytes(byte() % 16);
    for (size_t i = 0; i < size && !pattern.empty(); ++i) bytes[i] = pattern[i % pattern.size()];
  }

  void create(Slot& slot) {
    const KIV_Point size = {width(), byte() % 6};
    slot.surface = makeSurface(size.x, size.y, format());
    if (slot.surface)
      scribble(static_cast<uint8_t*>(slot.surface->pixels), size_t{1} * slot.surface->h * slot.surface->pitch);
  }

  void wrap(Slot& slot) {
    const KIV_Point size = {width(), byte() % 6};
    const KIV_PixelFormatEnum code = format();
    const int row = static_cast<int>(KIV_ComputeSurfacePitch(code, size.x, true));
    // One to three spare bytes give rows of odd alignment. Zero is passed on as a pitch of its
    // own.
    const int pitch = byte() % 8 ? row + byte() % 4 : 0;
    // The old surface may still point into callers_pixels, so it must go before the buffer is
    // replaced.
    slot.surface.reset();
    // At least one row is allocated, even for height or pitch 0. With row 10, height 3 and pitch
    // 12 it is 36 bytes; with pitch 0 it is 10.
    slot.callers_pixels = std::vector<uint8_t>(std::max(size.y * pitch, row));
    scribble(slot.callers_pixels.data(), slot.callers_pixels.size());
    slot.surface.reset(KIV_CreateRGBSurfaceWithFormatFrom(slot.callers_pixels.data(), size.x, size.y, 0, pitch, code));
  }

  void configure(Slot& slot) {
    KIV_Surface* surface = slot.surface.get();
    // Bits 0 to 5 each switch on one setting, and the top two bits become the color key's flag, 0
    // to 3. So 0x41 sets just the key, with flag 1.
    const uint8_t which = byte();
    // Repeating the byte in all four positions gives a key that can equal a pixel filled with one
    // value.
    if (which & 1) KIV_SetColorKey(surface, which >> 6, byte() * (input_.flag() ? 0x01010101u : 1));
    if (which & 2) KIV_SetSurfaceRLE(surface, input_.flag());
    if (which & 4) KIV_SetSurfaceBlendMode(surface, byte() % 9);
    if (which & 8) KIV_SetSurfaceAlphaMod(surface, byte());
    if (which & 16) KIV_SetSurfaceColorMod(surface, 255, byte(), 255);
    if (which & 32) {
      const KIV_Rect clip = rect();
      KIV_SetClipRect(surface, input_.flag() ? &clip : nullptr);
    }
  }

  void setPalette(Slot& slot) {
    KIV_Surface* surface = slot.surface.get();
    if (input_.flag()) {
      // Between 0 and 510 colors. The local handle lets go at the end of this block, while the
      // surface stays in use for later calls.
      const PalettePtr palette(KIV_AllocPalette(byte() * (1 + input_.flag())));
      input_.flag() ? KIV_SetSurfacePalette(surface, palette.get())
                    : KIV_SetPixelFormatPalette(surface->format, palette.get());
    }
    std::array<KIV_Color, 16> colors{};
    scribble(&colors[0].r, sizeof colors);
    const int first = coordinate();
    // The count is capped at 16, the length of the array: 39 becomes 16, while negative counts
    // pass through, as does any first index.
    KIV_SetPaletteColors(surface->format->palette, colors.data(), first, std::min<int>(coordinate(), colors.size()));
  }

  void lock(Slot& slot) {
    KIV_Surface* surface = slot.surface.get();
    // Unlocking needs no earlier lock, and a lock may stay in force over the following calls.
    if (input_.flag()) return KIV_UnlockSurface(surface);
    // Read before locking, because an RLE surface may hold its pixels in encoded form with a null
    // pointer. The flag therefore counts as having pixels.
    const bool had_pixels = surface->pixels || (surface->flags & KIV_SURFACE_RLE);
    require(KIV_LockSurface(surface) < 0 || !had_pixels || surface->pixels, "a locked surface has its pixels");
  }

  void fill(Slot& slot) {
    const KIV_Rect area = rect();
    KIV_FillRect(slot.surface.get(), input_.flag() ? &area : nullptr, 0x01010101u * byte());
  }

  void convert(Slot& source) {
    Slot& target = slot();
    const uint32_t flags = byte();
    // The conversion finishes before reset frees the old surface, so source and target may be the
    // same slot. A null result empties the slot, and the next call on it creates a new surface.
    target.surface.reset(target.surface && input_.flag()
                             ? KIV_ConvertSurface(source.surface.get(), target.surface->format, flags)
                             : KIV_ConvertSurfaceFormat(source.surface.get(), format(), flags));
  }

  void convertBlock(Slot& source) {
    const KIV_Surface* src = source.surface.get();
    const KIV_Surface* dst = slot().surface.get();
    if (!dst) return;
    // The smaller width and height keep the block inside both surfaces.
    KIV_ConvertPixels(std::min(src->w, dst->w), std::min(src->h, dst->h), src->format->format, src->pixels, src->pitch,
                      dst->format->format, dst->pixels, dst->pitch);
  }

  void draw(Slot& source) {
    KIV_Surface* src = source.surface.get();
    // May be the same surface as src, which gives overlapping copies.
    KIV_Surface* dst = slot().surface.get();
    if (!dst) return;
    KIV_Rect rects[2] = {};
    KIV_Rect* from = input_.flag() ? &(rects[0] = rect()) : nullptr;
    KIV_Rect* to = input_.flag() ? &(rects[1] = rect()) : nullptr;
    // Lies inside both surfaces, since KIV_LowerBlit gets it as source and target without the free
    // choice of rectangles that the other calls have.
    KIV_Rect shared = {0, 0, std::min(src->w, dst->w), std::min(src->h, dst->h)};
    const uint8_t how = byte();
    // Lives until draw returns, so it covers the call below. Values of how from 192 give 1 to 8:
    // 200 gives 1 + 25 % 8 = 2, and its low three bits choose case 0.
    const test::FailingAllocation failure(how < 192 ? INT32_MAX : 1 + how / 8 % 8);
    switch (how % 8) {
      case 0: KIV_UpperBlitScaled(src, from, dst, to); break;
      case 1: KIV_UpperBlitScaledWithMode(src, from, dst, to, KIV_SCALEMODE_LINEAR); break;
      case 2: KIV_SoftStretch(src, from, dst, to); break;
      case 3: KIV_SoftStretchLinear(src, from, dst, to); break;
      case 4: KIV_LowerBlit(src, &shared, dst, &shared); break;
      default: KIV_UpperBlit(src, from, dst, to); break;
    }
  }

  Input input_;
  // Few slots, so that calls often meet a surface that earlier calls have changed.
  std::array<Slot, 3> slots_;
};

}  // namespace
}  // namespace kiv::fuzz

// Takes its C linkage from the declaration in support/input.h. Without that include the name would
// be mangled and the caller would not link.
int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The temporary Driver dies at the end of this statement and frees its surfaces, so none carries
  // over to the next input.
  kiv::fuzz::Driver({data, size}).run();
  return 0;
}
