#include "surface/bmp/run_lengths.h"

#include <algorithm>

namespace {

// What follows a count of 0. Any larger value is the length of a literal run.
enum Escape { kEndOfLine = 0, kEndOfBitmap = 1, kDelta = 2 };

// Runs are not cut at the end of a row: they go on in the next row of memory, and only what leaves the buffer is lost.
class Pen {
 public:
  explicit Pen(const KIV_Surface& surface) : surface_(surface), row_(surface.h - 1) {}

  void put(uint8_t pixel) {
    const int64_t offset = row_ * surface_.pitch + column_++;
    const bool inside = offset >= 0 && offset < int64_t{surface_.h} * surface_.pitch;
    if (inside) static_cast<uint8_t*>(surface_.pixels)[offset] = pixel;
  }

  void move(int right, int up) {
    column_ += right;
    row_ = std::max<int64_t>(row_ - up, INT32_MIN);  // Keeps the offset within 64 bits.
  }

  void nextLine() {
    move(0, 1);
    column_ = 0;
  }

 private:
  const KIV_Surface& surface_;
  int64_t row_;
  int64_t column_ = 0;
};

uint8_t nibble(uint8_t byte, int index) { return index % 2 ? byte & 0xF : byte >> 4; }

}  // namespace

int KIV_BMPDecodeRunLengths(KIV_Surface* surface, KIV_RWops* src, bool rle8) {
  uint8_t bytes[256];
  const auto read = [&](size_t count) { return KIV_RWread(src, bytes, 1, count) == count; };
  Pen pen(*surface);
  while (read(2)) {
    const int count = bytes[0];
    const int value = bytes[1];
    if (count > 0) {
      for (int i = 0; i < count; ++i) pen.put(rle8 ? value : nibble(value, i));
    } else if (value == kEndOfBitmap) {
      return 0;
    } else if (value == kEndOfLine) {
      pen.nextLine();
    } else if (value == kDelta) {
      if (!read(2)) break;
      pen.move(bytes[0], bytes[1]);
    } else {
      const int size = rle8 ? value : (value + 1) / 2;
      if (!read(size + size % 2)) break;
      for (int i = 0; i < value; ++i) pen.put(rle8 ? bytes[i] : nibble(bytes[i / 2], i));
    }
  }
  return 1;
}
