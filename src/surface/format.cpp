// Format objects and the cache that shares them.
#include "surface/format.h"

#include <bit>
#include <cstddef>

#include "base/support/lock.h"

static_assert(sizeof(KIV_PixelFormat) == 56 && offsetof(KIV_PixelFormat, r_mask) == 20 &&
              offsetof(KIV_PixelFormat, ref_count) == 44);

namespace {

// Also guards the reference count of every format object.
constinit kiv::SpinLock KIV_FormatCacheLock;

// Newest first. Indexed formats stay out: each holds its own creator's palette.
constinit KIV_PixelFormat* KIV_FormatCache = nullptr;

void describeChannel(uint32_t mask, uint8_t& loss, uint8_t& shift) {
  // 0xF800 gives shift 11 and, with five ones, loss 3. An empty mask gives shift 0 and loss 8; it
  // is tested for because countr_zero(0) is 32, and shifting 32 bits by 32 is undefined.
  shift = static_cast<uint8_t>(mask ? std::countr_zero(mask) : 0);
  loss = static_cast<uint8_t>(8 - std::countr_one(mask >> shift));
}

// Tells whether that was the last reference, in which case the object is no longer in the cache.
bool dropReference(KIV_PixelFormat& format) {
  // The count and the removal from the list share one lock, so KIV_AllocFormat() cannot hand the
  // object out in between.
  const kiv::ScopedLock lock(KIV_FormatCacheLock);
  if (--format.ref_count > 0) return false;
  // `link` is the pointer that leads to the object, so the head of the list needs no case of its
  // own. An indexed format is not found, and the walk ends at null.
  KIV_PixelFormat** link = &KIV_FormatCache;
  while (*link && *link != &format) link = &(*link)->next;
  if (*link) *link = format.next;
  return true;
}

}  // namespace

int KIV_FillPixelFormat(KIV_PixelFormat* format, KIV_PixelFormatEnum code) {
  // Built apart and copied over at the end, so that a failure leaves the caller's object as it
  // was.
  KIV_PixelFormat filled = {.format = code, .ref_count = 1};
  int bits = 0;
  if (!KIV_PixelFormatEnumToMasks(code, &bits, &filled.r_mask, &filled.g_mask, &filled.b_mask, &filled.a_mask)) {
    return kiv::failed();
  }
  filled.bits_per_pixel = static_cast<uint8_t>(bits);
  filled.bytes_per_pixel = static_cast<uint8_t>((bits + 7) / 8);
  describeChannel(filled.r_mask, filled.r_loss, filled.r_shift);
  describeChannel(filled.g_mask, filled.g_loss, filled.g_shift);
  describeChannel(filled.b_mask, filled.b_loss, filled.b_shift);
  describeChannel(filled.a_mask, filled.a_loss, filled.a_shift);
  *format = filled;
  return 0;
}

KIV_PixelFormat* KIV_AllocFormat(KIV_PixelFormatEnum code) {
  // Held until the new object is linked in, so that two threads cannot each add the same code.
  const kiv::ScopedLock lock(KIV_FormatCacheLock);
  for (KIV_PixelFormat* cached = KIV_FormatCache; cached; cached = cached->next) {
    if (cached->format != code) continue;
    ++cached->ref_count;
    return cached;
  }

  auto format = kiv::make<KIV_PixelFormat>();
  if (!format) return kiv::outOfMemory();
  if (KIV_FillPixelFormat(format.get(), code) < 0) return kiv::failed();
  if (!kiv::isIndexed(code)) format->next = std::exchange(KIV_FormatCache, format.get());
  return format.release();
}

void KIV_FreeFormat(KIV_PixelFormat* format) {
  if (!format) {
    kiv::invalidParameter("format");
    return;
  }
  if (!dropReference(*format)) return;
  if (format->palette) KIV_FreePalette(format->palette);
  kiv::destroy(format);
}

int KIV_SetPixelFormatPalette(KIV_PixelFormat* format, KIV_Palette* palette) {
  if (!format) return kiv::invalidParameter("KIV_SetPixelFormatPalette(): format");
  // A depth of 4 allows 16 colours. Depths from 31 up skip the test, because 1 << 31 does not fit
  // an int.
  if (palette && format->bits_per_pixel < 31 && palette->color_count > 1 << format->bits_per_pixel) {
    return kiv::fail("KIV_SetPixelFormatPalette() passed a palette that doesn't match the format");
  }
  // Has to precede the release below: if the format held the last reference to this very palette,
  // it would be destroyed and then used again.
  if (format->palette == palette) return 0;
  if (format->palette) KIV_FreePalette(format->palette);
  format->palette = palette;
  if (palette) ++palette->ref_count;
  return 0;
}
