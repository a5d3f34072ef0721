// Reading hints inside the library.
#pragma once

#include "KIV_hints.h"
#include "base/support/shared_text.h"

// Null or empty gives `fallback`; a text that starts with '0' or is "false" in any case gives false; all else true.
bool KIV_HintValueToBool(const char* value, bool fallback);

namespace kiv {

// A hint's effective value, kept alive while this lives. KIV_GetHint's text dies when another thread sets the hint.
class HintValue {
 public:
  explicit HintValue(const char* name);

  const char* get() const { return text_; }  // Null when unset.

 private:
  SharedText stored_;
  const char* text_ = nullptr;
};

}  // namespace kiv
