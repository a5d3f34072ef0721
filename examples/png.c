/*
 * Writes a surface as a PNG, chunk by chunk, through a Writer that carries the file, a running CRC
 * and a lasting failure flag. All bytes go through put, so write errors need checking only once,
 * at the end. A chunk is begun with its exact size, filled and then ended.
 */
#include "png.h"

typedef struct Writer {
  KIV_RWops* file;
  uint32_t crc; /* Of the current chunk. */
  KIV_Bool failed;
} Writer;

static void put(Writer* out, const void* bytes, size_t count) {
  out->crc = KIV_crc32(out->crc, bytes, count);
  if (KIV_RWwrite(out->file, bytes, 1, count) != count) out->failed = KIV_TRUE;
}

static void put32(Writer* out, uint32_t value) {
  const uint8_t bytes[] = {value >> 24, value >> 16, value >> 8, value};
  put(out, bytes, sizeof bytes);
}

static void begin_chunk(Writer* out, const char* type, uint32_t size) {
  put32(out, size);
  /* PNG's CRC covers the type and the data but not the size, so it restarts here, after the size
     is written. */
  out->crc = 0;
  put(out, type, 4);
}

static void end_chunk(Writer* out) { put32(out, out->crc); }

/* A zlib stream with one stored block for each row. A row begins with its filter, 0 for none. */
static void put_pixels(Writer* out, const KIV_Surface* picture) {
  enum { ADLER_MODULUS = 65521 };
  const uint32_t size = 1 + 3 * picture->w;
  uint32_t sum = 1, sum_of_sums = 0;
  /* Two bytes of zlib header, the rows, then the checksum: 2 by 3 pixels give a size of 7 and a
     chunk of 2 + 3 * 12 + 4 = 42 bytes. */
  begin_chunk(out, "IDAT", 2 + picture->h * (5 + size) + 4);
  put(out, "\x78\x01", 2);
  for (int y = 0; y < picture->h; ++y) {
    const uint8_t* row = (const uint8_t*)picture->pixels + y * picture->pitch;
    /* The block's length has 16 bits, so a row can hold at most 21844 pixels. */
    const uint8_t header[] = {y + 1 == picture->h, size, size >> 8, ~size, ~size >> 8, 0};
    put(out, header, sizeof header);
    put(out, row, size - 1);
    for (uint32_t i = 0; i < size; ++i) {
      sum = (sum + (i == 0 ? 0 : row[i - 1])) % ADLER_MODULUS;
      sum_of_sums = (sum_of_sums + sum) % ADLER_MODULUS;
    }
  }
  put32(out, sum_of_sums << 16 | sum);
  end_chunk(out);
}

int png_save(const KIV_Surface* picture, const char* path) {
  Writer out = {KIV_RWFromFile(path, "wb"), 0, KIV_FALSE};
  if (!out.file) return -1;
  put(&out, "\x89PNG\r\n\x1a\n", 8);
  begin_chunk(&out, "IHDR", 13);
  put32(&out, picture->w);
  put32(&out, picture->h);
  put(&out, "\x08\x02\0\0\0", 5); /* 8-bit RGB, not interlaced. */
  end_chunk(&out);
  put_pixels(&out, picture);
  begin_chunk(&out, "IEND", 0);
  end_chunk(&out);
  return KIV_RWclose(out.file) < 0 || out.failed ? -1 : 0;
}
