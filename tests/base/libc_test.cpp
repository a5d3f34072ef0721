/*
 * Checks the library's counterparts of C functions: allocation, checksums, character classes,
 * strings, number formatting and environment variables. The expectations lean towards edge cases
 * such as zero sizes, overflow and truncation. The tests share no variables, but the allocation
 * count is global, so the allocator test measures against a baseline. Character classes are
 * compared with the host's own functions over the whole range those accept.
 */
#include <cctype>
#include <climits>

#include "base/support/owned.h"
#include "support/test.h"

namespace kiv::test {
namespace {

TEST(Allocator, CountsLiveBlocks) {
  KIV_ClearError();
  const int baseline = KIV_GetNumAllocations();
  // Zero sizes must still yield blocks. The last entry counts once, because the realloc takes over
  // the block from the inner malloc.
  void* blocks[] = {KIV_malloc(0), KIV_calloc(0, 16), KIV_realloc(nullptr, 0), KIV_realloc(KIV_malloc(1), 64)};
  EXPECT_THAT(blocks, testing::Each(testing::NotNull()));
  EXPECT_EQ(KIV_calloc(SIZE_MAX, 2), nullptr);
  EXPECT_EQ(KIV_GetNumAllocations(), baseline + 4);
  for (void* block : blocks) KIV_free(block);
  KIV_free(nullptr);
  EXPECT_EQ(KIV_GetNumAllocations(), baseline);

  KIV_malloc_func original = nullptr;
  KIV_malloc_func current = nullptr;
  KIV_GetOriginalMemoryFunctions(&original, nullptr, nullptr, nullptr);
  EXPECT_FAILS(KIV_SetMemoryFunctions(original, nullptr, nullptr, nullptr), -1, invalid("calloc_func"));
  KIV_GetMemoryFunctions(&current, nullptr, nullptr, nullptr);
  // The refused call passed the original malloc, so the two would be equal if it had installed
  // part of the set.
  EXPECT_NE(current, original);
}

TEST(Checksums, MatchTheStandardsAndContinue) {
  // The first result seeds the second call, so the two pieces must give the standard check value
  // of "123456789".
  EXPECT_EQ(KIV_crc16(KIV_crc16(0, "12345", 5), "6789", 4), 0xBB3D);
  EXPECT_EQ(KIV_crc32(KIV_crc32(0, "12345", 5), "6789", 4), 0xCBF43926);
  EXPECT_EQ(KIV_crc32(77, nullptr, 0), 77u);
}

TEST(CharacterClasses, AreThoseOfTheCLocale) {
  const std::pair<int (*)(int), int (*)(int)> classes[] = {
      {KIV_isalpha, isalpha}, {KIV_isdigit, isdigit}, {KIV_isxdigit, isxdigit}, {KIV_isspace, isspace},
      {KIV_isblank, isblank}, {KIV_isupper, isupper}, {KIV_islower, islower},   {KIV_isprint, isprint},
      {KIV_isgraph, isgraph}, {KIV_iscntrl, iscntrl}, {KIV_isalnum, isalnum},   {KIV_ispunct, ispunct}};
  // C defines these functions only for EOF, which is -1 here, and for the values of unsigned char.
  for (int c = -1; c < 256; ++c) {
    // The C functions may return any nonzero value for a match, so only the truth of the results
    // is compared.
    for (const auto& [ours, theirs] : classes) EXPECT_EQ(ours(c) != 0, theirs(c) != 0) << c;
    EXPECT_EQ(KIV_toupper(c), toupper(c));
    EXPECT_EQ(KIV_tolower(c), tolower(c));
  }
}

TEST(Strings, BoundedCopiesReturnTheLengthTheyWanted) {
  char text[6] = "";
  EXPECT_EQ(KIV_strlcpy(text, "abc", 0), 3u);
  EXPECT_EQ(KIV_strlcpy(text, "abc", sizeof text), 3u);
  // Seven characters are wanted but five fit before the terminator, which leaves "abcde".
  EXPECT_EQ(KIV_strlcat(text, "defg", sizeof text), 7u);
  // The size 2 ends inside the existing text, so nothing is appended and the result is 2 + 2.
  EXPECT_EQ(KIV_strlcat(text, "xy", 2), 4u);
  EXPECT_STREQ(KIV_strupr(KIV_strrev(text)), "EDCBA");
  wchar_t wide[4];
  EXPECT_EQ(KIV_wcslcpy(wide, L"a", 4) + KIV_wcslcat(wide, L"bcd", 4), 5u);
  EXPECT_STREQ(Buffer<wchar_t>(KIV_wcsdup(wide)).get(), L"abc");
}

TEST(Strings, Utf8CopiesEndOnWholeCharacters) {
  // The euro sign takes three bytes. With size 4 the terminator leaves room for "a" and two of
  // them, so the whole sign is left out. In the last case the stray continuation byte takes the é
  // before it along, although everything would fit.
  const struct {
    const char* text;
    size_t size;
    std::string copied;
  } cases[] = {{"a€", 5, "a€"},   {"a€", 4, "a"}, {"a€", 3, "a"},
               {"€", 3, ""},      {"abc", 1, ""}, {"\x80\x80", 9, "\x80\x80"},
               {"aé\x80", 9, "a"}};
  for (const auto& [text, size, copied] : cases) {
    std::vector<char> buffer(size);
    EXPECT_EQ(KIV_utf8strlcpy(buffer.data(), text, size), copied.size());
    EXPECT_EQ(buffer.data(), copied);
  }
  EXPECT_EQ(KIV_utf8strlcpy(nullptr, "abc", 0), 0u);
  EXPECT_EQ(KIV_utf8strlen("éx"), 2u);
  EXPECT_EQ(KIV_utf8strnlen("éx", 1), 1u);
}

TEST(Strings, NumbersBecomeText) {
  char text[72];
  EXPECT_STREQ(KIV_itoa(-255, text, 16), "-FF");
  EXPECT_STREQ(KIV_uitoa(UINT_MAX, text, 36), "1Z141Z3");
  EXPECT_STREQ(KIV_ultoa(0, text, 2), "0");
  // The magnitude of LLONG_MIN does not fit a long long, so negating the value first would
  // overflow.
  EXPECT_STREQ(KIV_lltoa(LLONG_MIN, text, 10), "-9223372036854775808");
  EXPECT_EQ(KIV_abs(INT_MIN), INT_MIN);
  EXPECT_EQ(KIV_snprintf(text, 8, nullptr), 0);
  EXPECT_STREQ(text, "");

  EXPECT_EQ(forEachFailingAllocation([](const FailingAllocation& failure) {
              char* wide = nullptr;
              const int length = KIV_asprintf(&wide, "%*d", 100, 7);
              EXPECT_EQ(length, failure.happened() ? -1 : 100);
              EXPECT_STREQ(wide, failure.happened() ? nullptr : (std::string(99, ' ') + "7").c_str());
              KIV_free(wide);
            }),
            2);
}

TEST(Environment, RefusesMalformedNames) {
  // The cast gives the list a single element type; a bare nullptr beside string literals would
  // stop its deduction.
  for (const char* name : {static_cast<const char*>(nullptr), "", "A=B"}) EXPECT_EQ(KIV_setenv(name, "1", true), -1);
  EXPECT_EQ(KIV_setenv("A", nullptr, true), -1);
  // Without permission to overwrite, the second call still succeeds but keeps "1".
  EXPECT_EQ(KIV_setenv("A", "1", true) + KIV_setenv("A", "2", false), 0);
  EXPECT_STREQ(KIV_getenv("A"), "1");
  EXPECT_EQ(KIV_getenv(nullptr), nullptr);
}

}  // namespace
}  // namespace kiv::test
