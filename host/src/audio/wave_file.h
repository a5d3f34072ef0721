// A WAVE file that is written as its samples arrive.
#pragma once

#include <kiv_host/audio_control.h>

#include <fstream>

namespace kiv::host {

class WaveFile {
 public:
  WaveFile(const char* path, const StreamFormat& format);
  ~WaveFile();

  void append(std::span<const uint8_t> samples);

 private:
  void writeHeader();

  std::ofstream file_;
  StreamFormat format_;
  uint32_t data_bytes_ = 0;
};

}  // namespace kiv::host
