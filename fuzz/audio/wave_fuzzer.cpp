// The first byte chooses the hints; the rest is the WAVE file.
#include <array>
#include <vector>

#include "KIV.h"
#include "support/input.h"

using kiv::fuzz::require;

namespace {

// A decoded nibble takes two bytes, and nothing expands more.
constexpr size_t kMostExpansion = 4;

// Takes two bits for each hint and ignores the top two: 0x1B gives "maximum", "strict" and
// "truncate". All three are set for each input, so none is left over from the one before.
void chooseHints(unsigned bits) {
  constexpr std::array kRiffSizes = {"ignorezero", "force", "ignore", "maximum"};
  constexpr std::array kTruncations = {"dropblock", "dropframe", "strict", "verystrict"};
  constexpr std::array kFactUses = {"ignore", "truncate", "ignorezero", "strict"};
  KIV_SetHint("KIV_WAVE_RIFF_CHUNK_SIZE", kRiffSizes[bits & 3]);
  KIV_SetHint("KIV_WAVE_TRUNCATION", kTruncations[bits >> 2 & 3]);
  KIV_SetHint("KIV_WAVE_FACT_CHUNK", kFactUses[bits >> 4 & 3]);
}

std::vector<uint8_t> load(std::span<const uint8_t> file, bool knows_size) {
  KIV_RWops* stream = KIV_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  // Hides the length of the stream, so the loader has to manage without it.
  if (!knows_size) stream->size = [](KIV_RWops*) -> int64_t { return -1; };

  // Makes sure that a text found after a failure comes from this load.
  KIV_ClearError();
  KIV_AudioSpec spec;
  uint8_t* samples = nullptr;
  uint32_t length = 0;
  if (!KIV_LoadWAV_RW(stream, 1, &spec, &samples, &length)) {
    require(*KIV_GetError() != '\0', "a failure has a text");
    require(std::strcmp(KIV_GetError(), "Out of memory") != 0, "memory follows the bytes that are there");
    require(!samples && length == 0, "a failure returns nothing");
    return {};
  }
  require(spec.frequency > 0 && spec.channels > 0, "the spec is playable");
  require((samples != nullptr) == (length > 0), "only an empty sound has no buffer");
  require(length <= kMostExpansion * file.size(), "the samples come from the file");
  // Copies the samples so that the buffer can be freed here. An empty sound gives an empty vector.
  std::vector<uint8_t> copy(samples, samples + length);
  KIV_FreeWAV(samples);
  return copy;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  chooseHints(data[0]);
  const std::span file(data + 1, size - 1);
  // A failed load also returns an empty vector, so a file that fails in one way must not give
  // samples in the other.
  require(load(file, true) == load(file, false), "the samples do not depend on how they are loaded");
  return 0;
}
