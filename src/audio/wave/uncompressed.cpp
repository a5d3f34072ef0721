// The encodings with a fixed number of bytes to each sample: PCM, float, A-law and mu-law.
#include "audio/sample.h"
#include "audio/wave/wave.h"

namespace kiv::audio::wave {
namespace {

constexpr unsigned kPackedBits = 24;  // No audio format is this wide, so such samples are widened to 32 bits.

Failure badAlignment() { return fail("Unsupported block alignment"); }

int checkLinear(KIV_WaveFormat& format) {
  const unsigned bits = format.bits_per_sample;
  if (format.encoding == kFloat && bits != 32) return fail("%u-bit IEEE floating-point format not supported", bits);
  if (bits % 8 != 0 || bits > 32) return fail("%u-bit PCM format not supported", bits);
  // Some writers declare a fraction of the frame.
  if (bits * format.channels % (format.block_align * 8) != 0) return badAlignment();
  return 0;
}

int checkCompanded(KIV_WaveFormat& format) {
  if (format.bits_per_sample != 8) return fail("Invalid companded bits per sample of %u", format.bits_per_sample);
  if (format.block_align != format.channels) return badAlignment();
  return 0;
}

int64_t countFrames(const KIV_WaveFile& file, size_t length) {
  const KIV_WaveFormat& format = file.format;
  if (file.policy.refusesTruncation() && length % format.block_align != 0) {
    fail("Truncated data chunk in WAVE file");
    return -1;
  }
  const size_t frame_bytes = format.bits_per_sample == kPackedBits ? 3 * format.channels : format.block_align;
  return static_cast<int64_t>(length / frame_bytes);
}

// Replaces the first `count` samples by wider ones, in place and so from the end.
template <class Expand>
int widen(Samples& samples, size_t count, Expand expand) {
  if (resize(samples, count * sizeof(expand(nullptr, 0))) < 0) return failed();
  uint8_t* bytes = samples.bytes.get();
  while (count-- > 0) storeSample(bytes, count, expand(bytes, count));
  return 0;
}

int decodeLinear(const KIV_WaveFile& file, size_t frames, Samples& samples) {
  if (file.format.bits_per_sample != kPackedBits) {
    samples.length = frames * file.format.block_align;
    return 0;
  }
  return widen(samples, frames * file.format.channels, [](const uint8_t* bytes, size_t i) {
    return uint32_t{loadLE<uint16_t>(bytes + 3 * i)} << 8 | uint32_t{bytes[3 * i + 2]} << 24;
  });
}

// G.711 codes are a sign, a segment of three bits and a step of four. A-law inverts every other bit, mu-law all.
int16_t expandALaw(uint8_t code) {
  code ^= 0x55;
  const int segment = code >> 4 & 7;
  const int middle_of_step = (code & 0x0F) << 4 | 8;
  const int magnitude = segment == 0 ? middle_of_step : (0x100 | middle_of_step) << (segment - 1);
  return static_cast<int16_t>(code & 0x80 ? magnitude : -magnitude);
}

int16_t expandMuLaw(uint8_t code) {
  constexpr int kBias = 0x84;
  code ^= 0xFF;
  const int segment = code >> 4 & 7;
  const int magnitude = ((((code & 0x0F) << 3) + kBias) << segment) - kBias;
  return static_cast<int16_t>(code & 0x80 ? -magnitude : magnitude);
}

int decodeCompanded(const KIV_WaveFile& file, size_t frames, Samples& samples) {
  const auto expand = file.format.encoding == kALaw ? expandALaw : expandMuLaw;
  return widen(samples, frames * file.format.channels,
               [expand](const uint8_t* bytes, size_t i) { return expand(bytes[i]); });
}

KIV_AudioFormat linearFormat(const KIV_WaveFormat& format) {
  if (format.encoding == kFloat) return KIV_AUDIO_F32LSB;
  if (format.bits_per_sample == 8) return KIV_AUDIO_U8;
  return format.bits_per_sample == 16 ? KIV_AUDIO_S16LSB : KIV_AUDIO_S32LSB;
}

}  // namespace

constexpr Codec kLinearCodec = {checkLinear, countFrames, decodeLinear, linearFormat};
constexpr Codec kCompandedCodec = {checkCompanded, countFrames, decodeCompanded, alwaysS16};

}  // namespace kiv::audio::wave
