/*
 * Sets the thread's error text and returns an empty Failure, which converts to the enclosing
 * function's result; KeepError saves and restores that text around clean-up.
 */
#include "base/support/failure.h"

#include <cstdarg>
#include <cstring>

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

KeepError::KeepError() { text_.print("%s", HeldErrorText().get()); }

KeepError::~KeepError() {
  const char* text = text_.text();
  if (*text == '\0') {
    KIV_ClearError();
  } else if (std::strcmp(text, KIV_GetError()) != 0) {
    // Goes through "%s" because a '%' in the saved text would otherwise be read as a conversion.
    KIV_SetError("%s", text);
  }
}

}  // namespace kiv
