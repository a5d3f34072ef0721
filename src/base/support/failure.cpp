#include "base/support/failure.h"

#include <cstdarg>
#include <cstring>

#include "KIV_memory.h"
#include "KIV_string.h"
#include "base/error.h"

namespace kiv {

Failure fail(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  setErrorList(format, arguments);
  va_end(arguments);
  return {};
}

Failure outOfMemory() {
  KIV_Error(KIV_ERRORCODE_OUT_OF_MEMORY);
  return {};
}

Failure unsupported() {
  KIV_Error(KIV_ERRORCODE_UNSUPPORTED);
  return {};
}

Failure invalidParameter(const char* name) { return fail("Parameter '%s' is invalid", name); }

KeepError::KeepError() {
  const char* text = KIV_GetError();
  if (KIV_strlcpy(short_text_, text, sizeof short_text_) >= sizeof short_text_) long_text_ = KIV_strdup(text);
}

KeepError::~KeepError() {
  const char* text = long_text_ ? long_text_ : short_text_;
  if (*text == '\0') {
    KIV_ClearError();
  } else if (std::strcmp(text, KIV_GetError()) != 0) {
    KIV_SetError("%s", text);
  }
  KIV_free(long_text_);
}

}  // namespace kiv
