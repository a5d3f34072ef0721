// Between numbers and text.
#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "KIV_string.h"
#include "base/support/owned.h"

namespace {

// Writes the digits lowest first and then reverses them, leaving the sign in place: -26 in radix
// 16 gives "A1" after the '-', then "-1A". radix must be 2 to 36, and the buffer must have room
// for the sign, the digits and the terminator: 34 bytes for a 32-bit value in radix 2.
template <class Integer>
char* toText(Integer value, char* buffer, int radix) {
  char* digits = buffer;
  auto magnitude = static_cast<uint64_t>(value);
  if constexpr (std::is_signed_v<Integer>) {
    if (value < 0) {
      *digits++ = '-';
      // Negating the unsigned copy also works for the smallest 64-bit value, whose magnitude no
      // signed type of that width can hold.
      magnitude = -magnitude;
    }
  }
  char* end = digits;
  // The body runs at least once, so 0 gives "0".
  do {
    *end++ = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[magnitude % radix];
    magnitude /= radix;
  } while (magnitude != 0);
  *end = '\0';
  KIV_strrev(digits);
  return buffer;
}

}  // namespace

char* KIV_itoa(int value, char* buffer, int radix) { return toText(value, buffer, radix); }
char* KIV_uitoa(unsigned value, char* buffer, int radix) { return toText(value, buffer, radix); }
char* KIV_ltoa(long value, char* buffer, int radix) { return toText(value, buffer, radix); }
char* KIV_ultoa(unsigned long value, char* buffer, int radix) { return toText(value, buffer, radix); }
char* KIV_lltoa(long long value, char* buffer, int radix) { return toText(value, buffer, radix); }
char* KIV_ulltoa(unsigned long long value, char* buffer, int radix) { return toText(value, buffer, radix); }

int KIV_atoi(const char* text) { return std::atoi(text); }
double KIV_atof(const char* text) { return std::atof(text); }
// Base 0 goes by the prefix: "0x1F" is 31 and "017" is 15. When nothing can be read, the result is
// 0 and *end is text.
long KIV_strtol(const char* text, char** end, int base) { return std::strtol(text, end, base); }
unsigned long KIV_strtoul(const char* text, char** end, int base) { return std::strtoul(text, end, base); }
long long KIV_strtoll(const char* text, char** end, int base) { return std::strtoll(text, end, base); }
unsigned long long KIV_strtoull(const char* text, char** end, int base) { return std::strtoull(text, end, base); }
double KIV_strtod(const char* text, char** end) { return std::strtod(text, end); }

int KIV_vsscanf(const char* text, const char* format, va_list arguments) {
  return std::vsscanf(text, format, arguments);
}

int KIV_sscanf(const char* text, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int count = KIV_vsscanf(text, format, arguments);
  va_end(arguments);
  return count;
}

int KIV_vsnprintf(char* buffer, size_t size, const char* format, va_list arguments) {
  // Returns the length of the full text, even when it was cut: "hello" into 4 bytes stores "hel"
  // and returns 5.
  return std::vsnprintf(buffer, size, format ? format : "", arguments);
}

int KIV_snprintf(char* buffer, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = KIV_vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  return length;
}

// On success the caller owns *text; on failure it is null and the result is negative.
int KIV_vasprintf(char** text, const char* format, va_list arguments) {
  *text = nullptr;
  size_t size = 100;
  kiv::Buffer<char> buffer = kiv::allocate<char>(size);
  if (!buffer) return -1;
  for (;;) {
    va_list copy;
    // Formatting uses up a va_list, and a second pass may be needed, so each pass works on its own
    // copy.
    va_copy(copy, arguments);
    const int length = KIV_vsnprintf(buffer.get(), size, format, copy);
    va_end(copy);
    if (length < 0) return length;
    // The terminator needs a byte too: 99 characters fit in the first 100 bytes, while 100
    // characters lead to a second pass with 101.
    if (static_cast<size_t>(length) < size) {
      *text = buffer.release();
      return length;
    }
    // Adding a size_t keeps the sum from overflowing int.
    size = length + size_t{1};
    if (!kiv::reallocate(buffer, size)) return -1;
  }
}

int KIV_asprintf(char** text, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = KIV_vasprintf(text, format, arguments);
  va_end(arguments);
  return length;
}
