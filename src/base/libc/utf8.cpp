/*
 * Copies and counts UTF-8 by classifying single bytes, so that a bounded copy does not end inside
 * a character.
 */
#include <algorithm>
#include <cstring>

#include "KIV_string.h"

namespace {

constexpr bool isContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }
constexpr bool isLead(uint8_t byte) { return byte >= 0xC0 && byte <= 0xF4; }
constexpr size_t announcedLength(uint8_t lead) { return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Shortens `length` so that the text does not end in a cut or malformed sequence.
size_t wholeSequences(const char* text, size_t length) {
  if (length == 0 || !(isLead(text[length - 1]) || isContinuation(text[length - 1]))) return length;
  // If a three-byte character was cut after E2 82, the lead E2 announces 3 bytes but only 2
  // remain, so the text ends before E2.
  for (size_t lead = length; lead-- > 0;) {
    if (isLead(text[lead])) return length - lead == announcedLength(text[lead]) ? length : lead;
  }
  return length;
}

}  // namespace

// Returns the bytes copied, unlike KIV_strlcpy, which returns the source's length.
size_t KIV_utf8strlcpy(char* to, const char* from, size_t size) {
  if (size == 0) return 0;
  const size_t length = wholeSequences(from, strnlen(from, size - 1));
  *std::copy_n(from, length, to) = '\0';
  return length;
}

size_t KIV_utf8strnlen(const char* text, size_t limit) {
  size_t count = 0;
  // Each character has one byte that is no continuation.
  for (size_t i = 0; i < limit && text[i] != '\0'; ++i) count += !isContinuation(text[i]);
  return count;
}

size_t KIV_utf8strlen(const char* text) { return KIV_utf8strnlen(text, SIZE_MAX); }
