// The error record, as the rest of base sees it.
#pragma once

#include <cstdarg>

namespace kiv {

// KIV_SetError with an argument list.
void setErrorList(const char* format, va_list arguments);

// Frees the calling thread's record, if it has one.
void dropErrorRecord();

// While it lives, the calling thread's error calls use a spare record and make none of their own, for the last steps
// of a thread's clean-up; what they set is forgotten with it.
class WithoutErrorRecord {
 public:
  WithoutErrorRecord();
  ~WithoutErrorRecord();
  WithoutErrorRecord(const WithoutErrorRecord&) = delete;

 private:
  bool outer_;
};

// The calling thread's error text, for reading while calling what may report errors of its own (the application's
// allocator, say). Those replace the text, but while this lives its buffer stays.
class HeldErrorText {
 public:
  HeldErrorText();
  ~HeldErrorText();
  HeldErrorText(const HeldErrorText&) = delete;

  const char* get() const { return text_; }

 private:
  const char* text_;
  char* outer_buffer_;  // Held by an enclosing one.
  bool outer_buffer_is_left_;
};

}  // namespace kiv
