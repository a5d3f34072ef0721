/*
 * Tests reading, writing and seeking through the common stream interface, over memory blocks,
 * files and a bare stream. The cases follow the position closely, since it decides how much a
 * later transfer can move. File tests work in a temporary directory and also cover how names are
 * resolved, first in storage and then among the assets. Loading a whole file is repeated with
 * simulated allocation failures and with a stream that does not know its size.
 */
#include <cstring>

#include "base/stream/stream_ptr.h"
#include "fake_layers.h"

namespace kiv::test {
namespace {

TEST(MemoryStream, SeeksWithinItsBlock) {
  char block[10] = {};
  const StreamPtr stream(KIV_RWFromMem(block, sizeof block));
  // Positions carry over between steps and are clamped to 0 and 10. From position 5, INT64_MIN
  // gives 0; from the end, INT64_MAX would overflow and gives 10.
  const struct {
    int64_t offset;
    int whence;
    int64_t position;
  } steps[] = {{-5, 0, 0}, {100, 0, 10}, {-3, 2, 7}, {-2, 1, 5}, {INT64_MIN, 1, 0}, {INT64_MAX, 2, 10}};
  for (const auto& step : steps) EXPECT_EQ(KIV_RWseek(stream.get(), step.offset, step.whence), step.position);
  EXPECT_FAILS(KIV_RWseek(stream.get(), 0, 3), -1, "Unknown value for 'whence'");
  // Pointer and size are both unusable here, and the pointer is reported first.
  EXPECT_FAILS(KIV_RWFromMem(nullptr, 0), nullptr, invalid("mem"));
  EXPECT_FAILS(KIV_RWFromConstMem(block, 0), nullptr, invalid("size"));
}

TEST(MemoryStream, WritesWholeObjectsAndReadsPartialOnes) {
  char block[11] = "..........";
  // Leaves out the array's last byte, so the terminator survives for the string comparison below.
  const StreamPtr stream(KIV_RWFromMem(block, 10));
  KIV_RWseek(stream.get(), 1, KIV_RW_SEEK_SET);
  EXPECT_EQ(KIV_RWwrite(stream.get(), "", 0, 9), 9u);
  // The product is 2^64 and would wrap to 0, so the request must be refused by size and count, not
  // by their product.
  EXPECT_EQ(KIV_RWwrite(stream.get(), "", SIZE_MAX / 2 + 1, 2), 0u);
  // Here the product wraps to 4, which would look like one object. Nine bytes are left, so two
  // whole objects fit and the position becomes 9.
  EXPECT_EQ(KIV_RWwrite(stream.get(), "abcdefghijkl", 4, SIZE_MAX / 4 + 2), 2u);
  EXPECT_STREQ(block, ".abcdefgh.");
  EXPECT_EQ(KIV_RWread(stream.get(), block, SIZE_MAX / 2 + 2, 2), 0u);
  EXPECT_EQ(KIV_RWtell(stream.get()), 9);
  // A single byte is left. It is consumed as the low byte of the value and the missing ones read
  // as 0.
  EXPECT_EQ(KIV_ReadLE32(stream.get()), uint32_t{'.'});
  EXPECT_EQ(KIV_RWtell(stream.get()), 10);

  const StreamPtr fixed(KIV_RWFromConstMem("x", 1));
  EXPECT_FAILS(KIV_WriteU8(fixed.get(), 1), 0u, "Can't write to read-only memory");
}

TEST(FileStream, RoundTripsValuesInBothByteOrders) {
  const TemporaryDirectory directory;
  const LeakCheck leaks;
  const StreamPtr owner(KIV_RWFromFile("values", "w+b"));
  KIV_RWops* file = owner.get();
  EXPECT_EQ(KIV_WriteU8(file, 'a') + KIV_WriteBE16(file, 0x6263) + KIV_WriteLE16(file, 0x6564) +
                KIV_WriteBE32(file, 0x66676869) + KIV_WriteLE32(file, 0x6D6C6B6A) +
                KIV_WriteBE64(file, 0x3031323334353637) + KIV_WriteLE64(file, 0x3031323334353637),
            7u);
  // C requires a seek between writing and reading on the same file. It also flushes, which lets
  // the contents be read by name below.
  KIV_RWseek(file, 1, KIV_RW_SEEK_SET);
  EXPECT_EQ(KIV_RWsize(file), 29);
  EXPECT_EQ(directory.read("values"), "abcdefghijklm0123456776543210");
  EXPECT_EQ(KIV_ReadLE16(file), 0x6362);
  EXPECT_EQ(KIV_ReadBE16(file), 0x6465);
  EXPECT_EQ(KIV_ReadBE32(file), 0x66676869u);
  EXPECT_EQ(KIV_ReadLE32(file), 0x6D6C6B6Au);
  // Both reads give the same value whichever is evaluated first, because the last 16 bytes form a
  // palindrome.
  EXPECT_EQ(KIV_ReadLE64(file), KIV_ReadBE64(file));
  EXPECT_FAILS(KIV_ReadU8(file), 0, "");
  EXPECT_FAILS(KIV_RWseek(file, -1, KIV_RW_SEEK_SET), -1, "Error seeking in datastream");
}

TEST(FileStream, ReportsWhatItCannotOpenOrStore) {
  const TemporaryDirectory directory;
  const LeakCheck leaks;
  EXPECT_FAILS(KIV_RWFromFile("x", ""), nullptr, "KIV_RWFromFile(): No file or no mode specified");
  EXPECT_FAILS(KIV_RWFromFile(".", "r"), nullptr, "./. is not a regular file or pipe");
  EXPECT_FAILS(KIV_RWFromFile("/no/such", "r"), nullptr, "no asset /no/such");

  const StreamPtr read_only(KIV_RWFromFile(directory.write("victim", "data").c_str(), "r"));
  EXPECT_FAILS(KIV_WriteU8(read_only.get(), 1), 0u, "Error writing to datastream");
  KIV_RWops* full = KIV_RWFromFP(std::fopen("/dev/full", "w"), true);
  // The byte only reaches the C buffer, so the full device is not noticed until closing flushes
  // it.
  KIV_WriteU8(full, 1);
  EXPECT_FAILS(KIV_RWclose(full), -1, "Error writing to datastream");

  // Cut to 4095 bytes, the joined path would end in "victim".
  const std::string storage = "." + std::string(4087, '/');
  layers.storage = storage.c_str();
  EXPECT_FAILS(KIV_RWFromFile("victim2", "w"), nullptr, "no asset victim2");
  EXPECT_EQ(directory.read("victim"), "data");
  // Without storage a relative name goes to the assets, even though the file exists. The reset
  // also drops the pointer into the local string.
  layers.storage = nullptr;
  EXPECT_FAILS(KIV_RWFromFile("victim", "r"), nullptr, "no asset victim");
}

TEST(LoadFile, ReadsToTheEndWhateverTheSizeSays) {
  const TemporaryDirectory directory;
  const std::string contents(3000, 'k');
  directory.write("file", contents);
  for (const bool sized : {true, false}) {
    forEachFailingAllocation([&](const FailingAllocation& failure) {
      KIV_RWops* stream = KIV_RWFromFile("file", "rb");
      // With the size unknown, the loader has to grow its buffer until a read finds the end.
      if (stream && !sized) stream->size = [](KIV_RWops*) { return int64_t{-1}; };
      size_t size = 1;
      const Buffer<char> text(static_cast<char*>(KIV_LoadFile_RW(stream, &size, true)));
      if (failure.happened()) {
        EXPECT_FALSE(text);
        // If opening the file was what failed, the loader received a null stream. The pointer is
        // only tested for null, as the loader was told to close the stream.
        EXPECT_EQ(KIV_GetError(), stream ? kOutOfMemory : invalid("src"));
      } else {
        // Compares as a C string, so the loader must add a terminator, which the reported size
        // leaves out.
        EXPECT_EQ(text.get(), contents);
        EXPECT_EQ(size, contents.size());
      }
    });
  }
}

TEST(PlainStream, ClosesByFreeingItselfUnlessTheApplicationSaysOtherwise) {
  const LeakCheck leaks;
  KIV_RWops* stream = KIV_AllocRW();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->kind, uint32_t{KIV_RWOPS_PLAIN});
  EXPECT_EQ(stream->read, nullptr);
  EXPECT_EQ(KIV_RWclose(stream), 0);
}

}  // namespace
}  // namespace kiv::test
