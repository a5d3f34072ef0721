/*
 * Converts text between named character sets, one code point at a time. KIV_iconv_open looks both
 * names up in kCharsets and copies the entries into a descriptor, which KIV_iconv then uses to
 * decode from one side and encode to the other. The descriptor also remembers whether a byte-order
 * mark is still to be read or written, so one text should be fed to one descriptor from its start.
 * KIV_iconv_string wraps all this for a whole text and grows its own buffer.
 */
#include <cstring>
#include <optional>

#include "KIV_iconv.h"
#include "KIV_stdlib.h"
#include "base/libc/encodings.h"
#include "base/support/checked.h"
#include "base/support/owned.h"
#include "base/support/text.h"

namespace {

using kiv::text::Encoding;
using enum kiv::text::Form;

constexpr char32_t kByteOrderMark = 0xFEFF;
constexpr auto kBig = std::endian::big;
constexpr auto kLittle = std::endian::little;

struct Charset {
  Encoding encoding;
  bool mark_pending = false;  // As a source it has yet to look for a byte-order mark, as a destination to write one.
};

struct NamedCharset {
  const char* name;
  Charset charset;
};

constexpr NamedCharset kCharsets[] = {
    {"ASCII", {{kAscii}}},
    {"US-ASCII", {{kAscii}}},
    {"8859-1", {{kLatin1}}},
    {"ISO-8859-1", {{kLatin1}}},
    {"WCHAR_T", {{kUcs4, kLittle}}},
    {"UTF8", {{kUtf8}}},
    {"UTF-8", {{kUtf8}}},
    {"UTF16", {{kUtf16}, true}},
    {"UTF-16", {{kUtf16}, true}},
    {"UTF16BE", {{kUtf16, kBig}}},
    {"UTF-16BE", {{kUtf16, kBig}}},
    {"UTF16LE", {{kUtf16, kLittle}}},
    {"UTF-16LE", {{kUtf16, kLittle}}},
    {"UTF32", {{kUtf32}, true}},
    {"UTF-32", {{kUtf32}, true}},
    {"UTF32BE", {{kUtf32, kBig}}},
    {"UTF-32BE", {{kUtf32, kBig}}},
    {"UTF32LE", {{kUtf32, kLittle}}},
    {"UTF-32LE", {{kUtf32, kLittle}}},
    {"UCS2", {{kUcs2, kBig}}},
    {"UCS-2", {{kUcs2, kBig}}},
    {"UCS-2LE", {{kUcs2, kLittle}}},
    {"UCS-2BE", {{kUcs2, kBig}}},
    {"UCS-2-INTERNAL", {{kUcs2, kLittle}}},
    {"UCS4", {{kUcs4, kBig}}},
    {"UCS-4", {{kUcs4, kBig}}},
    {"UCS-4LE", {{kUcs4, kLittle}}},
    {"UCS-4BE", {{kUcs4, kBig}}},
    {"UCS-4-INTERNAL", {{kUcs4, kLittle}}},
};

// "en_US.UTF-8@euro" names UTF-8.
std::string_view localeCharsetName() {
  const char* value = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LANG"}) {
    // The first variable that is set wins, even when its value is empty, which then means ASCII.
    if (!value) value = KIV_getenv(variable);
  }
  std::string_view locale = kiv::viewOf(value);
  if (locale.empty() || locale == "C") return "ASCII";
  if (kiv::contains(locale, ".")) kiv::takeUntil(locale, '.');
  return kiv::takeUntil(locale, '@');
}

// Returns a copy, so clearing mark_pending in a descriptor does not touch the table.
std::optional<Charset> findCharset(std::string_view name) {
  if (name.empty()) name = localeCharsetName();
  for (const NamedCharset& known : kCharsets) {
    if (kiv::equalsIgnoringCase(known.name, name)) return known.charset;
  }
  return std::nullopt;
}

// The first mark anywhere in the input decides.
std::endian markedOrder(kiv::text::Form form, kiv::ByteView input) {
  // Fixed-width units let each one be tested by itself, without joining surrogates. The bytes FE
  // FF read as 0xFFFE in little-endian order and as 0xFEFF in big-endian order, so big wins.
  const kiv::text::Form units = form == kUtf16 ? kUcs2 : kUcs4;
  for (; !input.empty(); input = input.sub(form == kUtf16 ? 2 : 4)) {
    for (const std::endian order : {kLittle, kBig}) {
      if (kiv::text::decode({units, order}, input).code_point == kByteOrderMark) return order;
    }
  }
  return kLittle;
}

