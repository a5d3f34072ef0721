#include <array>
#include <span>

#include "KIV_stdlib.h"

namespace {

// What one byte does to the register of a CRC that is processed least significant bit first.
template <class Word, Word kPolynomial>
constexpr auto kTable = [] {
  std::array<Word, 256> table{};
  for (unsigned byte = 0; byte < table.size(); ++byte) {
    Word word = byte;
    for (int bit = 0; bit < 8; ++bit) word = (word >> 1) ^ (word & 1 ? kPolynomial : 0);
    table[byte] = word;
  }
  return table;
}();

template <class Word, Word kPolynomial>
Word advance(Word crc, const void* data, size_t size) {
  for (const uint8_t byte : std::span(static_cast<const uint8_t*>(data), size)) {
    crc = kTable<Word, kPolynomial>[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

}  // namespace

uint16_t KIV_crc16(uint16_t crc, const void* data, size_t size) { return advance<uint16_t, 0xA001>(crc, data, size); }

uint32_t KIV_crc32(uint32_t crc, const void* data, size_t size) {
  return ~advance<uint32_t, 0xEDB88320>(~crc, data, size);
}
