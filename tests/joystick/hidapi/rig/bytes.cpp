/*
 * Both functions share one parser: `hex` writes its text over `size` zero bytes.
 */
#include "joystick/hidapi/rig/bytes.h"

#include <string>

#include "base/support/text.h"

namespace kiv::test {

Bytes hex(std::string_view text, size_t size) { return patched(Bytes(size), text); }

Bytes patched(Bytes report, std::string_view text) {
  for (size_t offset = 0; !text.empty();) {
    const std::string word(takeUntil(text, ' '));
    if (word.starts_with('@')) {
      offset = std::stoul(word.substr(1));
    } else if (!word.empty()) {
      // Grows just far enough, with zeros in the gap: "01 @3 FF" gives 01 00 00 FF.
      if (offset >= report.size()) report.resize(offset + 1);
      report[offset++] = static_cast<uint8_t>(std::stoul(word, nullptr, 16));
    }
  }
  return report;
}

}  // namespace kiv::test
