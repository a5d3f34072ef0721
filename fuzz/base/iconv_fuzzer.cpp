// Converting in small pieces, into buffers of exact size, gives what converting at once gives.
#include <string>
#include <vector>

#include "KIV_iconv.h"
#include "base/support/owned.h"
#include "support/input.h"

namespace {

constexpr const char* kNames[] = {"ASCII",    "8859-1",   "UTF-8", "UTF-16",  "UTF-16BE", "UTF-16LE", "UTF-32",
                                  "UTF-32BE", "UTF-32LE", "UCS-2", "UCS-2LE", "UCS-4",    "UCS-4LE"};

std::string convertInPieces(const char* to, const char* from, const char* text, size_t length, size_t piece_size) {
  const kiv::Handle<KIV_iconv_descriptor, KIV_iconv_close> converter(KIV_iconv_open(to, from));
  std::string converted;
  // Starts as if the output had been full, to enter the loop unless there is no text. Any other
  // result ends it, be it success or an error.
  for (size_t result = KIV_ICONV_FULL; length > 0 && result == KIV_ICONV_FULL;) {
    // A new buffer of just this size for each piece lets a memory checker notice a write past its
    // end.
    std::vector<char> piece(piece_size);
    char* output = piece.data();
    size_t room = piece.size();
    result = KIV_iconv(converter.get(), &text, &length, &output, &room);
    converted.append(piece.data(), output);
  }
  return converted;
}

}  // namespace

int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kiv::fuzz::Input input(data, size);
  const char* from = input.pick(kNames);
  const char* to = input.pick(kNames);
  // Gives 4 to 19 bytes, so that even a UTF-32 character fits into one piece.
  const size_t piece_size = 4 + input.take<uint8_t>() % 16;
  const auto bytes = input.rest();
  const auto* text = reinterpret_cast<const char*>(bytes.data());

  // The whole string must also end in four zero bytes, enough to terminate UTF-32, so they are
  // part of the comparison.
  const std::string expected = convertInPieces(to, from, text, bytes.size(), piece_size) + std::string(4, '\0');
  const kiv::Buffer<char> whole(KIV_iconv_string(to, from, text, bytes.size()));
  kiv::fuzz::require(whole && std::string_view(whole.get(), expected.size()) == expected, "pieces equal the whole");
  return 0;
}
