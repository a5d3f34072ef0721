/*
 * Implements the shared test helpers, several of which change global state when made and put it
 * back when destroyed: the environment, the working directory, the log's output.
 * forEachFailingAllocation joins LeakCheck and FailingAllocation, repeating an attempt with a
 * later allocation refused each time. waitUntil polls for what other threads bring about.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

#include "support/test.h"

namespace kiv::test {
namespace {

std::mutex log_mutex;

int liveAllocations() {
  KIV_TLSCleanup();
  return KIV_GetNumAllocations();
}

void assign(const std::string& name, const char* value) {
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

}  // namespace

LeakCheck::LeakCheck() : baseline_(liveAllocations()) { KIV_ClearError(); }

LeakCheck::~LeakCheck() { EXPECT_EQ(liveAllocations(), baseline_) << "allocations were leaked"; }

int forEachFailingAllocation(const std::function<void(const FailingAllocation&)>& attempt) {
  for (int n = 1;; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    const LeakCheck leaks;
    // Declared after leaks and so destroyed before it: the refusals end first, then the
    // allocations are counted.
    const FailingAllocation failure(n);
    attempt(failure);
    // If the fourth run meets no refusal, three did, hence n - 1. A failed expectation ends the
    // loop too, so that it is not repeated for every later n.
    if (!failure.happened() || testing::Test::HasFailure()) return n - 1;
  }
}

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
  // Copied, as setenv may overwrite what getenv points to.
  if (const char* previous = getenv(name_.c_str())) previous_ = previous;
  assign(name_, value);
}

ScopedEnv::~ScopedEnv() { assign(name_, previous_ ? previous_->c_str() : nullptr); }

TemporaryDirectory::TemporaryDirectory()
    : path_(std::filesystem::temp_directory_path() / "kiv-test-XXXXXX"), previous_(std::filesystem::current_path()) {
  // mkdtemp writes the final name over the six X in place.
  if (!mkdtemp(path_.data())) std::abort();
  std::filesystem::current_path(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  // The directory is left before it is removed.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path_);
}

std::string TemporaryDirectory::path(std::string_view name) const { return path_ + "/" + std::string(name); }

std::string TemporaryDirectory::write(std::string_view name, std::string_view contents) const {
  // The stream is a temporary, so the file is flushed and closed before the path is returned.
  std::ofstream(path(name), std::ios::binary) << contents;
  return path(name);
}

std::string TemporaryDirectory::read(std::string_view name) const {
  std::ostringstream contents;
  contents << std::ifstream(path(name), std::ios::binary).rdbuf();
  return contents.str();
}

CapturedLog::CapturedLog() {
  KIV_LogGetOutputFunction(&previous_, &previous_userdata_);
  KIV_LogSetOutputFunction(
      [](void* self, int, KIV_LogPriority, const char* text) {
        const std::lock_guard lock(log_mutex);
        static_cast<CapturedLog*>(self)->lines_.emplace_back(text);
      },
      this);
}

CapturedLog::~CapturedLog() { KIV_LogSetOutputFunction(previous_, previous_userdata_); }

std::vector<std::string> CapturedLog::take() {
  const std::lock_guard lock(log_mutex);
  return std::exchange(lines_, {});
}

bool waitUntil(const std::function<bool()>& condition) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(500us);
  }
  return true;
}

}  // namespace kiv::test
