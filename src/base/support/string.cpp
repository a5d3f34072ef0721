/*
 * Builds a changed text in a fresh block and moves it in last, so a source inside the old block
 * stays readable while it is copied.
 */
#include "base/support/string.h"

#include <algorithm>

#include "KIV_string.h"

namespace kiv {
namespace {

String join(std::string_view first, std::string_view second) {
  Buffer<char> text = allocate<char>(first.size() + second.size() + 1);
  // Each copy returns the end of its output: "ab" fills 0 and 1, "c" goes to 2, the terminator to
  // 3.
  if (text) *std::ranges::copy(second, std::ranges::copy(first, text.get()).out).out = '\0';
  return String::adopt(text.release());
}

}  // namespace

String String::copy(std::string_view text) { return join(text, {}); }

String String::format(const char* format, ...) {
  char* text = nullptr;
  va_list arguments;
  va_start(arguments, format);
  KIV_vasprintf(&text, format, arguments);
  va_end(arguments);
  return adopt(text);
}

bool String::assign(const char* text) {
  String replacement = text ? copy(text) : String();
  if (text && !replacement) return false;
  *this = std::move(replacement);
  return true;
}

bool String::append(std::string_view text) {
  String joined = join(view(), text);
  if (!joined) return false;
  *this = std::move(joined);
  return true;
}

}  // namespace kiv
