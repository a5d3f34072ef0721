// Nearest sampling on one axis: each destination pixel takes the source pixel under its centre.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv::blit {

class Sampling {
 public:
  // Positions in the source are fixed point.
  static constexpr int kFractionBits = 16;

  Sampling(int src_count, int dst_count)
      : src_count_(src_count), step_((static_cast<uint64_t>(src_count) << kFractionBits) / dst_count) {}

  int sourceOf(int position) const { return static_cast<int>(centreOf(position) >> kFractionBits); }

  // Stores `count` pixels of `bytes` each, from destination column `first` on, into `to` and, where not null, into
  // `also`: storing one vector twice costs less than copying the row afterwards.
  void sample(const uint8_t* row, int bytes, ptrdiff_t first, int count, uint8_t* to, uint8_t* also = nullptr) const;

 private:
  uint64_t centreOf(ptrdiff_t position) const { return step_ / 2 + position * step_; }

  int src_count_;
  uint64_t step_;
};

}  // namespace kiv::blit
