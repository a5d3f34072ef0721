// The blits that take any rectangles and cut them down to what lies inside both surfaces.
#include <cmath>

#include "base/support/saturate.h"
#include "surface/blit/map.h"
#include "surface/rect.h"
#include "surface/surface.h"

namespace kiv {
namespace {

// Gives `from` and `to` the size of what remains; false when nothing does. Of `to`, only the position counts.
bool clipUnscaled(const KIV_Surface& src, KIV_Rect& from, const KIV_Surface& dst, KIV_Rect& to) {
  const KIV_Rect bounds = boundsOf(src);
  KIV_Rect inside;
  if (!KIV_IntersectRect(&from, &bounds, &inside)) return false;
  // The destination moves by what was cut off the source's left and top. The sums are made in 64
  // bits, as they may not fit an int. A 50 wide `from` at x = -10 on a 32 wide source, drawn to x
  // = 5, leaves 32 pixels at x = 15.
  const KIV_Rect moved = {saturate<int>(int64_t{to.x} + inside.x - from.x),
                          saturate<int>(int64_t{to.y} + inside.y - from.y), inside.w, inside.h};
  if (!KIV_IntersectRect(&moved, &dst.clip_rect, &to)) return false;
  // What the clip rectangle cut off the left and top is carried back to the source. In the
  // example, a clip rectangle from 0 to 40 leaves both sides 25 wide.
  from = {inside.x + (to.x - moved.x), inside.y + (to.y - moved.y), to.w, to.h};
  return true;
}

// One axis of a scaled blit. Whatever is cut off one side's range is cut off the other's in proportion.
class ScaledAxis {
 public:
  ScaledAxis(double src_start, double src_size, double dst_start, double dst_size)
      : scale_(dst_size / src_size), src_{src_start, src_start + src_size}, dst_{dst_start, dst_start + dst_size} {}

  void clipSource(double size) {
    // std::exchange() sets the edge and returns the old one, here negative, so the subtraction
    // moves the other side's start forward. With a source of -10 to 10 and a destination of 0 to
    // 40, the scale is 2 and the destination now starts at 20.
    if (src_.begin < 0) dst_.begin -= std::exchange(src_.begin, 0) * scale_;
    if (src_.end > size) dst_.end -= (std::exchange(src_.end, size) - size) * scale_;
  }

  void clipDestination(double start, double size) {
    // Measured from the clip rectangle's start, the range can be compared with 0 and `size`; the
    // last line shifts it back.
    dst_ = {dst_.begin - start, dst_.end - start};
    if (dst_.begin < 0) src_.begin -= std::exchange(dst_.begin, 0) / scale_;
    // Going on with the example, a clip rectangle 30 wide cuts 10 off the destination's end and so
    // 5 off the source's, leaving 0 to 5 drawn to 20 to 30.
    if (dst_.end > size) src_.end -= (std::exchange(dst_.end, size) - size) / scale_;
    dst_ = {dst_.begin + start, dst_.end + start};
  }

  static KIV_Rect sourceRect(const ScaledAxis& x, const ScaledAxis& y) { return rounded(x.src_, y.src_); }
  static KIV_Rect destinationRect(const ScaledAxis& x, const ScaledAxis& y) { return rounded(x.dst_, y.dst_); }

 private:
  struct Range {
    double begin;
    double end;
  };

  static KIV_Rect rounded(Range x, Range y) {
    const auto round = [](double value) { return saturate<int>(std::round(value)); };
    // The size is rounded by itself, not taken from rounded edges, so the end can move: 0.5 to 3
    // becomes 3 pixels from 1, which end at 4.
    return {round(x.begin), round(y.begin), round(x.end - x.begin), round(y.end - y.begin)};
  }

  double scale_;
  Range src_;
  Range dst_;
};

// Unlike clipUnscaled(), this writes `to` even when nothing remains.
bool clipScaled(const KIV_Surface& src, KIV_Rect& from, const KIV_Surface& dst, KIV_Rect& to) {
  ScaledAxis x(from.x, from.w, to.x, to.w);
  ScaledAxis y(from.y, from.h, to.y, to.h);
  x.clipSource(src.w);
  y.clipSource(src.h);
  x.clipDestination(dst.clip_rect.x, dst.clip_rect.w);
  y.clipDestination(dst.clip_rect.y, dst.clip_rect.h);
  from = ScaledAxis::sourceRect(x, y);
  to = ScaledAxis::destinationRect(x, y);

  // Rounding may have put an edge outside again.
  const KIV_Rect bounds = boundsOf(src);
  return KIV_IntersectRect(&to, &dst.clip_rect, &to) && KIV_IntersectRect(&from, &bounds, &from);
}

}  // namespace
}  // namespace kiv

int KIV_UpperBlit(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect) {
  if (!src) return kiv::invalidParameter("src");
  if (!dst) return kiv::invalidParameter("dst");
  if (!kiv::checkUnlocked(*src, *dst)) return kiv::failed();

  KIV_Rect from = srcrect ? *srcrect : kiv::boundsOf(*src);
  // Only the position of `dstrect` is used; without one, the block goes to the top left.
  KIV_Rect to = dstrect ? KIV_Rect{dstrect->x, dstrect->y, 0, 0} : KIV_Rect{};
  if (!kiv::clipUnscaled(*src, from, *dst, to)) {
    if (dstrect) dstrect->w = dstrect->h = 0;
    return 0;
  }
  kiv::blit::setFlag(*src->map, KIV_COPY_NEAREST, false);
  // Set before drawing, so the caller gets the clipped rectangle whatever the blit returns.
  if (dstrect) *dstrect = to;
  return KIV_LowerBlit(src, &from, dst, &to);
}

int KIV_UpperBlitScaledWithMode(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect,
                                KIV_ScaleMode mode) {
  if (!src || !dst) return kiv::invalidParameter("KIV_UpperBlitScaled(): src/dst");
  if (!kiv::checkUnlocked(*src, *dst)) return kiv::failed();

  KIV_Rect from = srcrect ? *srcrect : kiv::boundsOf(*src);
  // Without `dstrect` the block is stretched over the whole destination, unlike in
  // KIV_UpperBlit().
  KIV_Rect to = dstrect ? *dstrect : kiv::boundsOf(*dst);
  // Sizes are compared before clipping, and the caller's own rectangles are passed on to be
  // clipped there. `mode` plays no part then.
  if (from.w == to.w && from.h == to.h) return KIV_UpperBlit(src, srcrect, dst, dstrect);

  const bool visible = kiv::clipScaled(*src, from, *dst, to);
  if (dstrect) *dstrect = to;
  return visible ? KIV_LowerBlitScaledWithMode(src, &from, dst, &to, mode) : 0;
}

int KIV_UpperBlitScaled(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect) {
  return KIV_UpperBlitScaledWithMode(src, srcrect, dst, dstrect, KIV_SCALEMODE_NEAREST);
}
