// The fmt chunk, as far as all encodings share it.
#include <algorithm>
#include <climits>

#include "audio/wave/wave.h"

namespace kiv::audio::wave {
namespace {

constexpr size_t kBytesWithSampleSize = 16;
constexpr size_t kExtensibleBytes = 40;
constexpr size_t kExtensibleExtensionBytes = 22;
constexpr size_t kGuidOffset = 24;

// The standard sub-format GUIDs are a format tag followed by these bytes.
constexpr uint8_t kGuidTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Serves two callers: parse uses a null result to reject what a GUID names, and readFormat uses it
// to refuse the file.
const Codec* codecFor(uint16_t encoding) {
  switch (encoding) {
    case kPcm:
    case kFloat: return &kLinearCodec;
    case kALaw:
    case kMuLaw: return &kCompandedCodec;
    case kMsAdpcm: return &kMsAdpcmCodec;
    case kImaAdpcm: return &kImaAdpcmCodec;
    default: return nullptr;
  }
}

Failure missingSampleSize() { return fail("Missing wBitsPerSample field in WAVE fmt chunk"); }

int parse(KIV_WaveFormat& format, ByteView bytes) {
  format = {.bytes = bytes,
            .tag = bytes.le<uint16_t>(0),
            .encoding = bytes.le<uint16_t>(0),
            .channels = bytes.le<uint16_t>(2),
            .sample_rate = bytes.le<uint32_t>(4),
            .block_align = bytes.le<uint16_t>(12),
            .bits_per_sample = bytes.le<uint16_t>(14),
            .extension_size = bytes.le<uint16_t>(16)};
  // loadFormat accepts chunks from 14 bytes on, so the sample size at byte 14 can be absent. Tags
  // other than PCM are tested for it in readFormat, after the codec lookup, so an unknown tag is
  // reported as unknown and not as a missing field.
  if (format.tag == kPcm && !bytes.has(kBytesWithSampleSize)) return missingSampleSize();
  if (format.tag != kExtensible) return 0;

  if (!bytes.has(kExtensibleBytes) || format.extension_size < kExtensibleExtensionBytes) {
    return fail("Extensible WAVE header too small");
  }
  const auto named = bytes.le<uint16_t>(kGuidOffset);
  // The tag takes bytes 24 and 25 and the tail the 14 bytes from 26 to 39, which is why 40 bytes
  // were required above.
  const bool is_standard = std::ranges::equal(bytes.sub(kGuidOffset + sizeof(named), sizeof(kGuidTail)), kGuidTail);
  // A GUID that names MPEG, or the extensible tag itself, has no codec and becomes kUnknown here.
  // The MPEG message is thus left to plain tags, and such a GUID is printed in full.
  format.encoding = is_standard && codecFor(named) ? named : uint16_t{kUnknown};
  return 0;
}

Failure unknownEncoding(const KIV_WaveFormat& format) {
  if (format.encoding == kMpeg || format.encoding == kMpegLayer3) return fail("MPEG formats not supported");
  if (format.tag != kExtensible) return fail("Unknown WAVE format tag: 0x%04x", format.tag);
  const ByteView guid = format.bytes.sub(kGuidOffset);
  return fail("Unknown WAVE format GUID: %08x-%04x-%04x-%02x%02x%02x%02x%02x%02x%02x%02x", guid.le<uint32_t>(0),
              guid.le<uint16_t>(4), guid.le<uint16_t>(6), guid[8], guid[9], guid[10], guid[11], guid[12], guid[13],
              guid[14], guid[15]);
}

// Under Truncate and Strict a count of zero does apply and leaves no frames; IgnoreZero takes the
// same zero as no count at all.
bool factApplies(const KIV_WaveFile& file) {
  if (file.fact.status != Fact::Status::Read || file.policy.fact == FactUse::Ignore) return false;
  return file.policy.fact != FactUse::IgnoreZero || file.fact.frames != 0;
}

}  // namespace

int readFormat(KIV_WaveFile& file, ByteView bytes) {
  KIV_WaveFormat& format = file.format;
  if (parse(format, bytes) < 0) return failed();
  if (format.channels == 0) return fail("Invalid number of channels");
  // This limit and the one on the sample rate let decodeFile narrow both values to the fields of
  // the audio spec without loss.
  if (format.channels > UINT8_MAX) return fail("Number of channels exceeds limit of 255");
  if (format.sample_rate == 0) return fail("Invalid sample rate");
  if (format.sample_rate > INT_MAX) return fail("Sample rate exceeds limit of %d", INT_MAX);

  const bool needs_fact = file.policy.fact == FactUse::Strict;
  if (needs_fact && file.fact.status == Fact::Status::Unreadable) return fail("Invalid fact chunk in WAVE file");
  file.codec = codecFor(format.encoding);
  if (!file.codec) return unknownEncoding(format);
  // PCM may lack a fact chunk even under Strict, but an unreadable one has already been refused
  // for every encoding.
  if (needs_fact && file.fact.status == Fact::Status::Missing && format.encoding != kPcm) {
    return fail("Missing fact chunk in WAVE file");
  }

  if (!bytes.has(kBytesWithSampleSize)) return missingSampleSize();
  if (format.bits_per_sample == 0) return fail("Invalid bits per sample");
  // The linear codec takes a remainder by this value, so it must not be zero. Both ADPCM checks
  // refuse 1 because it is shorter than their block headers.
  if (format.block_align == 0) format.block_align = 1;
  return file.codec->check(format);
}

// Needs the codec that readFormat chose. It runs on the declared length and again on the loaded
// one, so a Strict mismatch can surface at either call.
int64_t framesToDecode(const KIV_WaveFile& file, size_t length) {
  const int64_t frames = file.codec->countFrames(file, length);
  if (frames < 0 || !factApplies(file)) return frames;
  // With 100 frames in the data, a fact count of 120 fails under Strict, while 80 passes and cuts
  // the result to 80. Under Truncate, 120 simply yields 100.
  if (file.policy.fact == FactUse::Strict && frames < file.fact.frames) {
    fail("Invalid number of sample frames in WAVE fact chunk (too many)");
    return -1;
  }
  return std::min<int64_t>(frames, file.fact.frames);
}

}  // namespace kiv::audio::wave
