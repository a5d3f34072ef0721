// Between YUV formats: samples are moved, repeated or averaged, and no colour space is involved.
#include <algorithm>
#include <cstring>

#include "base/support/owned.h"
#include "surface/yuv/convert.h"
#include "surface/yuv/planes.h"

namespace kiv::yuv {
namespace {

// Every converter reads `from` and writes `to`, both of width x height pixels. reorder takes its
// job by value, so detachSource can redirect `from` without changing the caller's.
struct Job {
  int width;
  int height;
  Planes from;
  Planes to;
};

// Used only between packed and 4:2:0 layouts, which reorder refuses in place, so the ranges can be
// declared __restrict. With steps 1 and 2, sample 3 goes from byte 3 to byte 6.
template <int kFromStep, int kToStep>
void moveSamples(const uint8_t* __restrict from, uint8_t* __restrict to, ptrdiff_t count) {
  for (ptrdiff_t i = 0; i < count; ++i) to[i * kToStep] = from[i * kFromStep];
}

// Reads both samples of a position before it writes either, so with equal steps it works in place.
template <int kFromStep, int kToStep>
void moveChroma(Row from, Row to, ptrdiff_t count) {
  for (ptrdiff_t i = 0; i < count; ++i) {
    const uint8_t u = from.u[i * kFromStep];
    const uint8_t v = from.v[i * kFromStep];
    to.u[i * kToStep] = u;
    to.v[i * kToStep] = v;
  }
}

// Each of these moves U to U and V to V. An exchange comes from the Row pointers, which lie in
// opposite order in the two formats.
constexpr auto KIV_ConvertPixels_ExchangeChromaPlanes = moveChroma<1, 1>;
constexpr auto KIV_ConvertPixels_InterleaveChroma = moveChroma<1, 2>;
constexpr auto KIV_ConvertPixels_DeinterleaveChroma = moveChroma<2, 1>;
constexpr auto KIV_ConvertPixels_ExchangeChromaPairs = moveChroma<2, 2>;

// Both sides must have the same format: chroma bytes keep their stored order, and only the
// source's layout is looked at.
void KIV_ConvertPixels_YUV_to_YUV_Copy(const Job& job) {
  // size_t{1} keeps the product out of int. A width of 5 has 3 chroma positions: 12 bytes in a
  // packed row, 6 in a semi-planar one, 3 in each planar one.
  const size_t chroma_size = size_t{1} * halved(job.width) * chromaStep(job.from.layout);
  for (int y = 0; y < job.height; ++y) {
    const Row from = job.from.row(y);
    const Row to = job.to.row(y);
    if (job.from.layout == Layout::kPacked) {
      // A packed row starts at its first Y or its first U, whichever is lower. Whole four-byte
      // groups are copied, so an odd width takes its unused luma byte along.
      std::memcpy(std::min(to.y, to.u), std::min(from.y, from.u), chroma_size);
      continue;
    }
    std::memcpy(to.y, from.y, job.width);
    // Rows 2n and 2n + 1 share a chroma row, which the even one copies. A height of 5 copies at
    // rows 0, 2 and 4.
    if (y % 2) continue;
    if (job.from.layout == Layout::kSemiPlanar) {
      std::memcpy(std::min(to.u, to.v), std::min(from.u, from.v), chroma_size);
    } else {
      std::memcpy(to.u, from.u, chroma_size);
      std::memcpy(to.v, from.v, chroma_size);
    }
  }
}

void KIV_ConvertPixels_Planar2x2_to_Planar2x2(const Job& job) {
  const bool to_planar = job.to.layout == Layout::kPlanar;
  const auto convert_chroma =
      job.from.layout == Layout::kPlanar
          ? (to_planar ? KIV_ConvertPixels_ExchangeChromaPlanes : KIV_ConvertPixels_InterleaveChroma)
          : (to_planar ? KIV_ConvertPixels_DeinterleaveChroma : KIV_ConvertPixels_ExchangeChromaPairs);
  for (int y = 0; y < job.height; ++y) {
    const Row from = job.from.row(y);
    const Row to = job.to.row(y);
    // In place the luma already lies where it belongs, and memcpy must not get overlapping ranges.
    if (to.y != from.y) std::memcpy(to.y, from.y, job.width);
    if (y % 2 == 0) convert_chroma(from, to, halved(job.width));
  }
}

// Works in place.
void KIV_ConvertPixels_Packed4_to_Packed4(const Job& job) {
  for (int y = 0; y < job.height; ++y) {
    const Row from = job.from.row(y);
    const Row to = job.to.row(y);
    for (ptrdiff_t at = 0; at < ptrdiff_t{4} * halved(job.width); at += 4) {
      // All four samples are read before any is written, because in place the target of a luma
      // sample can be the source of a chroma sample.
      const uint8_t samples[] = {from.y[at], from.y[at + 2], from.u[at], from.v[at]};
      to.y[at] = samples[0];
      to.y[at + 2] = samples[1];
      to.u[at] = samples[2];
      to.v[at] = samples[3];
    }
  }
}

void KIV_ConvertPixels_Planar2x2_to_Packed4(const Job& job) {
  const auto convert_chroma = job.from.layout == Layout::kPlanar ? moveChroma<1, 4> : moveChroma<2, 4>;
  for (int y = 0; y < job.height; ++y) {
    const Row from = job.from.row(y);
    const Row to = job.to.row(y);
    moveSamples<1, 2>(from.y, to.y, job.width);
    // An odd last pixel leaves the second luma of its group without a source, so it is repeated.
    // Width 3 writes luma at bytes 0, 2 and 4, and the repeat at 6.
    if (job.width % 2) to.y[ptrdiff_t{2} * job.width] = from.y[job.width - 1];
    // Runs on odd rows too: Planes::row gives them the chroma of the row above, which is thus
    // repeated downwards.
    convert_chroma(from, to, halved(job.width));
  }
}

void KIV_ConvertPixels_Packed4_to_Planar2x2(const Job& job) {
  const int step = chromaStep(job.to.layout);
  for (int y = 0; y < job.height; ++y) {
    const Row upper = job.from.row(y);
    const Row to = job.to.row(y);
    moveSamples<2, 1>(upper.y, to.y, job.width);
    if (y % 2) continue;
    // With an odd height the last row is its own partner, and averaging leaves its chroma
    // unchanged.
    const Row lower = job.from.row(std::min(y + 1, job.height - 1));
    for (ptrdiff_t i = 0; i < halved(job.width); ++i) {
      // The sum is an int, so it does not wrap at 255, and the half is rounded down: 100 and 103
      // give 101.
      to.u[i * step] = (upper.u[4 * i] + lower.u[4 * i]) / 2;
      to.v[i * step] = (upper.v[4 * i] + lower.v[4 * i]) / 2;
    }
  }
}

// Moves the job's source into `storage`, for a conversion whose writes would overtake its reads.
bool detachSource(Job& job, KIV_PixelFormatEnum format, Buffer<uint8_t>& storage) {
  size_t size = 0;
  size_t pitch = 0;
  KIV_CalculateYUVSize(format, job.width, job.height, &size, &pitch);
  // GetYUVPlanes takes an int pitch. A larger one leaves `storage` empty and is reported like a
  // failed allocation.
  if (pitch <= INT32_MAX) storage = allocate<uint8_t>(size);
  if (!storage) return false;
  const Planes copy = *GetYUVPlanes(job.height, format, storage.get(), static_cast<int>(pitch));
  KIV_ConvertPixels_YUV_to_YUV_Copy({job.width, job.height, job.from, copy});
  job.from = copy;
  return true;
}

int reorder(Job job, KIV_PixelFormatEnum from_format, KIV_PixelFormatEnum to_format, bool in_place) {
  const bool from_packed = job.from.layout == Layout::kPacked;
  const bool to_packed = job.to.layout == Layout::kPacked;
  if (in_place && from_packed != to_packed) return fail("Can't change YUV plane types in-place");
  // With equal layouts and pitches each position is read before it is overwritten, so no copy is
  // needed. Otherwise, as from planar to semi-planar, writes would reach samples not yet read.
  const bool same_places = job.from.layout == job.to.layout && job.from.luma_pitch == job.to.luma_pitch;
  // Declared out here because job.from may point into it until the conversion is done.
  Buffer<uint8_t> storage;
  if (in_place && !same_places && !detachSource(job, from_format, storage)) return outOfMemory();

  if (from_format == to_format) {
    KIV_ConvertPixels_YUV_to_YUV_Copy(job);
  } else if (from_packed) {
    (to_packed ? KIV_ConvertPixels_Packed4_to_Packed4 : KIV_ConvertPixels_Packed4_to_Planar2x2)(job);
  } else {
    (to_packed ? KIV_ConvertPixels_Planar2x2_to_Packed4 : KIV_ConvertPixels_Planar2x2_to_Planar2x2)(job);
  }
  return 0;
}

}  // namespace
}  // namespace kiv::yuv

int KIV_ConvertPixels_YUV_to_YUV(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch) {
  // Comes before the format check, so an empty image succeeds whatever its formats.
  if (width <= 0 || height <= 0 || (src == dst && src_format == dst_format && src_pitch == dst_pitch)) return 0;
  if (!kiv::yuv::layoutOf(src_format) || !kiv::yuv::layoutOf(dst_format)) {
    const char* name = KIV_GetPixelFormatName(src_format);
    if (src_format == dst_format) {
      return kiv::fail("KIV_ConvertPixels_YUV_to_YUV_Copy: Unsupported YUV format: %s", name);
    }
    return kiv::fail("KIV_ConvertPixels_YUV_to_YUV: Unsupported YUV conversion: %s -> %s", name,
                     KIV_GetPixelFormatName(dst_format));
  }
  // The layout check above is what allows both results to be dereferenced untested.
  const kiv::yuv::Job job{width, height, *GetYUVPlanes(height, src_format, src, src_pitch),
                          *GetYUVPlanes(height, dst_format, dst, dst_pitch)};
  return reorder(job, src_format, dst_format, src == dst);
}
