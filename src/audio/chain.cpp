/*
 * Builds a conversion between two sample layouts as a list of filters in a KIV_AudioCVT, then runs
 * that list in place over one buffer. Integer samples pass through little-endian float in the
 * middle, where channels and rate are changed, unless only the byte order differs.
 * KIV_BuildAudioCVT must come first, since it clears the record, picks the filters and works out
 * how far the data can grow. KIV_ConvertAudio then calls just the first filter, and each filter
 * calls its successor through runNextFilter, with the current byte count kept in
 * `converted_length`.
 */
#include "audio/chain.h"

#include <climits>

#include "audio/sample.h"
#include "base/support/failure.h"

// From offset 44 to 124 there are 80 bytes, ten slots with 8-byte pointers: six filters and the
// null that ends them still leave the last two free for the rates.
static_assert(sizeof(KIV_AudioCVT) == 128);
static_assert(offsetof(KIV_AudioCVT, buffer) == 16 && offsetof(KIV_AudioCVT, filters) == 44 &&
              offsetof(KIV_AudioCVT, filter_index) == 124);

namespace kiv::audio {
namespace {

constexpr int kRateLimit = (1 << 22) - 1;
constexpr int kAbandoned = -1;  // As the converted length.

// `length` is in bytes; an incomplete sample at the end is left as it is.
template <class Unit>
void swapUnits(uint8_t* buffer, size_t length) {
  for (size_t i = 0; i < length / sizeof(Unit); ++i) storeSample(buffer, i, byteSwap(loadSample<Unit>(buffer, i)));
}

// Passes on the format with its byte-order bit flipped, so that the next filter is told what the
// buffer now holds.
void KIV_AudioConvertByteswap(KIV_AudioCVT* cvt, KIV_AudioFormat format) {
  const auto swap = sampleBytes(format) == 2 ? swapUnits<uint16_t> : swapUnits<uint32_t>;
  swap(cvt->buffer, bytesInChain(cvt));
  runNextFilter(cvt, bytesInChain(cvt), format ^ KIV_AUDIO_MASK_BIG_ENDIAN);
}

// The longest chain has six filters, so there is always room.
void KIV_AudioCVTAddFilter(KIV_AudioCVT* cvt, KIV_AudioFilter filter) { cvt->filters[cvt->filter_index++] = filter; }

// 4 for 8-bit samples, 2 for 16-bit and 1 for 32-bit.
int growthToFloat(KIV_AudioFormat format) { return static_cast<int>(sizeof(float)) / sampleBytes(format); }

// The swap has to come first, because the converters read little-endian samples. Float input needs
// nothing more and does not grow.
void KIV_AudioCVTAddToFloat(KIV_AudioCVT* cvt, KIV_AudioFormat format) {
  if (isBigEndian(format)) KIV_AudioCVTAddFilter(cvt, KIV_AudioConvertByteswap);
  if (isFloat(format)) return;
  KIV_AudioCVTAddFilter(cvt, KIV_ChooseSampleConverters(format).to_float);
  cvt->length_multiplier *= growthToFloat(format);
  cvt->length_ratio *= growthToFloat(format);
}

void addChannelChange(KIV_AudioCVT* cvt, int from, int to) {
  if (from == to) return;
  KIV_AudioCVTAddFilter(cvt, channelConverter(from, to));
  // Rounded up, as a buffer that is too small would be overrun: 2 to 3 channels at a multiplier of
  // 1 gives (3 + 1) / 2 = 2. Fewer channels leave it alone, since the wider input must still fit.
  if (from < to) cvt->length_multiplier = (to * cvt->length_multiplier + from - 1) / from;
  cvt->length_ratio = cvt->length_ratio * to / from;
}

// Runs after the channel change, so `channels` is the destination's count.
int KIV_AudioCVTAddResampling(KIV_AudioCVT* cvt, int channels, int source_rate, int destination_rate) {
  if (source_rate == destination_rate) return 0;
  const KIV_AudioFilter filter = rateFilter(channels);
  if (!filter) return fail("No conversion available for these rates");
  KIV_AudioCVTAddFilter(cvt, filter);
  storeRates(cvt, source_rate, destination_rate);

  cvt->length_multiplier *= 2;  // The output is written behind the input.
  if (source_rate < destination_rate) {
    // Also rounded up: 44100 to 48000 Hz gives 92099 / 44100 = 2, so the multiplier grows fourfold
    // in all, while the ratio grows by about 1.09.
    cvt->length_multiplier *= (destination_rate + source_rate - 1) / source_rate;
    cvt->length_ratio *= cvt->rate_ratio;
  } else {
    cvt->length_ratio /= static_cast<double>(source_rate) / destination_rate;
  }
  return 0;
}

// Shrinks only the ratio: the multiplier describes the largest size on the way, which the float
// stage has already needed.
void KIV_AudioCVTAddFromFloat(KIV_AudioCVT* cvt, KIV_AudioFormat format) {
  if (!isFloat(format)) {
    KIV_AudioCVTAddFilter(cvt, KIV_ChooseSampleConverters(format).from_float);
    cvt->length_ratio /= growthToFloat(format);
  }
  if (isBigEndian(format)) KIV_AudioCVTAddFilter(cvt, KIV_AudioConvertByteswap);
}

int addFilters(KIV_AudioCVT* cvt, const Layout& source, const Layout& destination) {
  if (source.channels == destination.channels && source.rate == destination.rate) {
    if (source.format == destination.format) return 0;
    // True when the formats differ in that one bit alone, so a single swap does.
    if ((source.format ^ destination.format) == KIV_AUDIO_MASK_BIG_ENDIAN) {
      KIV_AudioCVTAddFilter(cvt, KIV_AudioConvertByteswap);
      return 0;
    }
  }
  KIV_AudioCVTAddToFloat(cvt, source.format);
  addChannelChange(cvt, source.channels, destination.channels);
  if (KIV_AudioCVTAddResampling(cvt, destination.channels, source.rate, destination.rate) < 0) return failed();
  KIV_AudioCVTAddFromFloat(cvt, destination.format);
  return 0;
}

// Returns the first objection, or null. Later steps rely on these checks: the channel counts index
// a table, and the rates are divisors.
const char* objectionTo(const Layout& source, const Layout& destination) {
  if (!KIV_AudioFormatIsValid(source.format)) return "Invalid source format";
  if (!KIV_AudioFormatIsValid(destination.format)) return "Invalid destination format";
  if (source.channels < 1 || source.channels > kMaxChannels) return "Invalid source channels";
  if (destination.channels < 1 || destination.channels > kMaxChannels) return "Invalid destination channels";
  if (source.rate <= 0) return "Source rate is equal to or less than zero";
  if (destination.rate <= 0) return "Destination rate is equal to or less than zero";
  if (source.rate >= kRateLimit) return "Source rate is too high";
  if (destination.rate >= kRateLimit) return "Destination rate is too high";
  return nullptr;
}

}  // namespace

bool validateConversion(const Layout& source, const Layout& destination) {
  const char* objection = objectionTo(source, destination);
  if (objection) fail("%s", objection);
  return !objection;
}

// The length is stored before the call because the next filter reads it from there. The first null
// slot ends the chain, and the nested calls then return.
void runNextFilter(KIV_AudioCVT* cvt, size_t length, KIV_AudioFormat format) {
  cvt->converted_length = static_cast<int>(length);
  if (const KIV_AudioFilter next = cvt->filters[++cvt->filter_index]) next(cvt, format);
}

void abandonChain(KIV_AudioCVT* cvt) { cvt->converted_length = kAbandoned; }

}  // namespace kiv::audio

