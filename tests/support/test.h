// What every test file includes: GoogleTest, the public interface and the shared fixtures.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "KIV.h"
#include "support/allocator.h"

// Expects that `call` returns `result` and sets the error text `text`.
#define EXPECT_FAILS(call, result, text)            \
  do {                                              \
    KIV_ClearError();                               \
    EXPECT_EQ((call), (result));                    \
    EXPECT_EQ(std::string(KIV_GetError()), (text)); \
  } while (false)

namespace kiv::test {

// The error text for a refused argument.
inline std::string invalid(std::string_view parameter) {
  return "Parameter '" + std::string(parameter) + "' is invalid";
}
inline constexpr const char* kOutOfMemory = "Out of memory";
inline constexpr const char* kUnsupported = "That operation is not supported";

// Expects, when it dies, as many live allocations as at its birth. The calling thread's table of thread-local values
// comes and goes with error calls and KIV_Quit, so it is dropped before each count; the error text goes with it.
class LeakCheck {
 public:
  LeakCheck();
  ~LeakCheck();

 private:
  int baseline_;
};

// Runs `attempt` with its first allocation refused, then with its second, and so on, until a run meets no refusal.
// Every run is checked for leaks, so `attempt` releases what it made. Returns the number of runs that met a refusal.
int forEachFailingAllocation(const std::function<void(const FailingAllocation&)>& attempt);

// Starts subsystems, and ends with KIV_Quit.
class Started {
 public:
  explicit Started(KIV_InitFlags flags) { EXPECT_EQ(KIV_Init(flags), 0) << KIV_GetError(); }
  ~Started() { KIV_Quit(); }
  Started(const Started&) = delete;
};

// Sets an environment variable, or unsets it for a null value, and puts the old state back.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// Sets a hint, and resets it.
class ScopedHint {
 public:
  ScopedHint(const char* name, const char* value) : name_(name) { EXPECT_TRUE(KIV_SetHint(name, value)) << name; }
  ~ScopedHint() { KIV_ResetHint(name_); }
  ScopedHint(const ScopedHint&) = delete;

 private:
  const char* name_;
};

// A fresh directory, which is the working directory while it lives and is removed with its contents afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;

  std::string path(std::string_view name) const;
  std::string write(std::string_view name, std::string_view contents) const;  // Returns the file's path.
  std::string read(std::string_view name) const;

 private:
  std::string path_;
  std::string previous_;
};

// Collects the texts that reach the log's output function, from any thread.
class CapturedLog {
 public:
  CapturedLog();
  ~CapturedLog();
  CapturedLog(const CapturedLog&) = delete;

  std::vector<std::string> take();

 private:
  std::vector<std::string> lines_;
  KIV_LogOutputFunction previous_ = nullptr;
  void* previous_userdata_ = nullptr;
};

// Polls `condition` until it holds. Gives up, with false, only after a time that no loaded machine needs.
[[nodiscard]] bool waitUntil(const std::function<bool()>& condition);

}  // namespace kiv::test
