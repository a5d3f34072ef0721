/*
 * Converts a 16-byte id to lower-case hexadecimal text and back, high digit first.
 */
#include <algorithm>
#include <iterator>

#include "KIV_guid.h"
#include "base/support/text.h"

namespace {

constexpr std::string_view kDigits = "0123456789abcdef";

unsigned nibble(char digit) {
  const size_t value = kDigits.find(kiv::toLower(digit));
  // A character that is no hex digit counts as 0 and does not stop the conversion.
  return value == kDigits.npos ? 0 : value;
}

}  // namespace

static_assert(sizeof(KIV_GUID) == 16);

void KIV_GUIDToString(KIV_GUID guid, char* buffer, int size) {
  if (!buffer || size < 1) return;
  // Only whole bytes are written: a size of 10 gives 4 bytes as 8 digits and the terminator; all
  // 16 need 33.
  const int count = std::min<int>((size - 1) / 2, sizeof guid.data);
  for (int i = 0; i < count; ++i) {
    *buffer++ = kDigits[guid.data[i] >> 4];
    *buffer++ = kDigits[guid.data[i] & 0xF];
  }
  *buffer = '\0';
}

KIV_GUID KIV_GUIDFromString(const char* text) {
  KIV_GUID guid{};
  const std::string_view digits = kiv::head(kiv::viewOf(text), 2 * sizeof guid.data);
  // An odd last digit is dropped, and bytes without digits stay 0.
  for (size_t i = 0; i < digits.size() / 2; ++i) guid.data[i] = nibble(digits[2 * i]) << 4 | nibble(digits[2 * i + 1]);
  return guid;
}
