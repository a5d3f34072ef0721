// Runs the contenders of all rows in short, interleaved repetitions and compares the best time of each: on a busy
// machine the minimum is the steadiest estimate.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "KIV_main.h"
#include "support/row.h"

namespace kiv::bench {
namespace {

// The pixel rows together must take at most nine tenths of the time of their fastest yardsticks,
// even if each row meets its own limit.
constexpr double kPixelMeanLimit = 0.9;

// The vector is made on first use. Rows are added while globals of other source files are
// initialised, in an order that C++ leaves open, so a plain global might not exist yet.
std::vector<Row>& rows() {
  static std::vector<Row> all;
  return all;
}

class RatioReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    PrintBasicContext(&GetErrorStream(), context);
    return true;
  }

  // Keeps the lowest time per contender over its repetitions. Aggregates such as mean and median
  // arrive here too and are passed over; an error fails the whole run.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.error_occurred) {
        std::printf("%s FAILED: %s\n", name.c_str(), run.error_message.c_str());
        met_ = false;
      } else if (run.run_type == Run::RT_Iteration) {
        // The time type is empty unless the row asked for wall-clock time. Both totals are in
        // seconds over all iterations: 0.05 s over 1000 iterations is 50 us.
        const double total = run.run_name.time_type.empty() ? run.cpu_accumulated_time : run.real_accumulated_time;
        const double microseconds = 1e6 * total / static_cast<double>(run.iterations);
        // try_emplace leaves an existing entry alone and returns it, so the first repetition is
        // compared with itself.
        double& best = best_.try_emplace(name, microseconds).first->second;
        best = std::min(best, microseconds);
      }
    }
  }

  void Finalize() override {
    std::printf("\n| row | KIV | yardstick | ratio | limit |\n|---|---:|---:|---:|---|\n");
    double log_sum = 0;
    int pixel_rows = 0;
    for (const Row& row : rows()) {
      const double ratio = print(row);
      // A row without a ratio must stay out, as log(0) is minus infinity and would swallow the
      // sum.
      if (ratio == 0 || !row.in_pixel_mean) continue;
      log_sum += std::log(ratio);
      ++pixel_rows;
    }
    if (pixel_rows == 0) return;
    std::printf("| geometric mean of %d pixel rows | | ", pixel_rows);
    // Averaging logarithms weighs gains and losses alike: ratios of 0.5 and 2 give 1, not 1.25.
    printVerdict(std::exp(log_sum / pixel_rows), kPixelMeanLimit);
  }

  bool met() const { return met_; }

 private:
  // Returns the row's ratio, or 0 when it has none.
  double print(const Row& row) {
    // A row whose KIV side has no time, for instance because a filter left it out, prints nothing
    // and fails nothing.
    const auto ours = best_.find(row.name + "/kiv");
    if (ours == best_.end()) return 0;
    const Contender* fastest = nullptr;
    double theirs = INFINITY;
    for (const Contender& yardstick : row.yardsticks) {
      const auto time = best_.find(row.name + "/" + yardstick.name);
      if (time == best_.end() || time->second >= theirs) continue;
      fastest = &yardstick;
      theirs = time->second;
    }
    std::printf("| %s | %.*f us | ", row.name.c_str(), ours->second < 10 ? 3 : 0, ours->second);
    if (!fastest) {
      std::printf("| | |\n");
      return 0;
    }
    std::printf("%s %.0f us ", fastest->name.c_str(), theirs);
    printVerdict(ours->second / theirs, row.limit);
    return ours->second / theirs;
  }

  void printVerdict(double ratio, double limit) {
    // The verdict uses the unrounded ratio, so 1.004 against a limit of 1 shows as 1.00 and still
    // counts as missed.
    std::printf("| %.2f | %.2f%s |\n", ratio, limit, ratio <= limit ? "" : " MISSED");
    met_ &= ratio <= limit;
  }

  std::map<std::string, double> best_;
  bool met_ = true;
};

}  // namespace

bool add(Row row) {
  const auto enter = [&](const Contender& contender) {
    auto* entry = benchmark::RegisterBenchmark((row.name + "/" + contender.name).c_str(), contender.run);
    if (row.wall_clock) entry->UseRealTime();
  };
  enter({"kiv", row.kiv});
  std::ranges::for_each(row.yardsticks, enter);
  // Moves the row away, so it must follow the registrations, which still read its name and its
  // contenders.
  rows().push_back(std::move(row));
  return true;
}

}  // namespace kiv::bench

int main(int argc, char** argv) {
  kiv::test::installAllocator();
  KIV_SetMainReady();

  std::string defaults[] = {"--benchmark_repetitions=9", "--benchmark_min_time=0.05",
                            "--benchmark_enable_random_interleaving=true"};
  // The defaults come before the user's own options, so that an option given on the command line
  // is parsed later and wins.
  std::vector<char*> arguments{argv[0]};
  for (std::string& option : defaults) arguments.push_back(option.data());
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());

  kiv::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.met() ? 0 : 1;
}
