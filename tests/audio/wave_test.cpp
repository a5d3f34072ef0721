/*
 * Builds WAVE files in memory as strings, loads them with KIV_LoadWAV_RW and compares the samples
 * or the error text. Small helpers nest into each other: packed numbers go into chunks, chunks
 * into a RIFF, and a declared length can be made to differ from the bytes that follow. The
 * fixture's load sets the hints of one case, loads, and resets them, so tables of cases can run in
 * a row. Expected sounds are byte strings too, so a prefix of one stands for a decode that stopped
 * early.
 */
#include <map>

#include "audio/signals.h"
#include "base/stream/stream_ptr.h"

namespace kiv::test {
namespace {

using namespace std::string_literals;
using std::string;
using Hints = std::map<string, const char*>;

enum Tag : uint16_t { kPcm = 1, kMs = 2, kFloat = 3, kALaw = 6, kMuLaw = 7, kIma = 17, kExtensible = 0xFFFE };

// Keeps the first sizeof(Value) bytes of each number, the low ones on a little-endian machine.
// Negative and unsigned values can thus share a list: as u16, -200 gives 38 FF and 40000 gives 40
// 9C.
template <class Value>
string packed(std::initializer_list<int64_t> values) {
  string bytes;
  for (const int64_t value : values) bytes.append(reinterpret_cast<const char*>(&value), sizeof(Value));
  return bytes;
}
constexpr auto u8 = packed<uint8_t>;
constexpr auto u16 = packed<uint16_t>;
constexpr auto u32 = packed<uint32_t>;

// The length is the caller's claim and is not checked against what follows, which lets tests
// declare too much or too little.
string header(const char* code, int64_t length) { return code + u32({length}); }
// An odd body gets a zero byte behind it that the length leaves out: "abc" has length 3 but takes
// 12 bytes with its header.
string chunk(const char* code, const string& body) {
  return header(code, std::ssize(body)) + body + string(body.size() % 2, '\0');
}
string riff(const string& chunks) { return chunk("RIFF", "WAVE" + chunks); }
string data(const string& body) { return chunk("data", body); }
string fact(int frames) { return chunk("fact", u32({frames})); }

// Without an extension even its size field is left out, so the body is 16 bytes and the chunk 24.
// The byte rate is written as 0, which the loader accepts.
string fmt(int tag, int channels, int align, int bits, const string& extension = "", int64_t rate = 8000) {
  const string tail = extension.empty() ? "" : u16({std::ssize(extension)}) + extension;
  return chunk("fmt ", u16({tag, channels}) + u32({rate, 0}) + u16({align, bits}) + tail);
}

// Makes the 22 bytes behind the extension size: valid bits, a channel mask of 0, and a GUID whose
// first four bytes are the tag. Tag 0x55 gives 00000055-0000-0010-800000aa00389b71.
string extensible(int tag, int valid_bits = 0) {
  return u16({valid_bits}) + u32({0, tag}) + u8({0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
}

const string kPresets = u16({256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232});
// With frames at 0 a block yields all it holds; a 3 stops each block after three frames. The
// extension is 32 bytes: two numbers and seven coefficient pairs.
string msFmt(int channels, int align, int frames = 0) {
  return fmt(kMs, channels, align, 4, u16({frames, 7}) + kPresets);
}

const string kMono8 = fmt(kPcm, 1, 1, 8);
const string kStereo16 = fmt(kPcm, 2, 4, 16);

// Stereo blocks with what they decode to.
const string kMsBlock = u8({5, 3}) + u16({20, 40000, -101, 300, 50, -200}) + u8({0x78, 0xF1, 0x10});
// The block's header holds the newer sample first, but the older is played first, so 50 and -200
// lead. The left nibble 7 then uses pair 5: (-101 * 460 + 50 * -208) / 256 = -222, plus 7 * 20
// gives -82. On the right, nibble 8 means -8 times a step of 40000, which clamps to -32768; read
// as a signed number, that step would clamp to the other end.
const string kMsSound = u16({50, -200, -101, 300, -82, -32768, -112, 32767, -92, 16383});
const string kImaBlock = u16({100, 20, -30000, 200}) + u8({0x07, 0x3C, 0xF5, 0x81, 0x62, 0x9A, 0x4E, 0xDB});
// One frame comes from the header and eight from the nibbles, low nibble first. Left starts at 100
// with step index 20, a step of 50, and nibble 7 adds 6 + 50 + 25 + 12 = 93, giving 193. The right
// index 200 is beyond the table and is held at 88, whose step 32767 makes nibble 2 add 20478 to
// -30000.
const string kImaSound =
    u16({100, -30000, 193, -9522, 206, 32767, 97, 12289, 199, 1117, 345, -32768, 52, 4094, 178, -24575, 140, -32768});

const Hints kVeryStrict = {{"TRUNCATION", "verystrict"}};
const Hints kStrict = {{"TRUNCATION", "strict"}};
const Hints kDropFrame = {{"TRUNCATION", "dropframe"}};
const Hints kStrictFact = {{"FACT_CHUNK", "strict"}};
const Hints kFactTruncates = {{"FACT_CHUNK", "truncate"}};

// The lengths inside the file stay as they were, so it claims more than it holds.
string cut(const string& file, size_t missing) { return file.substr(0, file.size() - missing); }

StreamPtr streamOver(const string& file) {
  return StreamPtr(KIV_RWFromConstMem(file.data(), static_cast<int>(file.size())));
}

class Wave : public testing::Test {
 protected:
  // The samples, or the error text.
  string load(KIV_RWops* stream, const Hints& hints = {}) {
    for (const auto& [name, value] : hints) KIV_SetHint(("KIV_WAVE_" + name).c_str(), value);
    uint8_t* samples = nullptr;
    // Starts at 1 so that a failed load that leaves the length alone is noticed: samples must be
    // null exactly when the length is 0, which also holds for a sound without data.
    uint32_t length = 1;
    const bool loaded = KIV_LoadWAV_RW(stream, 0, &spec_, &samples, &length) == &spec_;
    const string result = loaded ? string(samples, samples + length) : KIV_GetError();
    EXPECT_EQ(samples == nullptr, length == 0);
    EXPECT_TRUE(loaded || !samples);
    KIV_FreeWAV(samples);
    // The hints are global, so they are reset before the next case can see them.
    for (const auto& [name, value] : hints) KIV_ResetHint(("KIV_WAVE_" + name).c_str());
    return result;
  }
  // The temporary stream lives until the inner load has returned, and as that passes 0 for
  // closing, the StreamPtr is the one to close it.
  string load(const string& file, const Hints& hints = {}) { return load(streamOver(file).get(), hints); }

  struct Case {
    string file;
    string result;
    Hints hints = {};
  };

  void expectAll(const std::vector<Case>& cases) {
    for (const Case& row : cases) EXPECT_EQ(load(row.file, row.hints), row.result) << "row " << &row - cases.data();
  }

  KIV_AudioSpec spec_{};
};

TEST_F(Wave, DecodesEveryEncoding) {
  const string codes = data(u8({0x00, 0x0F, 0x2A, 0x55, 0x7F, 0x80, 0xAA, 0xD5, 0xFF}));
  // Partial frames at the end are dropped: 10 bytes of 16-bit stereo give 8. 24-bit samples move
  // to the top of 32 bits with a zero low byte, and the s suffix keeps those zeros in the expected
  // string. The custom pair of -32768 twice sums to 2147483648, one more than a signed 32-bit
  // number holds, and must still clamp to 32767. In the last row the 4 valid bits sit where other
  // formats keep the frames per block, so four frames come out.
  const struct {
    string chunks;
    KIV_AudioFormat format;
    int channels;
    string samples;
  } cases[] = {
      {kMono8 + data("abc"), KIV_AUDIO_U8, 1, "abc"},
      {kStereo16 + data("abcdefghij"), KIV_AUDIO_S16LSB, 2, "abcdefgh"},
      {kStereo16 + data(""), KIV_AUDIO_S16LSB, 2, ""},
      {fmt(kPcm, 2, 6, 24) + data("abcdef"), KIV_AUDIO_S32LSB, 2, "\0abc\0def"s},
      {fmt(kPcm, 2, 0, 24) + data("abcdefghi"), KIV_AUDIO_S32LSB, 2, "\0abc\0def"s},
      {fmt(kPcm, 1, 4, 32) + data("abcd"), KIV_AUDIO_S32LSB, 1, "abcd"},
      {fmt(kExtensible, 1, 4, 32, extensible(kFloat)) + data("abcd"), KIV_AUDIO_F32LSB, 1, "abcd"},
      {fmt(kALaw, 3, 3, 8) + codes, KIV_AUDIO_S16LSB, 3, u16({-5504, -6784, -32256, -8, -848, 5504, 32256, 8, 848})},
      {fmt(kMuLaw, 1, 1, 8) + codes, KIV_AUDIO_S16LSB, 1, u16({-32124, -16764, -5372, -716, 0, 32124, 5372, 716, 0})},
      {msFmt(2, 17) + data(kMsBlock + kMsBlock), KIV_AUDIO_S16LSB, 2, kMsSound + kMsSound},
      {msFmt(2, 17, 3) + data(kMsBlock), KIV_AUDIO_S16LSB, 2, kMsSound.substr(0, 12)},
      {fmt(kMs, 1, 8, 4, u16({3, 8}) + kPresets + u16({-32768, -32768})) +
           data(u8({7}) + u16({16, -32768, -32768}) + u8({0})),
       KIV_AUDIO_S16LSB, 1, u16({-32768, -32768, 32767})},
      {fmt(kIma, 2, 16, 4) + data(kImaBlock + kImaBlock), KIV_AUDIO_S16LSB, 2, kImaSound + kImaSound},
      {fmt(kExtensible, 2, 16, 4, extensible(kIma, 4)) + data(kImaBlock), KIV_AUDIO_S16LSB, 2, kImaSound.substr(0, 16)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    EXPECT_EQ(load(riff(row.chunks)), row.samples);
    // FieldsAre needs a matcher for each member of the spec, in order of declaration, so a change
    // to the struct has to be followed here.
    EXPECT_THAT(spec_, testing::FieldsAre(8000, row.format, row.channels, row.format == KIV_AUDIO_U8 ? 0x80 : 0, 4096,
                                          0u, nullptr, nullptr));
  }
}

TEST_F(Wave, WalksTheChunksAsFarAsTheHintsAllow) {
  const string chunks = kMono8 + data("abcd");
  // The true length is 40: 4 for WAVE, 24 for fmt and 12 for data. 38 cuts into the samples, and 6
  // ends inside the fmt chunk, which is still read while the data chunk is not reached. 0 counts
  // as unknown unless a hint forces it or asks for strictness.
  const auto with_riff_length = [&](int length) { return header("RIFF", length) + "WAVE" + chunks; };
  expectAll({
      {riff(chunk("LIST", "odd") + kMono8 + kStereo16 + data("ab") + data("cd")), "ab", kVeryStrict},
      {"RIFF", "Could not read RIFF header"},
      {header("RIFF", 4), "Could not read RIFF form type"},
      {chunk("RIFF", "AVI "), "RIFF form type is not WAVE (not a Waveform file)"},
      {chunk("RIFX", "WAVE"), "Could not find RIFF or WAVE identifiers (not a Waveform file)"},
      {riff(data("ab")), "Missing fmt chunk in WAVE file"},
      {riff(kMono8), "Missing data chunk in WAVE file"},
      {riff(data("ab") + kMono8), "fmt chunk after data chunk in WAVE file"},
      {with_riff_length(0), "abcd"},
      {with_riff_length(0), "Missing fmt chunk in WAVE file", {{"RIFF_CHUNK_SIZE", "force"}}},
      {with_riff_length(0), "Unexpected end of WAVE file", kVeryStrict},
      {with_riff_length(6), "Missing data chunk in WAVE file"},
      {with_riff_length(6), "abcd", {{"RIFF_CHUNK_SIZE", "ignore"}}},
      {with_riff_length(6), "abcd", {{"RIFF_CHUNK_SIZE", "maximum"}}},
      {with_riff_length(38), "abcd"},
      {with_riff_length(38), "RIFF size truncates chunk", kVeryStrict},
      {cut(riff(chunks + chunk("LIST", "ab")), 1), "abcd", kStrict},
      {cut(riff(chunks + chunk("LIST", "ab")), 1), "RIFF size truncates chunk", kVeryStrict},
  });
  // Made only now, so the limit does not touch the rows above. The fmt and data chunks fill it,
  // and a fact chunk is the third.
  const ScopedEnv limit("KIV_WAVE_CHUNK_LIMIT", "2");
  expectAll({{riff(chunks), "abcd"}, {riff(fact(1) + chunks), "Chunk count in WAVE file exceeds limit of 2"}});
}

TEST_F(Wave, RefusesBadFormats) {
  // Many rows stand one step past a limit. A stereo MS block needs 14 bytes for its header, so 13
  // is refused. An 8-byte mono MS block holds 2 header samples and 2 nibbles, so both 1 and 5
  // frames are wrong. An 8-byte mono IMA block holds 9, so 10 is too many. Byte 24 of the fmt
  // chunk is the low byte of the extension size, changed from 32 to 31.
  const std::pair<string, const char*> cases[] = {
      {chunk("fmt ", string(13, 1)), "Invalid WAVE fmt chunk length (too small)"},
      {chunk("fmt ", kMono8.substr(8, 14)), "Missing wBitsPerSample field in WAVE fmt chunk"},
      {fmt(kExtensible, 1, 1, 8, u16({8})), "Extensible WAVE header too small"},
      {fmt(kExtensible, 1, 1, 8, extensible(0x55)), "Unknown WAVE format GUID: 00000055-0000-0010-800000aa00389b71"},
      {fmt(0x55, 1, 1, 8), "MPEG formats not supported"},
      {fmt(0x31, 1, 1, 0), "Unknown WAVE format tag: 0x0031"},
      {fmt(kPcm, 0, 1, 8), "Invalid number of channels"},
      {fmt(kPcm, 256, 256, 8), "Number of channels exceeds limit of 255"},
      {fmt(kPcm, 1, 1, 8, "", 0), "Invalid sample rate"},
      {fmt(kPcm, 1, 1, 8, "", 0x80000000), "Sample rate exceeds limit of 2147483647"},
      {fmt(kPcm, 1, 1, 0), "Invalid bits per sample"},
      {fmt(kPcm, 1, 2, 12), "12-bit PCM format not supported"},
      {fmt(kFloat, 1, 8, 64), "64-bit IEEE floating-point format not supported"},
      {fmt(kPcm, 1, 3, 16), "Unsupported block alignment"},
      {fmt(kALaw, 1, 2, 16), "Invalid companded bits per sample of 16"},
      {fmt(kMuLaw, 2, 1, 8), "Unsupported block alignment"},
      {msFmt(3, 30), "Invalid number of channels"},
      {fmt(kMs, 1, 8, 8), "Invalid MS ADPCM bits per sample of 8"},
      {msFmt(2, 13), "Invalid MS ADPCM block size (nBlockAlign)"},
      {fmt(kExtensible, 1, 8, 4, extensible(kMs)), "MS ADPCM with the extensible header is not supported"},
      {fmt(kMs, 1, 8, 4, u16({4})), "Could not read MS ADPCM format header"},
      {fmt(kMs, 1, 8, 4, u16({4, 8}) + kPresets), "Could not read custom coefficients in MS ADPCM format header"},
      {msFmt(1, 8).replace(24, 1, u8({31})), "Invalid MS ADPCM format header (too small)"},
      {fmt(kMs, 1, 8, 4, u16({4, 6}) + kPresets), "Missing required coefficients in MS ADPCM format header"},
      {fmt(kMs, 1, 8, 4, u16({4, 7, 0}) + kPresets), "Wrong preset coefficients in MS ADPCM format header"},
      {msFmt(1, 8, 1), "Invalid number of samples per MS ADPCM block (wSamplesPerBlock)"},
      {msFmt(1, 8, 5), "Invalid number of samples per MS ADPCM block (wSamplesPerBlock)"},
      {msFmt(1, 8), "Invalid MS ADPCM coefficient index in block header"},
      {fmt(kIma, 1, 8, 3), "3-bit IMA ADPCM currently not supported"},
      {fmt(kIma, 1, 8, 8), "Invalid IMA ADPCM bits per sample of 8"},
      {fmt(kIma, 1, 6, 4), "Invalid IMA ADPCM block size (nBlockAlign)"},
      {fmt(kIma, 1, 8, 4, u16({10})), "Invalid number of samples per IMA ADPCM block (wSamplesPerBlock)"},
  };
  // The eight data bytes have the value 7, one past the last preset pair, which is what the row
  // about the coefficient index relies on.
  for (const auto& [format, text] : cases) EXPECT_EQ(load(riff(format + data(string(8, 7)))), text);
}

TEST_F(Wave, ShortensOrRefusesCutData) {
  const string ms = riff(msFmt(2, 17) + data(kMsBlock + kMsBlock));
  const string ima = riff(fmt(kIma, 2, 16, 4) + data(kImaBlock + kImaBlock));
  const string lopsided_ima = riff(fmt(kIma, 2, 12, 4) + data(kImaBlock.substr(0, 12)));
  // A cut block is dropped whole by default, while dropframe keeps its complete frames. 15 of 17
  // MS bytes leave one byte behind the header, so 3 frames. 15 of 16 IMA bytes leave the right
  // channel 3 bytes, so 1 + 6 = 7 frames; 11 leave only the header's frame. At 7 bytes both start
  // values and indexes are still there, at 6 the right index is gone.
  expectAll({
      {cut(riff(kStereo16 + data("abcdefgh")), 1), "abcd"},
      {cut(riff(kStereo16 + data("abcdefgh")), 4), "Could not read data of WAVE data chunk", kStrict},
      {riff(kStereo16 + data("abcdef")), "Truncated data chunk in WAVE file", kStrict},
      {cut(ms, 1), kMsSound},
      {cut(ms, 2), kMsSound + kMsSound.substr(0, 12), kDropFrame},
      {cut(ms, 4), kMsSound, kDropFrame},
      {riff(msFmt(2, 17) + data(kMsBlock + "x")), "Truncated MS ADPCM block", kStrict},
      {cut(ima, 1), kImaSound},
      {cut(ima, 1), kImaSound + kImaSound.substr(0, 28), kDropFrame},
      {cut(ima, 5), kImaSound + kImaSound.substr(0, 4), kDropFrame},
      {cut(ima, 9), kImaSound + kImaSound.substr(0, 4), kDropFrame},
      {cut(ima, 10), kImaSound, kDropFrame},
      {riff(fmt(kIma, 2, 16, 4) + data("")), "Truncated IMA ADPCM block", kStrict},
      {lopsided_ima, ""},
      {lopsided_ima, kImaSound.substr(0, 4), kDropFrame},
      {lopsided_ima, "Truncated data chunk", kStrict},
  });
}

TEST_F(Wave, HeedsTheFactChunkWhenAsked) {
  const string chunks = kMono8 + data("abcd");
  // Only the first fact chunk counts, and a number above the frames present changes nothing when
  // truncating. The strict hint demands the chunk for float but not for PCM. For MS ADPCM 6 frames
  // are one block of 5 and one frame more.
  expectAll({
      {riff(fact(2) + chunks), "abcd"},
      {riff(chunks + fact(2) + fact(1)), "ab", kFactTruncates},
      {riff(chunks + fact(9)), "abcd", kFactTruncates},
      {riff(chunks + fact(0)), "", kFactTruncates},
      {riff(chunks + fact(0)), "abcd", {{"FACT_CHUNK", "ignorezero"}}},
      {riff(chunks), "abcd", kStrictFact},
      {riff(chunks + fact(5)), "Invalid number of sample frames in WAVE fact chunk (too many)", kStrictFact},
      {riff(chunks + chunk("fact", "ab")), "Invalid fact chunk in WAVE file", kStrictFact},
      {riff(fmt(kFloat, 1, 4, 32) + data("abcd")), "Missing fact chunk in WAVE file", kStrictFact},
      {riff(msFmt(2, 17) + fact(6) + data(kMsBlock + kMsBlock)), kMsSound + kMsSound.substr(0, 4), kFactTruncates},
  });
}

TEST_F(Wave, StartsWhereTheStreamStandsAndLeavesItAtADefinedPlace) {
  const string chunks = kMono8 + data("abc") + chunk("LIST", "ab");
  const struct {
    string file, result;
    // Counted from the file's first byte. A known RIFF length leads to the end of the RIFF, 8 + 4
    // + 24 + 12 + 10 = 58. Without one the stream stays right behind the samples, before their
    // padding byte. A refused format leaves it at the start of the fmt body, 8 + 4 + 8 = 20.
    int end;
  } cases[] = {
      {riff(chunks), "abc", 58},
      {header("RIFF", 0) + "WAVE" + chunks, "abc", 47},
      {"WAVE" + chunks, "abc", 39},
      {riff(fmt(kPcm, 0, 1, 8) + data("abc")), "Invalid number of channels", 20},
  };
  for (const auto& row : cases) {
    const string archive = "start" + row.file + "another file";
    const StreamPtr stream = streamOver(archive);
    KIV_RWseek(stream.get(), 5, KIV_RW_SEEK_SET);
    EXPECT_EQ(load(stream.get()), row.result);
    EXPECT_EQ(KIV_RWtell(stream.get()), 5 + row.end);
  }
}

TEST_F(Wave, AllocatesByTheBytesPresent) {
  const string sound(10000, 'x');
  const string file = riff(kMono8 + header("data", UINT32_MAX) + sound);
  // The data chunk claims 4 GB but 10000 bytes follow, so an allocation by the claimed length
  // would be refused. The limit outlives the test unless it is lifted at the end, which EXPECT,
  // unlike ASSERT, lets happen after a failure.
  limitAllocationSize(2 * sound.size());
  EXPECT_EQ(load(file), sound);
  const StreamPtr of_unknown_size = streamOver(file);
  // With no size to ask for, the loader can learn the length only by reading.
  of_unknown_size->size = [](KIV_RWops*) -> int64_t { return -1; };
  EXPECT_EQ(load(of_unknown_size.get()), sound);
  limitAllocationSize(SIZE_MAX);
}

TEST_F(Wave, ClosesTheStreamAndLeaksNothingOnEveryFailure) {
  const LeakCheck leaks;
  const string file = riff(msFmt(2, 17) + data(kMsBlock));
  uint8_t* samples = nullptr;
  uint32_t length = 0;
  EXPECT_FAILS(KIV_LoadWAV_RW(nullptr, 1, &spec_, &samples, &length), nullptr, "");
  // release gives up ownership, and the 1 tells the loader to close the stream, also when it
  // refuses an argument.
  EXPECT_FAILS(KIV_LoadWAV_RW(streamOver(file).release(), 1, nullptr, &samples, &length), nullptr, invalid("spec"));
  EXPECT_FAILS(KIV_LoadWAV_RW(streamOver(file).release(), 1, &spec_, nullptr, &length), nullptr, invalid("audio_buf"));
  EXPECT_FAILS(KIV_LoadWAV_RW(streamOver(file).release(), 1, &spec_, &samples, nullptr), nullptr, invalid("audio_len"));
  forEachFailingAllocation([&](const FailingAllocation& refusal) {
    const bool loaded = KIV_LoadWAV_RW(streamOver(file).release(), 1, &spec_, &samples, &length);
    // A load has no allocation it can do without: one refusal must mean failure, and none must
    // mean success.
    EXPECT_NE(loaded, refusal.happened());
    EXPECT_STREQ(KIV_GetError(), loaded ? "" : kOutOfMemory);
    // The exchange sets the pointer back to null, so a later round that fails cannot free the same
    // block again.
    KIV_FreeWAV(std::exchange(samples, nullptr));
  });
}

}  // namespace
}  // namespace kiv::test
