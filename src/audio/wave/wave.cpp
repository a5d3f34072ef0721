/*
 * Loads a WAVE file from a stream into a newly allocated sample buffer and describes it in an
 * audio spec. The public function guards the stream and the output parameters, load applies the
 * policy and positions the stream, and decodeFile runs the stages: find the chunks, check the
 * format, load the data, decode it in place. Each stage relies on the success of the one before,
 * and the first failure ends the sequence.
 */
#include "audio/wave/wave.h"

#include <array>

#include "audio/format.h"
#include "audio/wave/riff.h"
#include "base/support/out_parameter.h"
#include "base/support/scope.h"

namespace kiv::audio::wave {
namespace {

constexpr uint16_t kSuggestedBufferFrames = 4096;

int decodeFile(RiffReader& riff, const Policy& policy, KIV_AudioSpec& spec, Samples& samples) {
  if (riff.findChunks() < 0) return failed();
  std::array<uint8_t, kMaxFormatBytes> format_chunk;
  const int format_length = riff.loadFormat(format_chunk);
  if (format_length < 0) return failed();

  KIV_WaveFile file{.policy = policy, .fact = riff.fact()};
  if (readFormat(file, {format_chunk.data(), static_cast<size_t>(format_length)}) < 0) return failed();
  // What the headers alone show to be wrong is refused before any data is loaded.
  if (framesToDecode(file, riff.declaredDataLength()) < 0 || riff.loadData(samples) < 0) return failed();

  // Counted again because a tolerant policy accepts less data than declared: if 600 of 1000 bytes
  // were loaded, 600 decide.
  const int64_t frames = framesToDecode(file, samples.length);
  if (frames < 0) return failed();
  if (frames > 0 && file.codec->decode(file, static_cast<size_t>(frames), samples) < 0) return failed();
  // No frames is a success with empty samples, and the codecs are spared a decode call without
  // work.
  if (frames == 0 || samples.length == 0) samples = {};

  const KIV_AudioFormat format = file.codec->outputFormat(file.format);
  // Written after the last step that can fail, so a failed load leaves the caller's spec
  // untouched.
  spec = {.frequency = static_cast<int32_t>(file.format.sample_rate),
          .format = format,
          .channels = static_cast<uint8_t>(file.format.channels),
          .silence = KIV_AudioSilenceValue(format),
          .samples = kSuggestedBufferFrames};
  return 0;
}

// Leaves the stream at a defined position, unless it is about to be closed.
int load(KIV_RWops* stream, bool will_close, KIV_AudioSpec& spec, Samples& samples) {
  const Policy policy = Policy::fromHints();
  RiffReader riff(stream, policy);
  const int result = decodeFile(riff, policy, spec, samples);
  // Seeking would be wasted on a stream that the caller closes next.
  if (will_close) return result;
  const KeepError reason;
  if (result < 0) {
    riff.seekToCurrentChunk();
  } else {
    riff.seekPastFile();
  }
  return result;
}

}  // namespace

int resize(Samples& samples, size_t length) {
  // The length is handed out as a 32-bit value, so a larger buffer could not be described.
  // Widening in the codecs passes through here as well.
  if (length > UINT32_MAX) return fail("WAVE file too big");
  if (!reallocate(samples.bytes, length)) return outOfMemory();
  samples.length = length;
  return 0;
}

}  // namespace kiv::audio::wave

KIV_AudioSpec* KIV_LoadWAV_RW(KIV_RWops* src, int freesrc, KIV_AudioSpec* spec, uint8_t** audio_buf,
                              uint32_t* audio_len) {
  if (!src) return nullptr;
  // Set up before the parameter checks, so the stream is also closed when one of them fails,
  // provided `freesrc` is set.
  const kiv::ScopeExit close([&] {
    if (!freesrc) return;
    const kiv::KeepError reason;
    KIV_RWclose(src);
  });
  // Cleared first, so every failure after this leaves a null buffer and a zero length. Either
  // pointer may still be null at this point.
  kiv::storeIfWanted(audio_buf, nullptr);
  kiv::storeIfWanted(audio_len, 0);
  if (!spec) return kiv::invalidParameter("spec");
  if (!audio_buf) return kiv::invalidParameter("audio_buf");
  if (!audio_len) return kiv::invalidParameter("audio_len");

  // Owns the buffer until the release below; on a failed load it is freed with this variable.
  kiv::audio::wave::Samples samples;
  if (kiv::audio::wave::load(src, freesrc, *spec, samples) < 0) return nullptr;
  *audio_buf = samples.bytes.release();
  *audio_len = static_cast<uint32_t>(samples.length);
  return spec;
}

// Releases the buffer whose ownership KIV_LoadWAV_RW gave to the caller.
void KIV_FreeWAV(uint8_t* audio_buf) { KIV_free(audio_buf); }