// All or nothing: when the character does not fit, output and room stay as they were and the
// caller can retry it.
bool put(Encoding encoding, char32_t code_point, char*& output, size_t& room) {
  const kiv::text::Encoded encoded = kiv::text::encode(encoding, code_point);
  if (encoded.size > room) return false;
  std::memcpy(output, encoded.bytes, encoded.size);
  output += encoded.size;
  room -= encoded.size;
  return true;
}

}  // namespace

struct KIV_iconv_descriptor {
  Charset from;
  Charset to;
};

// An unknown name and a failed allocation both give KIV_ICONV_INVALID. The caller owns the
// descriptor until KIV_iconv_close.
KIV_iconv_descriptor* KIV_iconv_open(const char* tocode, const char* fromcode) {
  const auto from = findCharset(kiv::viewOf(fromcode));
  const auto to = findCharset(kiv::viewOf(tocode));
  auto descriptor = from && to ? kiv::make<KIV_iconv_descriptor>(*from, *to) : nullptr;
  return descriptor ? descriptor.release() : KIV_ICONV_INVALID;
}

int KIV_iconv_close(KIV_iconv_descriptor* descriptor) {
  if (descriptor != KIV_ICONV_INVALID) kiv::destroy(descriptor);
  return 0;
}

size_t KIV_iconv(KIV_iconv_descriptor* descriptor, const char** inbuf, size_t* inbytesleft, char** outbuf,
                 size_t* outbytesleft) {
  if (!inbuf || !*inbuf) return 0;
  if (!outbuf || !*outbuf || !outbytesleft || *outbytesleft == 0) return KIV_ICONV_FULL;
  const auto input = [&] {
    return kiv::ByteView(reinterpret_cast<const uint8_t*>(*inbuf), inbytesleft ? *inbytesleft : 0);
  };

  auto& [from, to] = *descriptor;
  // Runs once per descriptor, so the input of the first call settles the order for all later ones.
  // The mark is not skipped; it is converted like any other character.
  if (std::exchange(from.mark_pending, false)) from.encoding.order = markedOrder(from.encoding.form, input());
  if (to.mark_pending && !put(to.encoding, kByteOrderMark, *outbuf, *outbytesleft)) return KIV_ICONV_FULL;
  // Cleared only after the mark was written, so a call that found no room for it tries again.
  to.mark_pending = false;

  size_t converted = 0;
  for (; !input().empty(); ++converted) {
    const auto [code_point, size] = kiv::text::decode(from.encoding, input());
    // The pointers move only past converted characters. After this result or KIV_ICONV_FULL, the
    // caller can go on from where they stand with more input or more room.
    if (size == 0) return KIV_ICONV_INCOMPLETE;
    if (!put(to.encoding, code_point, *outbuf, *outbytesleft)) return KIV_ICONV_FULL;
    *inbuf += size;
    *inbytesleft -= size;
  }
  return converted;
}

char* KIV_iconv_string(const char* tocode, const char* fromcode, const char* text, size_t length) {
  constexpr size_t kTerminatorSize = 4;  // Ends a text of any unit width.
  // Here a missing name means UTF-8, whereas KIV_iconv_open takes an empty one from the locale.
  const auto or_utf8 = [](const char* name) { return name && *name != '\0' ? name : "UTF-8"; };
  const auto from = findCharset(or_utf8(fromcode));
  const auto to = findCharset(or_utf8(tocode));
  if (!from || !to) return nullptr;

  KIV_iconv_descriptor descriptor{*from, *to};
  kiv::Buffer<char> result;
  size_t written = 0;
  // Each round continues where the last one stopped, as KIV_iconv advances text and length. Three
  // Latin-1 'é' to UTF-8 start with capacity 3: one fits and written is 2; capacity 6 then takes
  // the other two.
  for (size_t capacity = length;; capacity *= 2) {
    const auto size = kiv::checkedAdd(capacity, kTerminatorSize);
    if (!size || !kiv::reallocate(result, *size)) return nullptr;
    char* output = result.get() + written;
    size_t room = capacity - written;
    // Without the length test, an empty text would have capacity 0, report a full buffer and
    // double 0 forever. An incomplete character at the end is dropped.
    const bool full = length > 0 && KIV_iconv(&descriptor, &text, &length, &output, &room) == KIV_ICONV_FULL;
    written = capacity - room;
    if (!full) break;
  }
  // Fits because every allocation is kTerminatorSize larger than capacity.
  std::memset(result.get() + written, 0, kTerminatorSize);
  return result.release();
}
