// libsamplerate, which replaces the built-in resampler when the application asks for it and ships it.
#pragma once

#include <cstdint>
#include <span>

namespace kiv::audio {

// The library's SRC_DATA, declared here so that building does not need its header.
struct RateLibraryData {
  const float* data_in;
  float* data_out;
  long input_frames;
  long output_frames;
  long input_frames_used;
  long output_frames_gen;
  int end_of_input;
  double src_ratio;

  static RateLibraryData between(std::span<const uint8_t> input, std::span<uint8_t> output, int channels, double ratio);
};

// One reference to the loaded library. Each stream takes its own, since it may outlive the audio subsystem.
struct RateLibrary {
  struct Converter;

  void* object = nullptr;
  int converter_type = 0;

  Converter* (*src_new)(int converter_type, int channels, int* error) = nullptr;
  int (*src_process)(Converter* converter, RateLibraryData* data) = nullptr;
  int (*src_reset)(Converter* converter) = nullptr;
  Converter* (*src_delete)(Converter* converter) = nullptr;
  const char* (*src_strerror)(int error) = nullptr;
  int (*src_simple)(RateLibraryData* data, int converter_type, int channels) = nullptr;

  bool isLoaded() const { return object != nullptr; }
  void load(int type);  // Failure is silent.
  void unload();
};

// The library as the resampling mode chose it when audio started.
const RateLibrary& chosenRateLibrary();
void chooseRateLibrary();
void releaseRateLibrary();

}  // namespace kiv::audio
