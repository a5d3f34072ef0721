/*
 * Converts single characters between bytes and code points. decode and encode pick a routine by
 * the encoding's form; fixed-width forms go straight through decodeUnit and encodeUnits, while
 * UTF-8 and UTF-16 add their multi-unit rules on top. No state is kept between calls, so the
 * caller advances its input by the returned size and treats size 0 as a need for more bytes.
 */
#include "base/libc/encodings.h"

namespace kiv::text {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kHighSurrogates = 0xD800;
constexpr char32_t kLowSurrogates = 0xDC00;
constexpr Decoded kIncomplete = {0, 0};

constexpr bool isSurrogate(char32_t unit) { return unit >= kHighSurrogates && unit <= 0xDFFF; }
constexpr bool isLowSurrogate(char32_t unit) { return isSurrogate(unit) && unit >= kLowSurrogates; }
constexpr char32_t limit(char32_t code_point, char32_t last, char32_t substitute = kReplacement) {
  return code_point <= last ? code_point : substitute;
}

template <class Unit>
Decoded decodeUnit(ByteView input, std::endian order) {
  if (!input.has(sizeof(Unit))) return kIncomplete;
  return {order == std::endian::big ? input.be<Unit>(0) : input.le<Unit>(0), sizeof(Unit)};
}

// At most four bytes fit in Encoded: one 32-bit unit, two 16-bit units or a few single bytes.
template <class Unit, class... Values>
Encoded encodeUnits(std::endian order, Values... values) {
  Encoded encoded{};
  for (const Unit unit : {static_cast<Unit>(values)...}) {
    storeLE(encoded.bytes + encoded.size, order == std::endian::big ? byteSwap(unit) : unit);
    encoded.size += sizeof unit;
  }
  return encoded;
}

// The count of leading one bits in the first byte is the sequence length: none for ASCII, 1 for a
// stray continuation byte, 2 to 4 for a real lead byte. The input must hold at least one byte. E2
// 82 AC has length 3 and gives 2, then 0x82, then 0x20AC.
Decoded decodeUtf8(ByteView input) {
  const auto size = static_cast<size_t>(std::countl_one(input[0]));
  if (size == 0) return decodeUnit<uint8_t>(input, std::endian::little);
  if (size == 1 || size > 4) return {kReplacement, 1};
  if (!input.has(size)) return kIncomplete;

  char32_t code_point = input[0] & (0x7F >> size);
  for (size_t i = 1; i < size; ++i) {
    // Consumes only the bytes before the bad one, so that the next call can read it as a start: E2
    // 41 42 gives U+FFFD, then 'A'.
    if ((input[i] & 0xC0) != 0x80) return {kReplacement, i};
    code_point = code_point << 6 | (input[i] & 0x3F);
  }
  // Indexed by length. C0 80 decodes to 0, below the 0x80 that needs two bytes, so it is overlong
  // and replaced.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, kFirstSupplementary};
  const bool overlong = code_point < kSmallest[size];
  const bool forbidden = isSurrogate(code_point) || code_point == 0xFFFE || code_point == 0xFFFF;
  return {overlong || forbidden ? kReplacement : limit(code_point, kLastCodePoint), size};
}

Encoded encodeUtf8(char32_t code_point) {
  if (code_point < 0x80) return encodeUnits<uint8_t>(std::endian::little, code_point);
  Encoded encoded{{}, code_point < 0x800 ? 2u : code_point < kFirstSupplementary ? 3u : 4u};
  // Fills from the last byte backwards, six bits at a time; what is left of code_point belongs in
  // the lead byte.
  for (size_t i = encoded.size - 1; i > 0; --i, code_point >>= 6) encoded.bytes[i] = 0x80 | (code_point & 0x3F);
  // The shift puts as many one bits as there are bytes at the top of the low byte: 0xFF00 >> 3 is
  // 0x1FE0, which is cut to 0xE0.
  encoded.bytes[0] = static_cast<uint8_t>(0xFF00 >> encoded.size | code_point);
  return encoded;
}

Decoded decodeUtf16(ByteView input, std::endian order) {
  const Decoded first = decodeUnit<uint16_t>(input, order);
  // An incomplete first unit has code point 0, so it also returns here, with its size of 0.
  if (!isSurrogate(first.code_point)) return first;
  if (isLowSurrogate(first.code_point)) return {kReplacement, 2};
  const Decoded second = decodeUnit<uint16_t>(input.sub(2), order);
  if (second.size == 0) return kIncomplete;
  if (!isLowSurrogate(second.code_point)) return {kReplacement, 4};
  // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
  return {kFirstSupplementary + ((first.code_point & 0x3FF) << 10) + (second.code_point & 0x3FF), 4};
}

Encoded encodeUtf16(char32_t code_point, std::endian order) {
  if (code_point < kFirstSupplementary) return encodeUnits<uint16_t>(order, code_point);
  const char32_t bits = code_point - kFirstSupplementary;
  return encodeUnits<uint16_t>(order, kHighSurrogates + (bits >> 10), kLowSurrogates + (bits & 0x3FF));
}

}  // namespace

Decoded decode(Encoding encoding, ByteView input) {
  switch (encoding.form) {
    case Form::kAscii: return input.empty() ? kIncomplete : Decoded{input[0] & 0x7Fu, 1};
    case Form::kLatin1: return decodeUnit<uint8_t>(input, encoding.order);
    case Form::kUtf8: return decodeUtf8(input);
    case Form::kUtf16: return decodeUtf16(input, encoding.order);
    case Form::kUcs2: return decodeUnit<uint16_t>(input, encoding.order);
    case Form::kUtf32:
    case Form::kUcs4: return decodeUnit<uint32_t>(input, encoding.order);
  }
  __builtin_unreachable();
}

Encoded encode(Encoding encoding, char32_t code_point) {
  switch (encoding.form) {
    case Form::kAscii: return encodeUnits<uint8_t>(encoding.order, limit(code_point, 0x7F, '?'));
    case Form::kLatin1: return encodeUnits<uint8_t>(encoding.order, limit(code_point, 0xFF, '?'));
    // The limit comes first because encodeUtf8 and encodeUtf16 have no form for anything above
    // U+10FFFF.
    case Form::kUtf8: return encodeUtf8(limit(code_point, kLastCodePoint));
    case Form::kUtf16: return encodeUtf16(limit(code_point, kLastCodePoint), encoding.order);
    case Form::kUcs2: return encodeUnits<uint16_t>(encoding.order, limit(code_point, 0xFFFF));
    case Form::kUtf32: return encodeUnits<uint32_t>(encoding.order, limit(code_point, kLastCodePoint));
    case Form::kUcs4: return encodeUnits<uint32_t>(encoding.order, limit(code_point, 0x7FFFFFFF));
  }
  __builtin_unreachable();
}

}  // namespace kiv::text
