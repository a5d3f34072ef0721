#include "joystick/hidapi/rig/samples.h"

#include <algorithm>
#include <cstdlib>

namespace kiv::test {
namespace {

// The fuzz corpus picks samples by number, so new families go last.
constexpr std::vector<Sample> (*kFamilies[])() = {
    xboxSamples, playStationSamples, switchSamples, wiiSamples, gameCubeSamples, valveSamples, streamingSamples,
};

}  // namespace

const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = [] {
    std::vector<Sample> list;
    for (const auto family : kFamilies) std::ranges::move(family(), std::back_inserter(list));
    return list;
  }();
  return all;
}

const Sample& sample(std::string_view label) {
  const auto found = std::ranges::find(samples(), label, &Sample::label);
  if (found == samples().end()) std::abort();
  return *found;
}

}  // namespace kiv::test
