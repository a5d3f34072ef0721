/*
 * Checks conversion between encodings, first of whole strings from a table, repeated with failing
 * allocations, then with a converter whose pointers and counts show how far each call got. The
 * last test lets the environment choose the encoding that an empty name stands for.
 */
#include "base/support/owned.h"
#include "support/test.h"

namespace kiv::test {
namespace {

using namespace std::string_literals;

TEST(Iconv, ConvertsWholeTexts) {
  // Replaces what is not accepted as a character. In the row with bars these are two overlong
  // forms, a surrogate, a value above U+10FFFF and U+FFFF, one mark each. A sequence cut off by
  // the end of the input, as in "a\xE2\x82", is dropped without a mark.
  const std::string bad = "\uFFFD";
  const struct {
    const char* from;
    std::string input;
    const char* to;
    std::string output;
  } cases[] = {
      {"utf-8", "é€", "ISO-8859-1", "\xE9?"},
      {nullptr, "é", "ASCII", "?"},
      {"ASCII", "\xC1", "", "A"},
      {"UTF-8", "\xC0\x80|\xE0\x9F\xBF|\xED\xA0\x80|\xF4\x90\x80\x80|\xEF\xBF\xBF", "UTF-8",
       bad + "|" + bad + "|" + bad + "|" + bad + "|" + bad},
      {"UTF-8", "\xE2(\xA1\xF8", "UTF-8", bad + "(" + bad + bad},
      {"UTF-8", "a\xE2\x82", "UTF-8", "a"},
      {"UTF-8", "A", "UTF-16", "\xFF\xFE\x41\0"s},
      {"UTF-8", "A", "UTF-32", "\xFF\xFE\0\0\x41\0\0\0"s},
      {"UTF-8", "😀", "UTF-16BE", "\xD8\x3D\xDE\0"s},
      {"UTF-8", "😀A", "UCS-2", "\xFF\xFD\0A"s},
      {"UTF-16LE", "\x3D\xD8\0\xDE"s, "UTF-8", "😀"},
      {"UTF-16LE", "\x3D\xD8\x41\0\0\xDC\x42\0"s, "UTF-8", bad + bad + "B"},
      {"UTF-16", "A\0"s, "UTF-8", "A"},
      {"UTF-16", "\0A\xFE\xFF"s, "UTF-8", "A\uFEFF"},
      {"UTF-32", "\0\0\xFE\xFF\0\0\0A"s, "UTF-8", "\uFEFFA"},
      {"UCS-4", "\x7F\0\0\1\x80\0\0\0"s, "WCHAR_T", "\1\0\0\x7F\xFD\xFF\0\0"s},
      {"UCS-4", "\0\x11\0\0"s, "UTF-32BE", "\0\0\xFF\xFD"s},
      {"UTF-16LE", "", "UTF-16", ""},
  };
  for (const auto& [from, input, to, output] : cases) {
    forEachFailingAllocation(
        [&, &from = from, &input = input, &to = to, &output = output](const FailingAllocation& failure) {
          const Buffer<char> result(KIV_iconv_string(to, from, input.data(), input.size()));
          ASSERT_EQ(!result, failure.happened());
          if (!result) return;
          // Reads four bytes past the text: the result must end in enough zeros to terminate even
          // a UTF-32 string.
          EXPECT_EQ(std::string(result.get(), output.size() + 4), output + "\0\0\0\0"s);
        });
  }
}

TEST(Iconv, StopsOnWholeCharactersAndWritesOneMark) {
  KIV_iconv_descriptor* converter = KIV_iconv_open("UTF-16", "UTF-8");
  char buffer[8];
  const char* in = "ab\xE2\x82";
  char* out = buffer;
  size_t in_left = 4;
  // Room for the two-byte order mark but not for a UTF-16 letter after it, so the call stops as
  // full with all four input bytes unread.
  size_t out_left = 3;
  EXPECT_EQ(KIV_iconv(converter, &in, nullptr, &out, &out_left), 0u);
  EXPECT_EQ(KIV_iconv(converter, &in, &in_left, &out, &out_left), KIV_ICONV_FULL);
  EXPECT_EQ(in_left, 4u);
  // What the buffer of 8 has left after the mark. "ab" needs four bytes of it, so this time the
  // input ends the call, and the pointer stays at the start of the unfinished character.
  out_left = 6;
  EXPECT_EQ(KIV_iconv(converter, &in, &in_left, &out, &out_left), KIV_ICONV_INCOMPLETE);
  EXPECT_STREQ(in, "\xE2\x82");
  EXPECT_EQ(std::string(buffer, out), "\xFF\xFE\x61\0b\0"s);
  KIV_iconv_close(converter);
  EXPECT_EQ(KIV_iconv_open("UTF-8", "EBCDIC"), KIV_ICONV_INVALID);
  EXPECT_EQ(KIV_iconv_close(KIV_ICONV_INVALID), 0);
}

TEST(Iconv, AnEmptyNameIsTheLocales) {
  // With the other two unset, LANG decides whenever LC_ALL is unset too. The encoding is the part
  // between the dot and the "@".
  const ScopedEnv ctype("LC_CTYPE", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "de_DE.ISO-8859-1@euro");
  // Only an unset LC_ALL falls through to LANG, where é is the byte E9. An empty one or "C" gives
  // an encoding without é, hence "?".
  const std::pair<const char*, std::string> cases[] = {{nullptr, "\xE9"}, {"", "?"}, {"C", "?"}, {"UTF-8", "é"}};
  for (const auto& [all, expected] : cases) {
    const ScopedEnv env("LC_ALL", all);
    KIV_iconv_descriptor* converter = KIV_iconv_open("", "UTF-8");
    char buffer[2];
    const char* in = "é";
    char* out = buffer;
    size_t in_left = 2;
    size_t out_left = 2;
    // The result counts characters, not bytes: é is two bytes long here and still counts as 1.
    EXPECT_EQ(KIV_iconv(converter, &in, &in_left, &out, &out_left), 1u);
    EXPECT_EQ(std::string(buffer, out), expected);
    KIV_iconv_close(converter);
  }
}

}  // namespace
}  // namespace kiv::test
