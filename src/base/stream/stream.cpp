// What works on a stream of any kind.
#include "KIV_rwops.h"
#include "base/support/bytes.h"
#include "base/support/out_parameter.h"
#include "base/support/owned.h"

// A change to the record's layout that alters its size stops the build here.
static_assert(sizeof(KIV_RWops) == 72);

namespace {

template <class T>
T readValue(KIV_RWops* stream) {
  // The zero is what the caller gets if nothing can be read, so a result of 0 does not tell
  // failure from a stored 0.
  T value = 0;
  KIV_RWread(stream, &value, sizeof value, 1);
  return value;
}

template <class T>
size_t writeValue(KIV_RWops* stream, T value) {
  // One object is written, so the streams' count is 1 for success and 0 for failure.
  return KIV_RWwrite(stream, &value, sizeof value, 1);
}

// The size is only a first guess: the end is where a read gives nothing.
kiv::Buffer<uint8_t> readAll(KIV_RWops* stream, size_t& total) {
  constexpr size_t kStep = 1024;
  const int64_t size = KIV_RWsize(stream);
  size_t capacity = size < 0 ? kStep : static_cast<size_t>(size);
  // The extra byte is for the terminator and is not part of `capacity`.
  auto bytes = kiv::allocate<uint8_t>(capacity + 1);
  if (!bytes) return kiv::outOfMemory();
  // `count` starts at 1 only to enter the loop. For a size of 3000 the first read may take it all;
  // the buffer then grows to 4024 so that another read can find the end.
  for (size_t count = 1; count > 0; total += count) {
    if (total + kStep > capacity) {
      capacity = total + kStep;
      if (!kiv::reallocate(bytes, capacity + 1)) return kiv::outOfMemory();
    }
    count = KIV_RWread(stream, &bytes[total], 1, capacity - total);
  }
  // Lets text be used as a C string; `total` does not count this byte.
  bytes[total] = 0;
  return bytes;
}

// What an application's stream does on close unless it says otherwise.
int closePlainStream(KIV_RWops* stream) {
  KIV_FreeRW(stream);
  return 0;
}

}  // namespace

KIV_RWops* KIV_AllocRW() {
  auto stream = kiv::make<KIV_RWops>();
  if (!stream) return kiv::outOfMemory();
  // Lets KIV_RWclose work on a stream whose maker sets no close function. The other functions have
  // to be set before they are used.
  stream->close = closePlainStream;
  return stream.release();
}

// Frees only the record, not the file or memory behind it.
void KIV_FreeRW(KIV_RWops* stream) { KIV_free(stream); }

int64_t KIV_RWsize(KIV_RWops* stream) { return stream->size(stream); }

int64_t KIV_RWseek(KIV_RWops* stream, int64_t offset, int whence) { return stream->seek(stream, offset, whence); }

// There is no function for the position, so a stream's seek has to support an offset of 0 from the
// current place.
int64_t KIV_RWtell(KIV_RWops* stream) { return stream->seek(stream, 0, KIV_RW_SEEK_CUR); }

size_t KIV_RWread(KIV_RWops* stream, void* destination, size_t size, size_t count) {
  return stream->read(stream, destination, size, count);
}

size_t KIV_RWwrite(KIV_RWops* stream, const void* source, size_t size, size_t count) {
  return stream->write(stream, source, size, count);
}

// The stream's own function normally frees the record, so the pointer must not be used afterwards.
int KIV_RWclose(KIV_RWops* stream) { return stream->close(stream); }

void* KIV_LoadFile_RW(KIV_RWops* src, size_t* datasize, int freesrc) {
  size_t total = 0;
  kiv::Buffer<uint8_t> bytes = src ? readAll(src, total) : kiv::Buffer<uint8_t>(kiv::invalidParameter("src"));
  kiv::storeIfWanted(datasize, total);
  // With `freesrc` the stream is closed even if reading failed, so the caller has nothing left to
  // clean up.
  if (src && freesrc) KIV_RWclose(src);
  return bytes.release();
}

void* KIV_LoadFile(const char* path, size_t* datasize) {
  // If the file cannot be opened, the null stream passes through and the result is null with a
  // size of 0.
  return KIV_LoadFile_RW(KIV_RWFromFile(path, "rb"), datasize, 1);
}

uint8_t KIV_ReadU8(KIV_RWops* stream) { return readValue<uint8_t>(stream); }
uint16_t KIV_ReadLE16(KIV_RWops* stream) { return readValue<uint16_t>(stream); }
// Values are read in the processor's order, little-endian on Android, so only the big-endian
// readers swap. The bytes 12 34 arrive as 0x3412 and become 0x1234.
uint16_t KIV_ReadBE16(KIV_RWops* stream) { return kiv::byteSwap(readValue<uint16_t>(stream)); }
uint32_t KIV_ReadLE32(KIV_RWops* stream) { return readValue<uint32_t>(stream); }
uint32_t KIV_ReadBE32(KIV_RWops* stream) { return kiv::byteSwap(readValue<uint32_t>(stream)); }
uint64_t KIV_ReadLE64(KIV_RWops* stream) { return readValue<uint64_t>(stream); }
uint64_t KIV_ReadBE64(KIV_RWops* stream) { return kiv::byteSwap(readValue<uint64_t>(stream)); }

size_t KIV_WriteU8(KIV_RWops* stream, uint8_t value) { return writeValue(stream, value); }
size_t KIV_WriteLE16(KIV_RWops* stream, uint16_t value) { return writeValue(stream, value); }
// Swapped before writing: 0x1234 becomes 0x3412, which is stored as the bytes 12 34.
size_t KIV_WriteBE16(KIV_RWops* stream, uint16_t value) { return writeValue(stream, kiv::byteSwap(value)); }
size_t KIV_WriteLE32(KIV_RWops* stream, uint32_t value) { return writeValue(stream, value); }
size_t KIV_WriteBE32(KIV_RWops* stream, uint32_t value) { return writeValue(stream, kiv::byteSwap(value)); }
size_t KIV_WriteLE64(KIV_RWops* stream, uint64_t value) { return writeValue(stream, value); }
size_t KIV_WriteBE64(KIV_RWops* stream, uint64_t value) { return writeValue(stream, kiv::byteSwap(value)); }
