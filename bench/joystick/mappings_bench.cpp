// A community mapping file has thousands of lines, so the time to add them must grow in step with their number.
#include <cstdio>
#include <string>

#include "KIV.h"
#include "joystick/controller/layouts.h"
#include "support/row.h"

namespace {

// As in real files, GUIDs differ in a few bytes only: a handful of vendors, with some products in several versions.
std::string mappingFile(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    char start[64];
    std::snprintf(start, sizeof start, "03000000%04x0000%04x0000%04x0000,Pad %d,", 1 + i % 16, i / 64, i / 16 % 4, i);
    text.append(start).append(kiv::controller::kStandardLayout).append("platform:Android,\n");
  }
  return text;
}

template <int kLines>
void addMappings(benchmark::State& state) {
  const std::string text = mappingFile(kLines);
  for (auto _ : state) {
    state.PauseTiming();
    KIV_Init(KIV_INIT_GAMECONTROLLER);
    state.ResumeTiming();
    KIV_RWops* stream = KIV_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    const int added = KIV_GameControllerAddMappingsFromRW(stream, KIV_TRUE);
    state.PauseTiming();
    KIV_Quit();
    state.ResumeTiming();
    if (added != kLines) state.SkipWithError("lines were lost");
  }
}

const bool kAdded = kiv::bench::add({.name = "add 5,000 controller mappings",
                                     .limit = 15,
                                     .kiv = addMappings<5000>,
                                     .yardsticks = {{"500 of them", addMappings<500>}}});

}  // namespace
