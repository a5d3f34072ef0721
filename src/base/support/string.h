// An owned, terminated text from the replaceable allocator.
#pragma once

#include <cstdarg>
#include <string_view>

#include "KIV_types.h"
#include "base/support/owned.h"

namespace kiv {

// Like a `char*` it can be null, which is not the same as empty. A String that could not be allocated is null; what
// changes one returns false when it cannot allocate and leaves it as it was. No error text is set.
class String {
 public:
  constexpr String() = default;

  static String copy(std::string_view text);
  static String format(const char* format, ...) KIV_PRINTF(1, 2);
  static String adopt(char* text) { return String(text); }  // From KIV_malloc, or null.

  [[nodiscard]] bool assign(const char* text);  // Null makes it null; `text` may lie in this string.
  [[nodiscard]] bool append(std::string_view text);
  void reset() { text_.reset(); }
  [[nodiscard]] char* release() { return text_.release(); }

  explicit operator bool() const { return static_cast<bool>(text_); }
  char* get() const { return text_.get(); }                       // Null when null.
  const char* c_str() const { return text_ ? text_.get() : ""; }  // Empty when null.
  std::string_view view() const { return c_str(); }
  bool empty() const { return *c_str() == '\0'; }

 private:
  explicit String(char* text) : text_(text) {}

  Buffer<char> text_;
};

}  // namespace kiv
