// What a device is opened with where the application does not say.
#include <algorithm>
#include <string_view>

#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "audio/core.h"
#include "base/power_of_two.h"
#include "base/support/text.h"

namespace kiv::audio {
namespace {

constexpr int kDefaultFrequency = 22050;
constexpr uint8_t kDefaultChannels = 2;
constexpr int kDefaultBufferMilliseconds = 46;
constexpr int kLargestPowerOfTwo = 32768;  // That fits the 16 bits of a spec's samples.

struct NamedFormat {
  std::string_view name;
  KIV_AudioFormat format;
};

constexpr NamedFormat kNamedFormats[] = {
    {"U8", KIV_AUDIO_U8},         {"S8", KIV_AUDIO_S8},         {"U16", KIV_AUDIO_U16LSB}, {"U16SYS", KIV_AUDIO_U16LSB},
    {"U16LSB", KIV_AUDIO_U16LSB}, {"U16MSB", KIV_AUDIO_U16MSB}, {"S16", KIV_AUDIO_S16LSB}, {"S16SYS", KIV_AUDIO_S16LSB},
    {"S16LSB", KIV_AUDIO_S16LSB}, {"S16MSB", KIV_AUDIO_S16MSB}, {"S32", KIV_AUDIO_S32LSB}, {"S32SYS", KIV_AUDIO_S32LSB},
    {"S32LSB", KIV_AUDIO_S32LSB}, {"S32MSB", KIV_AUDIO_S32MSB}, {"F32", KIV_AUDIO_F32LSB}, {"F32SYS", KIV_AUDIO_F32LSB},
    {"F32LSB", KIV_AUDIO_F32LSB}, {"F32MSB", KIV_AUDIO_F32MSB},
};

KIV_AudioFormat defaultFormat() {
  const std::string_view name = viewOf(KIV_getenv("KIV_AUDIO_FORMAT"));
  for (const NamedFormat& known : kNamedFormats) {
    if (known.name == name) return known.format;
  }
  return KIV_AUDIO_S16LSB;
}

// A field of 0 takes the variable's number, cut to the field's width, and if that is 0 too, the fallback.
template <class Field>
void fillField(Field& field, const char* variable, Field fallback) {
  if (field != 0) return;
  if (const char* text = KIV_getenv(variable)) field = static_cast<Field>(KIV_atoi(text));
  if (field == 0) field = fallback;
}

}  // namespace

uint16_t roundedToPowerOfTwo(uint16_t samples) {
  return static_cast<uint16_t>(std::min(KIV_NextPowerOfTwo(samples), kLargestPowerOfTwo));
}

int completeSpec(KIV_AudioSpec& spec) {
  fillField(spec.frequency, "KIV_AUDIO_FREQUENCY", kDefaultFrequency);
  if (spec.frequency < 0) return invalidParameter("desired");
  if (spec.format == 0) spec.format = defaultFormat();
  if (spec.channels > kMaxChannels) return fail("Unsupported number of audio channels.");
  fillField(spec.channels, "KIV_AUDIO_CHANNELS", kDefaultChannels);
  // Beyond the largest buffer, the largest will do.
  const int frames = std::min(spec.frequency / 1000 * kDefaultBufferMilliseconds, kLargestPowerOfTwo);
  fillField(spec.samples, "KIV_AUDIO_SAMPLES", roundedToPowerOfTwo(static_cast<uint16_t>(frames)));
  KIV_AudioSpecCompute(&spec);
  return 0;
}

}  // namespace kiv::audio
