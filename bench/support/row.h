// A row of the benchmark: one job, timed in KIV and in its yardsticks, with the ratio that KIV must not exceed.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "support/allocator.h"

namespace kiv::bench {

struct Contender {
  std::string name;
  std::function<void(benchmark::State&)> run;
};

struct Row {
  std::string name;
  double limit = 0;            // For KIV's time over the fastest yardstick's. With no yardstick the time is printed.
  bool in_pixel_mean = false;  // Counts toward the geometric mean of the pixel rows, whose limit is 1.
  bool wall_clock = false;     // For work that other threads share; otherwise the calling thread's time counts.
  std::function<void(benchmark::State&)> kiv;
  std::vector<Contender> yardsticks = {};
};

// For use at namespace scope: `const bool kAdded = kiv::bench::add({.name = "fill", .limit = 1.5, ...});`.
// A contender that breaks a promise other than its speed calls state.SkipWithError, which fails the run.
bool add(Row row);

}  // namespace kiv::bench
