// One character at a time, from and to each character set that the library knows.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/support/bytes.h"

namespace kiv::text {

enum class Form : uint8_t { kAscii, kLatin1, kUtf8, kUtf16, kUtf32, kUcs2, kUcs4 };

struct Encoding {
  Form form;
  std::endian order = std::endian::little;
};

inline constexpr char32_t kReplacement = 0xFFFD;

struct Decoded {
  char32_t code_point;
  size_t size;  // Bytes consumed; 0 when the input ends inside the character.
};

struct Encoded {
  uint8_t bytes[4];
  size_t size;
};

// The first character of `input`. Malformed input gives U+FFFD.
Decoded decode(Encoding encoding, ByteView input);

// What the encoding cannot hold becomes U+FFFD, or '?' in the single-byte sets.
Encoded encode(Encoding encoding, char32_t code_point);

}  // namespace kiv::text
