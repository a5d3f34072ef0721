// What a blit routine is given: the two pixel blocks and the source's blit settings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_pixels.h"

// The copy flags.
constexpr uint32_t KIV_COPY_MODULATE_COLOR = 0x1;
constexpr uint32_t KIV_COPY_MODULATE_ALPHA = 0x2;
constexpr uint32_t KIV_COPY_BLEND = 0x10;
constexpr uint32_t KIV_COPY_ADD = 0x20;
constexpr uint32_t KIV_COPY_MOD = 0x40;
constexpr uint32_t KIV_COPY_MUL = 0x80;
constexpr uint32_t KIV_COPY_COLORKEY = 0x100;
constexpr uint32_t KIV_COPY_NEAREST = 0x200;        // The last blit was scaled.
constexpr uint32_t KIV_COPY_RLE_DESIRED = 0x1000;   // Run-length acceleration is asked for.
constexpr uint32_t KIV_COPY_RLE_COLORKEY = 0x2000;  // The source is held as colour-key runs.
constexpr uint32_t KIV_COPY_RLE_ALPHAKEY = 0x4000;  // The source is held as alpha runs.

namespace kiv::blit {

constexpr uint32_t kModulationFlags = KIV_COPY_MODULATE_COLOR | KIV_COPY_MODULATE_ALPHA;
constexpr uint32_t kBlendFlags = KIV_COPY_BLEND | KIV_COPY_ADD | KIV_COPY_MOD | KIV_COPY_MUL;
constexpr uint32_t kEncodingFlags = KIV_COPY_RLE_COLORKEY | KIV_COPY_RLE_ALPHAKEY;
// The flags that bear on the result, and so on the choice of a routine.
constexpr uint32_t kEffectFlags = kModulationFlags | kBlendFlags | KIV_COPY_COLORKEY | KIV_COPY_NEAREST;

constexpr KIV_Color kNoModulation = {255, 255, 255, 255};

}  // namespace kiv::blit

// Pointers and pitches need no alignment, and a pitch may be 0 or negative.
struct KIV_BlitInfo {
  const uint8_t* src = nullptr;
  int src_first_bit = 0;  // Bits of the byte at `src` that belong to pixels left of the block.
  int src_w = 0;
  int src_h = 0;
  int src_pitch = 0;
  uint8_t* dst = nullptr;
  int dst_w = 0;
  int dst_h = 0;
  int dst_pitch = 0;
  const KIV_PixelFormat* src_format = nullptr;
  const KIV_PixelFormat* dst_format = nullptr;
  // 256 destination pixels, by source index or, for a source without a palette, by 3-3-2 value. May be null.
  const uint32_t* table = nullptr;
  uint32_t flags = 0;
  uint32_t color_key = 0;
  KIV_Color modulation = kiv::blit::kNoModulation;

  const uint8_t* srcRow(int y) const { return src + ptrdiff_t{y} * src_pitch; }
  uint8_t* dstRow(int y) const { return dst + ptrdiff_t{y} * dst_pitch; }
};

// Never called for an empty block.
using KIV_BlitFunc = void (*)(const KIV_BlitInfo* info);
