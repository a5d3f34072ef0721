/*
 * Exercises the small services beside the streams and threads: the data queue, GUID text, pointer
 * list, aligned memory, library loader, locales and platform queries. Several tests pair a
 * functional check with an allocation or leak count, and there the declaration order matters,
 * since locals are destroyed in reverse. Most inputs are small enough to trace by hand, and the
 * expected values depend on exact packet sizes, buffer sizes or offsets.
 */
#include <cstring>
#include <numeric>

#include "base/data_queue.h"
#include "base/pointer_list.h"
#include "base/power_of_two.h"
#include "support/test.h"

// C linkage keeps the symbol name unmangled, so a lookup of "onlyDecorated" can find it by adding
// the underscore.
extern "C" int _onlyDecorated() { return 5; }

namespace kiv::test {
namespace {

std::string drain(KIV_DataQueue* queue, size_t most) {
  std::string bytes(most, '\0');
  // Cuts the string to what was actually read, so callers may ask for more than the queue holds.
  bytes.resize(KIV_DataQueueRead(queue, bytes.data(), most));
  return bytes;
}

TEST(DataQueue, KeepsOrderAndRecyclesPackets) {
  // Declared before the queue, and so destroyed after it.
  const LeakCheck leaks;
  const DataQueuePtr queue(KIV_DataQueueCreate(4, 13));
  // Starts after the queue is created, so the packets reserved then are not counted.
  const AllocationCounter allocations;
  for (int round = 0; round < 10; ++round) {
    KIV_DataQueueWrite(queue.get(), "abcdefghi", 9);
    EXPECT_EQ(drain(queue.get(), 5), "abcde");
    // The previous tail holds only "i", so "jkl" fills it and "mnop" takes one more packet. At
    // most three packets of four bytes are in use, within the 13 bytes reserved at creation.
    KIV_DataQueueWrite(queue.get(), "jklmnop", 7);
    EXPECT_EQ(KIV_DataQueueCount(queue.get()), 11u);
    EXPECT_EQ(drain(queue.get(), 99), "fghijklmnop");
  }
  KIV_DataQueueWrite(queue.get(), "dropped", 7);
  // A slack of one byte keeps one packet. The five bytes written next need two, which explains the
  // single allocation.
  KIV_DataQueueClear(queue.get(), 1);
  EXPECT_EQ(allocations.count(), 0);
  KIV_DataQueueWrite(queue.get(), "12345", 5);
  EXPECT_EQ(allocations.count(), 1);
  EXPECT_EQ(drain(queue.get(), 99), "12345");
  EXPECT_FAILS(KIV_DataQueueWrite(nullptr, "", 0), -1, invalid("queue"));
}

TEST(DataQueue, WritesAllOrNothing) {
  forEachFailingAllocation([](const FailingAllocation&) {
    const DataQueuePtr queue(KIV_DataQueueCreate(4, 8));
    if (!queue) return;
    ASSERT_EQ(KIV_DataQueueWrite(queue.get(), "ab", 2), 0);
    // The 15 bytes need four packets while the slack of 8 covers two. If a later packet cannot be
    // had, the bytes already placed must be taken back, leaving "ab".
    const bool written = KIV_DataQueueWrite(queue.get(), "cdefghijklmno", 13) == 0;
    EXPECT_STREQ(KIV_GetError(), written ? "" : kOutOfMemory);
    EXPECT_EQ(drain(queue.get(), 99), written ? "abcdefghijklmno" : "ab");
  });
}

TEST(Guid, HasATextForm) {
  // Digits are read in pairs and anything that is no hex digit counts as 0, so "1x2y3" gives the
  // bytes 10 and 20 and the odd 3 is dropped. Output stops at whole bytes: size 10 holds four of
  // them and the terminator, size 2 not even one.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"000102030405060708090A0B0C0D0E0Fff", 99, "000102030405060708090a0b0c0d0e0f"},
      {"1x2y3", 10, "10200000"},
      {"ff", 2, ""}};
  for (const auto& [text, size, expected] : cases) {
    std::vector<char> buffer(size);
    KIV_GUIDToString(KIV_GUIDFromString(text), buffer.data(), size);
    EXPECT_STREQ(buffer.data(), expected);
  }
}

TEST(PointerList, RemovesTheNewestMatch) {
  const LeakCheck leaks;
  int a, b;
  KIV_PtrList* list = nullptr;
  for (int* item : {&a, &b, &a}) KIV_PtrListPush(&list, item);
  // The list runs a, b, a with the newest first. Removing the newest a brings b to the front;
  // removing the oldest would leave a there.
  KIV_PtrListRemove(&list, &a);
  EXPECT_EQ(list->data, &b);
  for (int* item : {&a, &a, &b}) KIV_PtrListRemove(&list, item);
  EXPECT_EQ(list, nullptr);
}

static_assert(KIV_NextPowerOfTwo(-3) == 1 && KIV_NextPowerOfTwo(5) == 8 && KIV_NextPowerOfTwo(64) == 64);
// The next power, 2^31, does not fit an int32_t and wraps to the minimum.
static_assert(KIV_NextPowerOfTwo(INT32_MAX) == INT32_MIN);

TEST(AlignedMemory, KeepsItsBytesWhenTheAllocatorShiftsIt) {
  // Fresh blocks are aligned to 16 bytes and resized ones only to 8.
  alignas(16) static uint8_t arena[512];
  KIV_SetMemoryFunctions([](size_t) -> void* { return arena; }, calloc,
                         [](void* block, size_t) { return std::memmove(arena + 264, block, 128); }, [](void*) {});
  auto* block = static_cast<uint8_t*>(KIV_SIMDAlloc(32));
  std::iota(block, block + 32, 1);
  const std::vector before(block, block + 32);
  // Room for alignment would push this size past SIZE_MAX. The refusal must leave the old block
  // valid, since it is resized next.
  EXPECT_EQ(KIV_SIMDRealloc(block, SIZE_MAX - 20), nullptr);
  block = static_cast<uint8_t*>(KIV_SIMDRealloc(block, 64));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % KIV_SIMDGetAlignment(), 0u);
  EXPECT_EQ(std::vector(block, block + 32), before);
  EXPECT_EQ(KIV_SIMDAlloc(SIZE_MAX), nullptr);
}

