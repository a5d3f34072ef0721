// Any bytes as a BMP file. What loads must also convert and save.
#include <vector>

#include "KIV_bmp.h"
#include "base/stream/stream_ptr.h"
#include "support/allocator.h"
#include "support/input.h"
#include "surface/surface.h"

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Each input runs under 1,048,576 bytes per allocation, so a header claiming a huge image meets
  // a refused allocation.
  kiv::test::limitAllocationSize(1 << 20);
  const kiv::StreamPtr stream(KIV_RWFromConstMem(data, static_cast<int>(size)));
  if (!stream) return 0;
  // False leaves the stream open, since its position is read below and StreamPtr still owns it.
  const kiv::SurfacePtr surface(KIV_LoadBMP_RW(stream.get(), false));
  if (!surface) {
    kiv::fuzz::require(*KIV_GetError() != '\0' && KIV_RWtell(stream.get()) == 0, "a failure has a text and rewinds");
    return 0;
  }
  KIV_FreeSurface(KIV_ConvertSurfaceFormat(surface.get(), KIV_PIXELFORMAT_ARGB8888, 0));
  // A fixed 4096 bytes, so larger images run out of room while saving.
  std::vector<uint8_t> saved(4096);
  KIV_SaveBMP_RW(surface.get(), KIV_RWFromMem(saved.data(), static_cast<int>(saved.size())), true);
  return 0;
}
