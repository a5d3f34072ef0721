// The RIFF container of a WAVE file: finds the chunks that matter and loads them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "KIV_rwops.h"
#include "audio/wave/wave.h"

namespace kiv::audio::wave {

struct KIV_WaveChunk {
  uint32_t code = 0;
  uint32_t length = 0;   // As declared, which may be more than the file has.
  int64_t position = 0;  // Of its data in the stream.

  int64_t end() const { return position + length; }
};

// Functions that return an int give 0, or -1 with the error text set.
class RiffReader {
 public:
  RiffReader(KIV_RWops* stream, const Policy& policy) : stream_(stream), policy_(policy) {}

  // Reads the file that starts at the stream's position up to its fmt and data chunks. The other calls need this.
  int findChunks();
  const Fact& fact() const { return fact_; }
  uint32_t declaredDataLength() const { return data_->length; }

  // Returns the number of bytes loaded, or -1.
  int loadFormat(std::span<uint8_t, kMaxFormatBytes> buffer);
  int loadData(Samples& samples);

  // Where to leave the stream: behind the file, or after a failure at the chunk that caused it.
  void seekPastFile();
  void seekToCurrentChunk();

 private:
  bool seek(int64_t position) { return KIV_RWseek(stream_, position, KIV_RW_SEEK_SET) == position; }
  size_t read(std::span<uint8_t> buffer);
  bool readHeader(int64_t position);

  int readFileHeader();
  void setRiffEnd(const KIV_WaveChunk& riff);
  int walk(int64_t position);
  int noteChunk();
  bool hasAllThatMatters() const;
  int checkLastChunkIsWhole();

  KIV_RWops* stream_;
  const Policy& policy_;
  int64_t riff_end_ = 0;
  bool riff_end_is_declared_ = false;
  int64_t last_chunk_end_ = 0;
  KIV_WaveChunk current_;
  std::optional<KIV_WaveChunk> format_;
  std::optional<KIV_WaveChunk> data_;
  Fact fact_;
};

}  // namespace kiv::audio::wave
