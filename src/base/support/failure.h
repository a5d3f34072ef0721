// Sets the calling thread's error text and gives the failure value of the enclosing function.
#pragma once

#include <cstddef>

#include "KIV_error.h"
#include "KIV_types.h"
#include "base/support/formatted.h"

namespace kiv {

// Becomes -1 or a null pointer, whichever the function returns. A KIV_Bool is an int, and -1 is true: functions that
// return one, or an id, return their 0 themselves.
struct Failure {
  constexpr operator int() const { return -1; }
  template <class T>
  constexpr operator T*() const {
    return nullptr;
  }
  operator bool() const = delete;
};

// For a failure whose text a callee has set.
constexpr Failure failed() { return {}; }

[[gnu::cold]] Failure fail(const char* format, ...) KIV_PRINTF(1, 2);
[[gnu::cold]] Failure outOfMemory();
[[gnu::cold]] Failure unsupported();
[[gnu::cold]] Failure invalidParameter(const char* name);

// Puts the current error text back when it dies, so that the clean-up after a failure cannot replace the reason.
class KeepError {
 public:
  KeepError();
  ~KeepError();
  KeepError(const KeepError&) = delete;

 private:
  Formatted<256> text_;
};

}  // namespace kiv
