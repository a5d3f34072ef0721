// Writing and walking a stream of runs.
//
// After a header come the rows, from the top, each in one or more parts. A part is a list of records (pixels to skip,
// pixels in the run, those pixels) whose counts add up to the surface's width; a count too large for its field goes on
// in further records. A record of two zeros where a row would start ends the stream, after the last row with any run.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "surface/blit/map.h"
#include "surface/pixel.h"
#include "surface/rect.h"
#include "surface/surface.h"

namespace kiv::blit {

struct PartLayout {
  int count_bytes;  // Of each of a record's two counts.
  int longest;      // The greatest count.
  int pixel_bytes;
  size_t alignment = 1;  // Of the part's first record, from the start of the stream.

  constexpr size_t align(size_t offset) const { return (offset + alignment - 1) & ~(alignment - 1); }
};

template <size_t Parts>
struct StreamLayout {
  size_t header_size;
  std::array<PartLayout, Parts> parts;
};

// Whether a format has the three fields of `layout`, whichever channel is in which.
constexpr bool hasFields(const KIV_PixelFormat& format, const ChannelMasks& layout) {
  const bool has_middle_field = format.r_mask == layout.g || format.g_mask == layout.g || format.b_mask == layout.g;
  return has_middle_field && colorBits(format) == (layout.r | layout.g | layout.b);
}

// A stretch of one row of one part.
struct Run {
  size_t part;
  int x;
  int y;
  int count;
};

// part_of(pixel) gives the part that a source pixel of `Bytes` belongs to, or any other number for none.
// pack(run, to) stores the pixels of a run.
template <int Bytes, size_t Parts, class PartOf, class Pack>
class RunWriter {
 public:
  RunWriter(const KIV_Surface& surface, const StreamLayout<Parts>& layout, PartOf part_of, Pack pack)
      : surface_(surface), layout_(layout), part_of_(part_of), pack_(pack) {}

  // Goes over the surface twice: to measure the stream, then to write it. The header is left zeroed.
  Buffer<uint8_t> write() {
    int rows = 0;
    size_t end = offset_ = layout_.header_size;
    for (int y = 0; y < surface_.h; ++y) {
      if (!putRow(y)) continue;
      rows = y + 1;
      end = offset_;
    }

    Buffer<uint8_t> stream = allocateZeroed<uint8_t>(end + 2 * layout_.parts[0].count_bytes);
    if (!stream) return outOfMemory();
    stream_ = stream.get();
    offset_ = layout_.header_size;
    for (int y = 0; y < rows; ++y) putRow(y);
    return stream;
  }

 private:
  // Tells whether the row has any run.
  bool putRow(int y) {
    const uint8_t* row = rowAt(surface_, y);
    bool any_run = false;
    for (size_t part = 0; part < Parts; ++part) {
      const auto end_of_stretch = [&, width = surface_.w](int x, bool in_part) {
        while (x < width && (part_of_(loadPixel<Bytes>(row + ptrdiff_t{x} * Bytes)) == part) == in_part) ++x;
        return x;
      };
      offset_ = layout_.parts[part].align(offset_);
      for (int x = 0; x < surface_.w;) {
        const int start = end_of_stretch(x, false);
        const int end = end_of_stretch(start, true);
        putRun(start - x, {part, start, y, end - start});
        any_run |= end > start;
        x = end;
      }
    }
    return any_run;
  }

  void putRun(int skip, Run rest) {
    const int longest = layout_.parts[rest.part].longest;
    while (skip > 0 || rest.count > 0) {
      const int skipped = std::min(skip, longest);
      skip -= skipped;
      const Run run = {rest.part, rest.x, rest.y, skip > 0 ? 0 : std::min(rest.count, longest)};
      putRecord(skipped, run);
      rest.x += run.count;
      rest.count -= run.count;
    }
  }

  void putRecord(int skip, const Run& run) {
    const PartLayout& part = layout_.parts[run.part];
    if (stream_) {
      storePixel(stream_ + offset_, part.count_bytes, skip);
      storePixel(stream_ + offset_ + part.count_bytes, part.count_bytes, run.count);
      pack_(run, stream_ + offset_ + 2 * part.count_bytes);
    }
    offset_ += 2 * part.count_bytes + run.count * part.pixel_bytes;
  }

  const KIV_Surface& surface_;
  StreamLayout<Parts> layout_;
  PartOf part_of_;
  Pack pack_;
  uint8_t* stream_ = nullptr;  // Null while measuring.
  size_t offset_ = 0;
};

template <int Bytes, size_t Parts, class PartOf, class Pack>
Buffer<uint8_t> writeRuns(const KIV_Surface& surface, const StreamLayout<Parts>& layout, PartOf part_of, Pack pack) {
  return RunWriter<Bytes, Parts, PartOf, Pack>(surface, layout, part_of, pack).write();
}

// Calls visit(run, pixels) for what the stream of `surface` has inside `rect`, with positions relative to `rect`.
template <size_t Parts, class Visit>
void forEachRun(const KIV_Surface& surface, const StreamLayout<Parts>& layout, KIV_Rect rect, Visit visit) {
  const uint8_t* stream = surface.map->stream.get();
  const int width = surface.w;
  size_t offset = layout.header_size;
  for (int y = 0; y < rect.y + rect.h; ++y) {
    for (size_t index = 0; index < Parts; ++index) {
      const PartLayout part = layout.parts[index];
      const auto take_count = [&] {
        const uint8_t* at = stream + std::exchange(offset, offset + part.count_bytes);
        return static_cast<int>(part.count_bytes == 1 ? loadPixel<1>(at) : loadPixel<2>(at));
      };
      offset = part.align(offset);
      for (int x = 0; x < width;) {
        x += take_count();
        const int count = take_count();
        if (x == 0 && count == 0) return;
        const int start = std::max(x, rect.x);
        const int end = std::min(x + count, rect.x + rect.w);
        if (y >= rect.y && start < end) {
          visit(Run{index, start - rect.x, y - rect.y, end - start}, stream + offset + (start - x) * part.pixel_bytes);
        }
        offset += count * part.pixel_bytes;
        x += count;
      }
    }
  }
}

// The frame of both drivers. Calls draw(part, from, to, count) for each visible run.
template <size_t Parts, class Draw>
int drawRuns(const KIV_Surface& src, const StreamLayout<Parts>& layout, const KIV_Rect& from, KIV_Surface& dst,
             const KIV_Rect& to, Draw draw) {
  const PixelAccess access(dst);
  if (!access) return failed();
  if (isEmpty(from)) return 0;
  if (!dst.pixels) return invalidParameter("dst");
  uint8_t* const origin = pixelAt(dst, to.x, to.y);
  const ptrdiff_t pitch = dst.pitch;
  const ptrdiff_t bytes = dst.format->bytes_per_pixel;
  forEachRun(src, layout, from, [&](const Run& run, const uint8_t* pixels) {
    draw(run.part, pixels, origin + run.y * pitch + run.x * bytes, run.count);
  });
  return 0;
}

}  // namespace kiv::blit
