/*
 * Writes the header twice: at first with a data size of zero, to hold its place, and again on
 * destruction, when append has counted the bytes. Until then the two size fields are not valid.
 */
#include "wave_file.h"

namespace kiv::host {

WaveFile::WaveFile(const char* path, const StreamFormat& format) : file_(path, std::ios::binary), format_(format) {
  writeHeader();
}

WaveFile::~WaveFile() {
  file_.seekp(0);
  writeHeader();
}

void WaveFile::append(std::span<const uint8_t> samples) {
  file_.write(reinterpret_cast<const char*>(samples.data()), std::ssize(samples));
  data_bytes_ += samples.size();
}

void WaveFile::writeHeader() {
  constexpr uint32_t kFormatBytes = 16, kBytesBeforeData = 36, kIntegerTag = 1, kFloatTag = 3;
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file_.put(static_cast<char>(value >> 8 * i));
  };
  file_ << "RIFF";
  // This size leaves out its own eight bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's head make 36.
  put(kBytesBeforeData + data_bytes_, 4);
  file_ << "WAVEfmt ";
  put(kFormatBytes, 4);
  put(format_.is_float ? kFloatTag : kIntegerTag, 2);
  put(format_.channels, 2);
  put(format_.rate, 4);
  put(format_.rate * format_.frameBytes(), 4);
  put(format_.frameBytes(), 2);
  put(format_.sample_bytes * 8, 2);
  file_ << "data";
  put(data_bytes_, 4);
}

}  // namespace kiv::host
