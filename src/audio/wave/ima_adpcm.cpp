// IMA ADPCM: a nibble is the difference from the last sample, in units of a step that adapts.
#include <algorithm>
#include <iterator>

#include "audio/sample.h"
#include "audio/wave/adpcm.h"

namespace kiv::audio::wave {
namespace {

constexpr int16_t kSteps[] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
                              25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
                              88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
                              307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
                              1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
                              3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
                              12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kLastStep = std::ssize(kSteps) - 1;
// Indexed by the nibble without its sign bit: small differences shrink the step slowly, large ones
// raise it fast.
constexpr int kStepChange[] = {-1, -1, -1, -1, 2, 4, 6, 8};

constexpr size_t kPieceBytes = 4;
constexpr size_t kFramesPerGroup = 2 * kPieceBytes;

struct Predictor {
  int16_t sample;
  int step_index;

  // The index is clamped on entry and not after the change, so one clamp covers both the header's
  // byte, which can be up to 255, and the drift from the previous nibble. From sample 0 and index
  // 0, nibble 7 uses step 7 and adds 0 + 7 + 3 + 1 = 11; the index becomes 8, so the next step is
  // 16.
  int16_t next(int nibble) {
    step_index = std::clamp(step_index, 0, kLastStep);
    const int step = kSteps[step_index];
    // Each share of the step is rounded down by itself. One combined division would give 13
    // instead of 11 in that example, and the error would carry into all later samples of the
    // block.
    const int size = step / 8 + (nibble & 4 ? step : 0) + (nibble & 2 ? step / 2 : 0) + (nibble & 1 ? step / 4 : 0);
    sample = clampToSample(nibble & 8 ? sample - size : sample + size);
    step_index += kStepChange[nibble & 7];
    return sample;
  }
};

// A block is a row of groups, each with a piece of four bytes for every channel. The pieces of the first group are
// headers: a sample, a step index and a reserved byte. The others hold eight nibbles, low one first.
struct Blocks {
  static constexpr const char* kName = "IMA ADPCM";
  static constexpr size_t kHeaderBytes = kPieceBytes;

  static size_t framesIn(const KIV_WaveFormat& format, size_t bytes) {
    const size_t group = kPieceBytes * format.channels;
    // This return also keeps the subtraction below from wrapping when there is no whole group.
    if (bytes < group) return bytes == group - 1 ? 1 : 0;  // The reserved byte can be spared.
    // A frame needs a nibble from each channel, so in a cut group the bytes of the last channel's
    // piece decide. For stereo, 22 bytes are two groups and 6 bytes; 2 of those belong to the last
    // piece, which gives 1 + 8 + 4 = 13 frames. A rest of 4 bytes would add none.
    const size_t of_last_piece = bytes % group > group - kPieceBytes ? bytes % kPieceBytes : 0;
    return 1 + (bytes / group - 1) * kFramesPerGroup + 2 * of_last_piece;
  }

  // Decodes one channel after the other but writes interleaved samples. `frames` counts the
  // header's sample, hence the n + 1 below.
  static int decodeBlock(const KIV_WaveFormat& format, ByteView block, size_t frames, uint8_t* output) {
    const size_t group = kPieceBytes * format.channels;
    for (size_t c = 0; c < format.channels && frames > 0; ++c) {
      const ByteView pieces = block.sub(c * kPieceBytes);
      Predictor predictor{pieces.le<int16_t>(0), pieces[2]};
      storeSample(output, c, predictor.sample);
      for (size_t n = 0; n + 1 < frames; ++n) {
        // For stereo and n = 9 this is byte 2 * 8 + 0 = 16 from the channel's first piece, and the
        // odd n selects its high nibble.
        const uint8_t pair = pieces[(1 + n / kFramesPerGroup) * group + n % kFramesPerGroup / 2];
        storeSample(output, (n + 1) * format.channels + c, predictor.next(pair >> (n % 2 ? 4 : 0) & 0x0F));
      }
    }
    return 0;
  }
};

int check(KIV_WaveFormat& format) {
  if (format.bits_per_sample == 3) return fail("3-bit IMA ADPCM currently not supported");
  if (format.bits_per_sample != 4) return fail("Invalid IMA ADPCM bits per sample of %u", format.bits_per_sample);
  const size_t header = Blocks::kHeaderBytes * format.channels;
  // A block at least as long as its headers keeps the capacity below from wrapping.
  if (format.block_align < header || format.block_align % kPieceBytes != 0) {
    return fail("Invalid IMA ADPCM block size (nBlockAlign)");
  }

  // Without this field the count stays at the zero that parse left, and the capacity replaces it
  // just as for a declared zero. A mono block of 256 bytes has a capacity of 1 + 252 * 2 = 505
  // frames.
  if (format.extension_size >= sizeof(uint16_t)) format.samples_per_block = format.bytes.le<uint16_t>(18);
  const size_t capacity = 1 + (format.block_align - header) * 2 / format.channels;
  if (format.samples_per_block == 0) format.samples_per_block = capacity;
  if (format.samples_per_block > capacity) {
    return fail("Invalid number of samples per IMA ADPCM block (wSamplesPerBlock)");
  }
  return 0;
}

}  // namespace

constexpr Codec kImaAdpcmCodec = {check, countAdpcmFrames<Blocks>, decodeAdpcm<Blocks>, alwaysS16};

}  // namespace kiv::audio::wave
