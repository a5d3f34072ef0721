// MS ADPCM: each sample is predicted from the two before it, and a nibble corrects the prediction.
#include <algorithm>
#include <iterator>

#include "audio/sample.h"
#include "audio/wave/adpcm.h"

namespace kiv::audio::wave {
namespace {

// Read straight from the chunk's bytes by pairAt, so the order and the 16-bit size of the members
// are the file's layout.
struct Coefficients {
  int16_t newer;
  int16_t older;

  bool operator==(const Coefficients&) const = default;
};

constexpr Coefficients kPresets[] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
// Indexed by the raw nibble, whose upper half stands for -8 to -1. The table therefore mirrors
// around entry 8, the largest correction.
constexpr int kAdaptation[] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
constexpr int kUnity = 256;  // Of coefficients and adaptation.
constexpr int kMinDelta = 16;

constexpr size_t kPairsOffset = 22;
// A block header selects its pair with one byte, so more pairs could not be reached. With the
// offset of 22 this makes 1046 bytes, the value of kMaxFormatBytes.
constexpr size_t kMaxPairs = 256;
constexpr size_t kHeaderFrames = 2;

size_t pairCount(const KIV_WaveFormat& format) { return std::min<size_t>(format.bytes.le<uint16_t>(20), kMaxPairs); }

Coefficients pairAt(const KIV_WaveFormat& format, size_t index) {
  return format.bytes.le<Coefficients>(kPairsOffset + index * sizeof(Coefficients));
}

struct Predictor {
  Coefficients coefficients;
  int delta;
  int16_t newer;
  int16_t older;

  // With samples 100 and 50 and the pair {512, -256} the prediction is (51200 - 12800) / 256 =
  // 150. Nibble 14 means -2, so a delta of 16 gives 118. The delta then falls to 14 and is raised
  // to 16 again.
  int16_t next(int nibble) {
    // Two products of 16-bit extremes add up to 2^31, one more than an int holds, hence the 64
    // bits. The division rounds towards zero, which a shift would not do for negative sums.
    const int64_t prediction = (int64_t{newer} * coefficients.newer + int64_t{older} * coefficients.older) / kUnity;
    const int correction = nibble < 8 ? nibble : nibble - 16;
    older = std::exchange(newer, clampToSample(prediction + int64_t{correction} * delta));
    delta = std::clamp<int>(delta * kAdaptation[nibble] / kUnity, kMinDelta, UINT16_MAX);
    return newer;
  }
};

// A block is four header fields, each for all channels, and then the nibbles of the channels in turn, high one first.
struct Blocks {
  static constexpr const char* kName = "MS ADPCM";
  static constexpr size_t kHeaderBytes = 7;

  static size_t framesIn(const KIV_WaveFormat& format, size_t bytes) {
    const size_t header = kHeaderBytes * format.channels;
    // A cut header yields no frames, since its fields are grouped by kind and not by channel. A
    // stereo block of 256 bytes has 14 header bytes and 2 + 242 * 2 / 2 = 244 frames.
    return bytes < header ? 0 : kHeaderFrames + (bytes - header) * 2 / format.channels;
  }

  static int decodeBlock(const KIV_WaveFormat& format, ByteView block, size_t frames, uint8_t* output) {
    const size_t channels = format.channels;
    const ByteView nibbles = block.sub(kHeaderBytes * channels);
    for (size_t c = 0; c < channels; ++c) {
      // The index comes from the data chunk, so the checks of the format header cannot cover it
      // and each block is tested.
      if (block[c] >= pairCount(format)) return fail("Invalid MS ADPCM coefficient index in block header");
      // For stereo the fields start at byte 0 (indices), 2 (deltas), 6 (newer samples) and 10
      // (older samples).
      Predictor predictor{pairAt(format, block[c]), block.le<uint16_t>(channels + 2 * c),
                          block.le<int16_t>(3 * channels + 2 * c), block.le<int16_t>(5 * channels + 2 * c)};
      // The older sample is the earlier one in time, although the header stores it last.
      if (frames > 0) storeSample(output, c, predictor.older);
      if (frames > 1) storeSample(output, channels + c, predictor.newer);
      for (size_t frame = kHeaderFrames; frame < frames; ++frame) {
        // Nibbles are numbered across channels. In stereo, frame 3 of channel 1 is nibble 3, the
        // low half of byte 1.
        const size_t n = (frame - kHeaderFrames) * channels + c;
        storeSample(output, frame * channels + c, predictor.next(nibbles[n / 2] >> (n % 2 ? 0 : 4) & 0x0F));
      }
    }
    return 0;
  }
};

int checkCoefficients(const KIV_WaveFormat& format) {
  const size_t table_bytes = pairCount(format) * sizeof(Coefficients);
  // The table has to lie within the loaded bytes, and the next test wants the declared extension
  // to cover it too. Seven pairs need an extension of at least 4 + 28 = 32 bytes.
  if (!format.bytes.has(kPairsOffset, table_bytes)) {
    return fail("Could not read custom coefficients in MS ADPCM format header");
  }
  if (format.extension_size < 2 * sizeof(uint16_t) + table_bytes) {
    return fail("Invalid MS ADPCM format header (too small)");
  }
  // The presets must lead the table in this order; further pairs may follow and are not compared.
  if (pairCount(format) < std::size(kPresets)) return fail("Missing required coefficients in MS ADPCM format header");
  for (size_t i = 0; i < std::size(kPresets); ++i) {
    if (pairAt(format, i) != kPresets[i]) return fail("Wrong preset coefficients in MS ADPCM format header");
  }
  return 0;
}

int check(KIV_WaveFormat& format) {
  if (format.channels > 2) return fail("Invalid number of channels");
  if (format.bits_per_sample != 4) return fail("Invalid MS ADPCM bits per sample of %u", format.bits_per_sample);
  const size_t capacity = Blocks::framesIn(format, format.block_align);
  if (capacity == 0) return fail("Invalid MS ADPCM block size (nBlockAlign)");
  // The extensible header keeps its GUID from byte 24 on, inside the area where this format has
  // its coefficient table.
  if (format.tag == kExtensible) return fail("MS ADPCM with the extensible header is not supported");
  if (!format.bytes.has(kPairsOffset)) return fail("Could not read MS ADPCM format header");
  if (checkCoefficients(format) < 0) return failed();

  format.samples_per_block = format.bytes.le<uint16_t>(18);
  if (format.samples_per_block == 0) format.samples_per_block = capacity;
  // Every block header carries two samples per channel, so a smaller count contradicts the layout.
  if (format.samples_per_block < kHeaderFrames || format.samples_per_block > capacity) {
    return fail("Invalid number of samples per MS ADPCM block (wSamplesPerBlock)");
  }
  return 0;
}

}  // namespace

constexpr Codec kMsAdpcmCodec = {check, countAdpcmFrames<Blocks>, decodeAdpcm<Blocks>, alwaysS16};

}  // namespace kiv::audio::wave
