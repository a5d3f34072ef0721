// The walk over blocks that both ADPCM encodings share. Each describes its blocks in a class with:
//   kName                                      for error texts
//   kHeaderBytes                               per channel
//   framesIn(format, bytes)                    the frames that a block of this many bytes can hold
//   decodeBlock(format, block, frames, output) 0, or -1 with the error text set
#pragma once

#include <algorithm>
#include <utility>

#include "audio/wave/wave.h"

namespace kiv::audio::wave {

constexpr int16_t clampToSample(int64_t value) {
  return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

template <class Blocks>
int64_t countAdpcmFrames(const KIV_WaveFile& file, size_t length) {
  const KIV_WaveFormat& format = file.format;
  const size_t rest = length % format.block_align;
  if (file.policy.refusesTruncation() && (length < Blocks::kHeaderBytes * format.channels || rest != 0)) {
    fail("Truncated %s block", Blocks::kName);
    return -1;
  }
  size_t frames = length / format.block_align * format.samples_per_block;
  if (file.policy.truncation == Truncation::DropFrame) {
    frames += std::min(format.samples_per_block, Blocks::framesIn(format, rest));
  }
  return static_cast<int64_t>(frames);
}

template <class Blocks>
int decodeAdpcm(const KIV_WaveFile& file, size_t frames, Samples& samples) {
  const KIV_WaveFormat& format = file.format;
  const size_t frame_bytes = format.channels * sizeof(int16_t);
  Samples output;
  if (resize(output, frames * frame_bytes) < 0) return failed();

  ByteReader blocks(samples.view());
  size_t done = 0;
  while (done < frames) {
    const ByteView block = blocks.take(format.block_align);
    const size_t wanted = std::min(frames - done, format.samples_per_block);
    const size_t count = std::min(wanted, Blocks::framesIn(format, block.size()));
    if (count < wanted && file.policy.refusesTruncation()) return fail("Truncated data chunk");
    if (count < wanted && file.policy.truncation != Truncation::DropFrame) break;
    if (Blocks::decodeBlock(format, block, count, output.bytes.get() + done * frame_bytes) < 0) return failed();
    done += count;
    if (count < wanted) break;
  }
  output.length = done * frame_bytes;
  samples = std::move(output);
  return 0;
}

}  // namespace kiv::audio::wave
