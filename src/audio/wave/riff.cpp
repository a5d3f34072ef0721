/*
 * Walks the chunks of a RIFF file, notes where the first fmt and data chunks lie, reads the fact
 * count on the way and later loads the two noted chunks. findChunks has to succeed first, because
 * the loaders dereference what it stored. The chunk being worked on is kept in `current_`
 * throughout, so that after a failure the stream can be put back at that chunk. Declared lengths
 * are treated as claims, and the policy decides how far they bind.
 */
#include "audio/wave/riff.h"

#include <algorithm>
#include <array>

namespace kiv::audio::wave {
namespace {

// The first character lands in the lowest byte, matching loadLE: "RIFF" becomes 0x46464952.
constexpr uint32_t fourCC(const char (&text)[5]) {
  return static_cast<uint32_t>(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24);
}

constexpr int kCodeBytes = 4;
constexpr int kHeaderBytes = 8;
// Reaches to the end of the block alignment. The sample size that follows is tested in readFormat,
// which has its own message for it.
constexpr size_t kMinFormatBytes = 14;
constexpr size_t kFirstGuessBytes = 4096;

// A chunk that starts here or before cannot make a position overflow.
constexpr int64_t kLastHeaderPosition = INT64_MAX - 2 * int64_t{UINT32_MAX};

}  // namespace

size_t RiffReader::read(std::span<uint8_t> buffer) {
  size_t filled = 0;
  while (filled < buffer.size()) {
    const size_t count = KIV_RWread(stream_, buffer.data() + filled, 1, buffer.size() - filled);
    // A count above the request is taken as a failure too; adding it would push `filled` past the
    // buffer.
    if (count == 0 || count > buffer.size() - filled) break;
    filled += count;
  }
  return filled;
}

// The stream stands at `position`.
bool RiffReader::readHeader(int64_t position) {
  std::array<uint8_t, kHeaderBytes> header;
  // On failure `current_` keeps the last complete chunk, whose end findChunks records when the
  // walk runs out of file.
  if (position > kLastHeaderPosition || read(header) != header.size()) return false;
  current_ = {loadLE<uint32_t>(&header[0]), loadLE<uint32_t>(&header[kCodeBytes]), position + kHeaderBytes};
  return true;
}

int RiffReader::findChunks() {
  if (readFileHeader() < 0) return failed();
  setRiffEnd(current_);
  // Skips the form type, which both kinds of file header have at the start of the RIFF data.
  if (walk(current_.position + kCodeBytes) < 0) return failed();
  if (!format_) return fail("Missing fmt chunk in WAVE file");
  if (!data_) return fail("Missing data chunk in WAVE file");
  last_chunk_end_ = current_.end();
  return policy_.truncation == Truncation::VeryStrict ? checkLastChunkIsWhole() : 0;
}

// Makes the RIFF chunk, whose data starts with the form type, the current one.
int RiffReader::readFileHeader() {
  const int64_t start = KIV_RWtell(stream_);
  // Set before anything can fail, so a failed header read returns the stream to where the file
  // began. A negative value tells seekToCurrentChunk to leave it alone.
  current_.position = start;
  if (start < 0) return fail("Could not seek in file");
  if (!readHeader(start)) return fail("Could not read RIFF header");

  if (current_.code == fourCC("WAVE")) {  // Somebody has stripped the RIFF header.
    // Posing as a RIFF chunk whose data starts at the WAVE identifier lets the walk begin 4 bytes
    // later, as usual. The zero length counts as undeclared under IgnoreZero.
    current_ = {fourCC("RIFF"), 0, start};
    return 0;
  }
  if (current_.code != fourCC("RIFF")) return fail("Could not find RIFF or WAVE identifiers (not a Waveform file)");
  std::array<uint8_t, kCodeBytes> form;
  if (read(form) != form.size()) return fail("Could not read RIFF form type");
  if (loadLE<uint32_t>(form.data()) != fourCC("WAVE")) return fail("RIFF form type is not WAVE (not a Waveform file)");
  return 0;
}

void RiffReader::setRiffEnd(const KIV_WaveChunk& riff) {
  riff_end_is_declared_ =
      policy_.riff_size == RiffSize::Force || (policy_.riff_size == RiffSize::IgnoreZero && riff.length != 0);
  if (riff_end_is_declared_) {
    riff_end_ = riff.end();
  } else {
    // Without a usable length the search still ends, at the farthest point a 32-bit length could
    // name, unless the policy asks for the maximum.
    riff_end_ = policy_.riff_size == RiffSize::Maximum ? INT64_MAX : riff.position + UINT32_MAX;
  }
}

int RiffReader::walk(int64_t position) {
  const bool very_strict = policy_.truncation == Truncation::VeryStrict;
  for (unsigned count = 0; position < riff_end_; ++count) {
    // Tested before the next header is read, so a file with exactly as many chunks as the limit
    // passes if the RIFF end follows.
    if (count == policy_.chunk_limit) return fail("Chunk count in WAVE file exceeds limit of %u", policy_.chunk_limit);
    // A memory stream stops a seek at its end, and the read that follows finds nothing.
    const int64_t reached = KIV_RWseek(stream_, position, KIV_RW_SEEK_SET);
    if (reached < 0) return fail("Could not seek to WAVE chunk header");
    if (reached != position || !readHeader(position)) {
      if (very_strict) return fail("Unexpected end of WAVE file");
      // Running out of file is no error here; findChunks then reports whichever needed chunk was
      // not found.
      break;
    }
    if (noteChunk() < 0) return failed();
    if (very_strict && current_.end() > riff_end_) return fail("RIFF size truncates chunk");
    // Under VeryStrict the walk goes on to the RIFF end, so every chunk is checked.
    if (!very_strict && hasAllThatMatters()) break;
    // Chunks are padded to an even length: 5 bytes of data at position 100 put the next header at
    // 106.
    position = current_.end() + current_.length % 2;
  }
  return 0;
}

// Only the first chunk of each kind counts. The stream stands at the current chunk's data.
int RiffReader::noteChunk() {
  if (current_.code == fourCC("fact") && fact_.status == Fact::Status::Missing) {
    std::array<uint8_t, sizeof(uint32_t)> frames;
    // Read at once because it is just four bytes. The moved stream does no harm, as walk seeks to
    // an absolute position for each header.
    const bool readable = current_.length >= frames.size() && read(frames) == frames.size();
    fact_ = readable ? Fact{Fact::Status::Read, loadLE<uint32_t>(frames.data())} : Fact{Fact::Status::Unreadable};
  } else if (current_.code == fourCC("data") && !data_) {
    data_ = current_;
  } else if (current_.code == fourCC("fmt ") && !format_) {
    if (data_) return fail("fmt chunk after data chunk in WAVE file");
    format_ = current_;
  }
  return 0;
}

bool RiffReader::hasAllThatMatters() const {
  // An unreadable fact chunk does not count, so the walk then continues to the end although a
  // later one would be ignored.
  return format_ && data_ && (fact_.status == Fact::Status::Read || policy_.fact == FactUse::Ignore);
}

// A cut data chunk shows when it is loaded.
int RiffReader::checkLastChunkIsWhole() {
  if (current_.code == fourCC("data") || current_.length == 0) return 0;
  // Reading the last byte proves that the chunk is whole: for 10 bytes at position 100 that is
  // byte 109. An empty chunk has no such byte and was let through above.
  const int64_t reached = KIV_RWseek(stream_, current_.end() - 1, KIV_RW_SEEK_SET);
  if (reached < 0) return fail("Could not seek to WAVE chunk data");
  std::array<uint8_t, 1> last;
  if (reached != current_.end() - 1 || read(last) != last.size()) return fail("RIFF size truncates chunk");
  return 0;
}

int RiffReader::loadFormat(std::span<uint8_t, kMaxFormatBytes> buffer) {
  current_ = *format_;
  if (!seek(current_.position)) return fail("Could not read data of WAVE fmt chunk");
  if (current_.length < kMinFormatBytes) return fail("Invalid WAVE fmt chunk length (too small)");
  // A longer chunk is cut to the buffer; the rest is not looked at.
  const size_t loaded = read(buffer.first(std::min<size_t>(current_.length, buffer.size())));
  if (loaded < kMinFormatBytes) return fail("Could not read data of WAVE fmt chunk");
  return static_cast<int>(loaded);
}

// Memory follows the bytes that are there, never the declared length.
int RiffReader::loadData(Samples& samples) {
  current_ = *data_;
  const int64_t stream_size = KIV_RWsize(stream_);
  if (!seek(current_.position)) return fail("Could not seek data of WAVE data chunk");

  const bool size_is_known = stream_size >= current_.position;
  // A stream size that is negative or lies before the data is useless, and the declared length
  // becomes the upper bound.
  const size_t most = size_is_known ? std::min(current_.end(), stream_size) - current_.position : current_.length;
  size_t loaded = 0;
  // Expects empty samples. A short read leaves `loaded` below the buffer's length and ends the
  // loop. With an unknown size and 10000 declared bytes the buffer grows to 4096, 8192 and then
  // 10000; with a known size one round is enough.
  while (loaded == samples.length && loaded < most) {
    if (resize(samples, size_is_known ? most : std::min(most, std::max(2 * loaded, kFirstGuessBytes))) < 0) {
      return failed();
    }
    loaded += read({samples.bytes.get() + loaded, samples.length - loaded});
  }
  // Drops the unfilled tail, so that the caller counts frames from bytes that were really read.
  samples.length = loaded;
  if (loaded < current_.length && policy_.refusesTruncation()) return fail("Could not read data of WAVE data chunk");
  return 0;
}

// Without a declared end, the end of the last chunk the walk accepted stands in for the end of the
// file.
void RiffReader::seekPastFile() { seek(riff_end_is_declared_ ? riff_end_ : last_chunk_end_); }

void RiffReader::seekToCurrentChunk() {
  if (current_.position >= 0) seek(current_.position);
}

}  // namespace kiv::audio::wave