int KIV_BuildAudioCVT(KIV_AudioCVT* cvt, KIV_AudioFormat src_format, uint8_t src_channels, int src_rate,
                      KIV_AudioFormat dst_format, uint8_t dst_channels, int dst_rate) {
  if (!cvt) return kiv::invalidParameter("cvt");
  *cvt = {};
  const kiv::audio::Layout source{src_format, src_channels, src_rate};
  const kiv::audio::Layout destination{dst_format, dst_channels, dst_rate};
  if (!kiv::audio::validateConversion(source, destination)) return kiv::failed();

  cvt->source_format = src_format;
  cvt->destination_format = dst_format;
  // Set before the filters are added, since the resampling step multiplies by it.
  cvt->rate_ratio = static_cast<double>(dst_rate) / src_rate;
  cvt->length_multiplier = 1;
  cvt->length_ratio = 1.0;
  if (kiv::audio::addFilters(cvt, source, destination) < 0) return kiv::failed();
  cvt->needed = cvt->filter_index > 0;
  // 1 when there is something to convert, 0 when the layouts already match. From 16-bit mono at
  // 22050 Hz to 16-bit stereo at 44100 Hz, the multiplier ends at 16 and the ratio at 4: 100 bytes
  // need room for 1600 and become 400.
  return cvt->needed;
}

int KIV_ConvertAudio(KIV_AudioCVT* cvt) {
  if (!cvt) return kiv::invalidParameter("cvt");
  if (!cvt->buffer) return kiv::fail("No buffer allocated for conversion");
  if (cvt->length < 0) return kiv::invalidParameter("len");
  // Multiplied in 64 bits, so that the product itself cannot overflow before it is compared.
  if (int64_t{cvt->length} * cvt->length_multiplier > INT_MAX) return kiv::outOfMemory();

  cvt->converted_length = cvt->length;
  if (!cvt->filters[0]) return 0;
  // Building left the index at the filter count, and an earlier run left it at the end of the
  // chain.
  cvt->filter_index = 0;
  cvt->filters[0](cvt, cvt->source_format);
  if (cvt->converted_length != kiv::audio::kAbandoned) return 0;
  // The failure mark stays internal: the caller sees a length of 0 and the error that the filter
  // set.
  cvt->converted_length = 0;
  return kiv::failed();
}