TEST(Loader, FindsPlainAndDecoratedNames) {
  const LeakCheck leaks;
  void* self = KIV_LoadObject(nullptr);
  EXPECT_NE(KIV_LoadFunction(self, "strlen"), nullptr);
  EXPECT_EQ(KIV_LoadFunction(self, "onlyDecorated"), reinterpret_cast<void*>(_onlyDecorated));
  // The long name must appear uncut in the error message.
  const std::string name(200, 'n');
  EXPECT_EQ(KIV_LoadFunction(self, name.c_str()), nullptr);
  EXPECT_THAT(KIV_GetError(), testing::StartsWith("Failed loading " + name + ": "));
  KIV_UnloadObject(self);
  EXPECT_EQ(KIV_LoadObject("libnone.so"), nullptr);
  EXPECT_THAT(KIV_GetError(), testing::StartsWith("Failed loading libnone.so: libnone.so"));
}

TEST(Locales, ComeFromTheHintOrTheSystem) {
  // Blank entries are skipped, and only the last part after an underscore is the country, so
  // "zh_Hant_TW" loses its script. In "it x_CH" what follows the space is ignored up to the
  // underscore.
  const std::pair<const char*, const char*> cases[] = {{nullptr, "en/ "},
                                                       {"en_US, fr", "en/US fr "},
                                                       {"zh_Hant_TW", "zh/TW "},
                                                       {",de,, ,it x_CH,", "de it/CH "},
                                                       {"", ""}};
  for (const auto& [text, expected] : cases) {
    const ScopedHint hint("KIV_PREFERRED_LOCALES", text);
    const Buffer<KIV_Locale> locales(KIV_GetPreferredLocales());
    std::string listed;
    // An entry without a language ends the list. The country may be null, or empty as in the
    // system's "en/ ".
    for (const KIV_Locale* l = locales.get(); l && l->language; ++l) {
      listed += l->language + (l->country ? "/" + std::string(l->country) : "") + " ";
    }
    EXPECT_EQ(listed, expected);
  }
}

TEST(Platform, ShapesTheBackEndsAnswers) {
  // Starts at 0 so that the -1 for an unknown charge shows the value was written.
  int percent = 0;
  EXPECT_EQ(KIV_GetPowerInfo(nullptr, &percent), KIV_POWERSTATE_UNKNOWN);
  EXPECT_EQ(percent, -1);
  EXPECT_EQ(KIV_OpenURL("x"), 7);
  EXPECT_FAILS(KIV_OpenURL(nullptr), -1, invalid("url"));
  EXPECT_GE(KIV_GetCPUCount(), 1);
  EXPECT_GT(KIV_GetSystemRAM(), 0);
}

}  // namespace
}  // namespace kiv::test
