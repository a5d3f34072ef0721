/*
 * Provides byte and wide strings with one set of operations. Most functions hand straight over to
 * the C library; bounded copying, appending and duplicating are templates, so that char and
 * wchar_t text follow the same rules. Sizes of destination buffers count characters, not bytes,
 * and include the terminator.
 */
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <span>
#include <string_view>

#include "KIV_stdlib.h"
#include "KIV_string.h"
#include "base/support/owned.h"

namespace {

// Returns the whole length of `from`, not what was copied, so a result of `size` or more tells the
// caller that the text was cut. Copying "hello" with size 4 writes "hel" and returns 5. With size
// 0 nothing is written.
template <class Char>
size_t boundedCopy(Char* to, const Char* from, size_t size) {
  const size_t length = std::basic_string_view(from).size();
  // copy_n returns the place after the last copied character, which is where the terminator goes.
  if (size > 0) *std::copy_n(from, std::min(length, size - 1), to) = 0;
  return length;
}

template <class Char>
size_t boundedAppend(Char* to, const Char* from, size_t size) {
  // The search for the terminator stops at `size`. If there is none, boundedCopy gets a size of 0
  // and leaves the buffer alone. With "ab" in a buffer of 4, appending "cde" leaves "abc" and
  // returns 5.
  size_t used = 0;
  while (used < size && to[used] != 0) ++used;
  return used + boundedCopy(to + used, from, size - used);
}

template <class Char>
Char* duplicate(const Char* text) {
  // The terminator is counted, so copy_n brings it along. The caller owns the copy, which is null
  // if the allocation fails.
  const size_t size = std::basic_string_view(text).size() + 1;
  auto copy = kiv::allocate<Char>(size);
  if (copy) std::copy_n(text, size, copy.get());
  return copy.release();
}

char* mapBytes(char* text, int (*map)(int)) {
  // The length is measured once, before any byte changes.
  for (char& c : std::span(text, std::strlen(text))) c = static_cast<char>(map(c));
  return text;
}

}  // namespace

void* KIV_memcpy(void* to, const void* from, size_t size) { return std::memcpy(to, from, size); }
void* KIV_memmove(void* to, const void* from, size_t size) { return std::memmove(to, from, size); }
void* KIV_memset(void* to, int value, size_t size) { return std::memset(to, value, size); }
int KIV_memcmp(const void* a, const void* b, size_t size) { return std::memcmp(a, b, size); }

size_t KIV_strlen(const char* text) { return std::strlen(text); }
size_t KIV_strlcpy(char* to, const char* from, size_t size) { return boundedCopy(to, from, size); }
size_t KIV_strlcat(char* to, const char* from, size_t size) { return boundedAppend(to, from, size); }
char* KIV_strdup(const char* text) { return duplicate(text); }
// The cast selects the C++ overload that returns a char*; the text is only read.
char* KIV_strchr(const char* text, int c) { return std::strchr(const_cast<char*>(text), c); }
char* KIV_strrchr(const char* text, int c) { return std::strrchr(const_cast<char*>(text), c); }
char* KIV_strstr(const char* text, const char* part) { return std::strstr(const_cast<char*>(text), part); }
char* KIV_strcasestr(const char* text, const char* part) { return strcasestr(const_cast<char*>(text), part); }
int KIV_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int KIV_strncmp(const char* a, const char* b, size_t count) { return std::strncmp(a, b, count); }
int KIV_strcasecmp(const char* a, const char* b) { return strcasecmp(a, b); }
int KIV_strncasecmp(const char* a, const char* b, size_t count) { return strncasecmp(a, b, count); }
// Writes terminators into `text` and keeps its place in `*state`, so both must last until the
// final token is taken.
char* KIV_strtokr(char* text, const char* separators, char** state) { return strtok_r(text, separators, state); }
char* KIV_strupr(char* text) { return mapBytes(text, KIV_toupper); }
char* KIV_strlwr(char* text) { return mapBytes(text, KIV_tolower); }

char* KIV_strrev(char* text) {
  // Works byte by byte; the terminator stays where it is.
  std::reverse(text, text + std::strlen(text));
  return text;
}

size_t KIV_wcslen(const wchar_t* text) { return std::wcslen(text); }
size_t KIV_wcslcpy(wchar_t* to, const wchar_t* from, size_t size) { return boundedCopy(to, from, size); }
size_t KIV_wcslcat(wchar_t* to, const wchar_t* from, size_t size) { return boundedAppend(to, from, size); }
wchar_t* KIV_wcsdup(const wchar_t* text) { return duplicate(text); }
wchar_t* KIV_wcsstr(const wchar_t* text, const wchar_t* part) { return std::wcsstr(const_cast<wchar_t*>(text), part); }
int KIV_wcscmp(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b); }
int KIV_wcsncmp(const wchar_t* a, const wchar_t* b, size_t count) { return std::wcsncmp(a, b, count); }
int KIV_wcscasecmp(const wchar_t* a, const wchar_t* b) { return wcscasecmp(a, b); }
int KIV_wcsncasecmp(const wchar_t* a, const wchar_t* b, size_t count) { return wcsncasecmp(a, b, count); }
