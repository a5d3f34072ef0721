// Reports written as text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kiv::test {

using Bytes = std::vector<uint8_t>;

// Hexadecimal bytes apart by blanks, where "@20" skips to that (decimal) offset: "01 FF @20 80". Gaps are zero, and so
// is the rest up to `size`.
Bytes hex(std::string_view text, size_t size = 0);

// `report` with the bytes of such a text written over it.
Bytes patched(Bytes report, std::string_view text);

}  // namespace kiv::test
