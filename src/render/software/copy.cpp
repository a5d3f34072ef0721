// Upright and rotated copies, as sequences of blits.
#include <bit>

#include "render/drawing.h"
#include "render/rows.h"
#include "render/software/commands.h"
#include "render/software/rotate.h"
#include "surface/blit/info.h"
#include "surface/format.h"
#include "surface/rect.h"

namespace kiv::render::software {
namespace {

using blit::kNoModulation;
using Draw = KIV_RenderCommand::Draw;

bool modulates(KIV_Color color) { return std::bit_cast<uint32_t>(color) != std::bit_cast<uint32_t>(kNoModulation); }

void setEffects(KIV_Surface& surface, KIV_Color modulation, KIV_BlendMode mode) {
  KIV_SetSurfaceColorMod(&surface, modulation.r, modulation.g, modulation.b);
  KIV_SetSurfaceAlphaMod(&surface, modulation.a);
  KIV_SetSurfaceBlendMode(&surface, mode);
}

// A second surface over the same pixels, which can have settings of its own.
SurfacePtr viewOf(const KIV_Surface& surface, KIV_PixelFormatEnum format) {
  return SurfacePtr(KIV_CreateRGBSurfaceWithFormatFrom(surface.pixels, surface.w, surface.h, 0, surface.pitch, format));
}

// The part `source` of an image, stretched to the size of `area` and modulated, but not blended.
SurfacePtr stretched(KIV_Surface& image, const KIV_Rect& source, const KIV_Rect& area, KIV_PixelFormatEnum format,
                     KIV_Color modulation, KIV_ScaleMode scale_mode) {
  SurfacePtr result = makeSurface(area.w, area.h, format);
  if (!result) return nullptr;
  setEffects(image, modulation, KIV_BLENDMODE_NONE);
  KIV_Rect whole = boundsOf(*result);
  if (KIV_UpperBlitScaledWithMode(&image, &source, result.get(), &whole, scale_mode) < 0) return nullptr;
  return result;
}

// Where the layers of a rotated copy go.
struct Placement {
  KIV_Surface& target;
  KIV_Rect area;
  bool scaled;
  KIV_ScaleMode scale_mode;
};

bool SoftRenderer_BlitScaled(KIV_Surface& layer, const Placement& place) {
  KIV_Rect area = place.area;
  if (!place.scaled) return KIV_UpperBlit(&layer, nullptr, &place.target, &area) == 0;
  return KIV_UpperBlitScaledWithMode(&layer, nullptr, &place.target, &area, place.scale_mode) == 0;
}

// The texture in the size of the destination and in a format that can be rotated, with the command's blend mode.
SurfacePtr uprightImage(const KIV_Surface& texture, const Draw& draw, const RotatedCopyRecord& record,
                        bool premodulated) {
  const KIV_PixelFormatEnum format = texture.format->format;
  const KIV_Rect& source = record.source;
  const bool blit_required = !hasAlpha(format) || pixelLayout(format) != KIV_PACKEDLAYOUT_8888 ||
                             source.w != texture.w || source.h != texture.h || source.w != record.destination.w ||
                             source.h != record.destination.h;
  SurfacePtr image = viewOf(texture, format);
  if (image && (premodulated || blit_required)) {
    image = stretched(*image, source, record.destination, KIV_PIXELFORMAT_ARGB8888,
                      premodulated ? draw.color : kNoModulation, draw.texture->scale_mode);
  }
  if (image) KIV_SetSurfaceBlendMode(image.get(), draw.blend);
  return image;
}

// Replaces the pixels under a rotated image, alpha included, and leaves its corners alone. No single blit can: one
// clears the area, one brings in alpha, and one adds the colours.
void replaceThroughMask(KIV_Surface& rotated, const KIV_Rect& upright, const Rotation& rotation,
                        const Placement& place) {
  const SurfacePtr mask = makeSurface(upright.w, upright.h, KIV_PIXELFORMAT_ARGB8888);
  if (!mask) return;
  KIV_SetSurfaceBlendMode(mask.get(), KIV_BLENDMODE_MOD);  // Rotation then keys the corners out.
  const SurfacePtr mask_rotated = KIV_RotateSurfaceCopy(mask.get(), false, KIV_FLIP_NONE, rotation);
  const KIV_PixelFormat& format = *rotated.format;
  const SurfacePtr colors = viewOf(
      rotated, KIV_MasksToPixelFormatEnum(format.bits_per_pixel, format.r_mask, format.g_mask, format.b_mask, 0));
  if (!mask_rotated || !colors) return;

  KIV_SetSurfaceBlendMode(mask_rotated.get(), KIV_BLENDMODE_NONE);
  KIV_SetSurfaceColorMod(&rotated, 0, 0, 0);
  KIV_SetSurfaceBlendMode(colors.get(), KIV_BLENDMODE_ADD);
  for (KIV_Surface* layer : {mask_rotated.get(), &rotated, colors.get()}) {
    if (!SoftRenderer_BlitScaled(*layer, place)) return;
  }
}

}  // namespace

KIV_Surface& SoftRenderer_PrepareTextureCopy(const Draw& draw) {
  KIV_Surface& surface = *surfaceOf(*draw.texture);
  // Runs can only be copied or blended as they are.
  const bool plain_mode = draw.blend == KIV_BLENDMODE_NONE || draw.blend == KIV_BLENDMODE_BLEND;
  if (!plain_mode || modulates(draw.color)) KIV_SetSurfaceRLE(&surface, 0);
  setEffects(surface, draw.color, draw.blend);
  return surface;
}

void copy(KIV_Surface& target, KIV_Point origin, const Draw& draw, const CopyRecord& record) {
  KIV_Surface& texture = SoftRenderer_PrepareTextureCopy(draw);
  const KIV_Rect& source = record.source;
  KIV_Rect area = movedBy(record.destination, origin);
  if (source.w == area.w && source.h == area.h) {
    KIV_UpperBlit(&texture, &source, &target, &area);
    return;
  }
  if (!KIV_HasIntersection(&area, &target.clip_rect)) return;
  KIV_SetSurfaceRLE(&target, 0);
  const KIV_ScaleMode scale_mode = draw.texture->scale_mode;
  if (liesWithin(area, target.w, target.h)) {
    KIV_UpperBlitScaledWithMode(&texture, &source, &target, &area, scale_mode);
    return;
  }
  // A scaled blit clips to whole source pixels, which would make a sprite wobble as it leaves the target.
  const SurfacePtr whole = stretched(texture, source, area, texture.format->format, kNoModulation, scale_mode);
  if (!whole) return;
  setEffects(*whole, draw.color, draw.blend);
  KIV_UpperBlit(whole.get(), nullptr, &target, &area);
}

void copyRotated(KIV_Surface& target, KIV_Point origin, const Draw& draw, const RotatedCopyRecord& record) {
  KIV_Surface& texture = SoftRenderer_PrepareTextureCopy(draw);
  const KIV_Rect& upright = record.destination;
  if (isEmpty(upright)) return;
  const Rotation rotation = KIV_RotatedBoundingRect(upright.w, upright.h, record.center, record.angle);
  const View view = {.scale = record.scale};
  KIV_Rect area = movedBy(rotation.bounds, {upright.x, upright.y});
  if (view.isScaled()) area = truncated(view.scaled(toFloat(area)));
  const Placement place = {target, movedBy(area, origin), view.isScaled(), draw.texture->scale_mode};
  if (!KIV_HasIntersection(&place.area, &target.clip_rect)) return;

  const PixelAccess access(texture);
  if (!access) return;
  // In the other modes, modulating the rotated image would also change what its corners stand for.
  const bool modulates_last = draw.blend == KIV_BLENDMODE_BLEND || draw.blend == KIV_BLENDMODE_ADD;
  const SurfacePtr image = uprightImage(texture, draw, record, !modulates_last && modulates(draw.color));
  const SurfacePtr rotated =
      KIV_RotateSurfaceCopy(image.get(), place.scale_mode != KIV_SCALEMODE_NEAREST, record.flip, rotation);
  if (!rotated) return;

  if (draw.blend == KIV_BLENDMODE_NONE && (texture.format->a_mask != 0 || draw.color.a != kNoModulation.a)) {
    replaceThroughMask(*rotated, upright, rotation, place);
    return;
  }
  if (modulates_last) setEffects(*rotated, draw.color, draw.blend);
  SoftRenderer_BlitScaled(*rotated, place);
}

}  // namespace kiv::render::software
