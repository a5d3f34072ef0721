/*
 * Loads libsamplerate at run time and keeps its entry points. chooseRateLibrary() turns a hint
 * into a converter type and fills the one shared reference, which stays unloaded when the hint
 * matches no mode or loading fails; the rate filters then use the built-in resampler.
 */
#include "audio/rate_library.h"

#include <string_view>

#include "KIV_error.h"
#include "KIV_loader.h"
#include "base/hints.h"
#include "base/support/text.h"

namespace kiv::audio {
namespace {

constexpr char kLibraryFile[] = "libsamplerate_arm64-v8a.so";

struct ResamplingMode {
  char digit;
  std::string_view word;
  int converter_type;
};

// The converter types are the library's own numbers, so they do not follow the digits: '3' asks
// for the best, which is type 0.
constexpr ResamplingMode kModes[] = {{'1', "fast", 2}, {'2', "medium", 1}, {'3', "best", 0}, {'4', "linear", 4}};

constinit RateLibrary chosen;

template <class Function>
bool lookUp(void* object, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(KIV_LoadFunction(object, name));
  return function != nullptr;
}

}  // namespace

RateLibraryData RateLibraryData::between(std::span<const uint8_t> input, std::span<uint8_t> output, int channels,
                                         double ratio) {
  // A stereo frame takes 8 bytes, so 4096 bytes count as 512 frames. An incomplete frame at the
  // end is left out.
  const long frame_bytes = channels * long{sizeof(float)};
  RateLibraryData data{};
  data.data_in = reinterpret_cast<const float*>(input.data());
  data.data_out = reinterpret_cast<float*>(output.data());
  data.input_frames = std::ssize(input) / frame_bytes;
  data.output_frames = std::ssize(output) / frame_bytes;
  data.src_ratio = ratio;
  return data;
}

void RateLibrary::load(int type) {
  converter_type = type;
  object = KIV_LoadObject(kLibraryFile);
  // All six functions or none: isLoaded() looks only at `object`, so a partial set must not
  // survive.
  if (object && lookUp(object, "src_new", src_new) && lookUp(object, "src_process", src_process) &&
      lookUp(object, "src_reset", src_reset) && lookUp(object, "src_delete", src_delete) &&
      lookUp(object, "src_strerror", src_strerror) && lookUp(object, "src_simple", src_simple)) {
    return;
  }
  unload();
  // The built-in resampler takes over, so a failed load is no error to the application.
  KIV_ClearError();
}

void RateLibrary::unload() {
  // Must come before the reset, which forgets the handle.
  KIV_UnloadObject(object);
  *this = {};
}

const RateLibrary& chosenRateLibrary() { return chosen; }

void chooseRateLibrary() {
  const HintValue hint("KIV_AUDIO_RESAMPLING_MODE");
  const std::string_view text = viewOf(hint.get());
  for (const ResamplingMode& mode : kModes) {
    // A digit needs to match only the start of the text, a word the whole of it.
    if (text.starts_with(mode.digit) || equalsIgnoringCase(text, mode.word)) return chosen.load(mode.converter_type);
  }
}

void releaseRateLibrary() { chosen.unload(); }

}  // namespace kiv::audio
