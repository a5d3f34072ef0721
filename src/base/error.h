// The error record, as the rest of base sees it.
#pragma once

#include <cstdarg>

namespace kiv {

// KIV_SetError with an argument list.
void setErrorList(const char* format, va_list arguments);

// Frees the calling thread's record, if it has one.
void dropErrorRecord();

}  // namespace kiv
