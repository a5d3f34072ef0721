/*
 * Turns four text settings into the Policy that steers the chunk walk, the handling of cut data
 * and the use of the fact chunk. Three are words looked up in a list, the fourth is a number, and
 * none of them can make loading fail here: unusable text falls back to a default.
 */
#include <initializer_list>
#include <string_view>
#include <utility>

#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "audio/wave/wave.h"
#include "base/hints.h"
#include "base/support/text.h"

namespace kiv::audio::wave {
namespace {

constexpr unsigned kDefaultChunkLimit = 10000;

// Any other text means the enumeration's first value.
template <class Choice>
Choice choose(const char* hint_name, std::initializer_list<std::pair<std::string_view, Choice>> choices) {
  const HintValue hint(hint_name);
  for (const auto& [word, choice] : choices) {
    if (word == viewOf(hint.get())) return choice;
  }
  // The enumerations start at zero, so reordering them in wave.h changes the defaults.
  return Choice{};
}

unsigned chunkLimit() {
  const char* text = KIV_getenv("KIV_WAVE_CHUNK_LIMIT");
  unsigned limit = 0;
  // A zero that parses is kept, and walk then fails at the first chunk.
  return text && KIV_sscanf(text, "%u", &limit) == 1 ? limit : kDefaultChunkLimit;
}

}  // namespace

// The values are positional and must follow the member order of Policy.
Policy Policy::fromHints() {
  return {
      choose<RiffSize>("KIV_WAVE_RIFF_CHUNK_SIZE",
                       {{"force", RiffSize::Force}, {"ignore", RiffSize::Ignore}, {"maximum", RiffSize::Maximum}}),
      choose<Truncation>("KIV_WAVE_TRUNCATION", {{"verystrict", Truncation::VeryStrict},
                                                 {"strict", Truncation::Strict},
                                                 {"dropframe", Truncation::DropFrame}}),
      choose<FactUse>(
          "KIV_WAVE_FACT_CHUNK",
          {{"truncate", FactUse::Truncate}, {"strict", FactUse::Strict}, {"ignorezero", FactUse::IgnoreZero}}),
      chunkLimit(),
  };
}

}  // namespace kiv::audio::wave
