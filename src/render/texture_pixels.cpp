// Changing the pixels of a texture: updates and locks.
#include <cstddef>

#include "render/rows.h"
#include "render/texture.h"
#include "surface/format.h"
#include "surface/rect.h"

using namespace kiv::render;
using kiv::yuv::Layout;
using kiv::yuv::layoutOf;

namespace {

// Has `convert(pixels, pitch)` write a part of a native texture, in its format.
template <class Convert>
int writeNative(KIV_Texture* native, const KIV_Rect& rect, Convert convert) {
  // A streaming texture is written in place, between a lock and an unlock. Others get the part
  // through a temporary buffer. The native texture has no native one of its own, so these calls
  // lead to the driver.
  if (native->access == KIV_TEXTUREACCESS_STREAMING) {
    void* pixels = nullptr;
    int pitch = 0;
    if (KIV_LockTexture(native, &rect, &pixels, &pitch) < 0) return kiv::failed();
    const int result = convert(pixels, pitch);
    // Unlocked even if the conversion failed, so that the texture does not stay locked.
    KIV_UnlockTexture(native);
    return result;
  }
  // The buffer holds just the part: 3 pixels of 4 bytes give a pitch of 12, however wide the
  // texture is. A pitch too large for an int is reported as lack of memory.
  const std::optional<int> pitch = paddedPitch(native->format, rect.w);
  const auto pixels = pitch ? kiv::allocate<uint8_t>(static_cast<size_t>(*pitch) * rect.h) : nullptr;
  if (!pixels) return kiv::outOfMemory();
  if (convert(pixels.get(), *pitch) < 0) return kiv::failed();
  return KIV_UpdateTexture(native, &rect, pixels.get(), *pitch);
}

// `from` points at the first pixel of `rect`, not at that of the texture.
int KIV_UpdateNativeTexture(KIV_Texture* texture, const KIV_Rect& rect, Plane from) {
  return writeNative(texture->native, rect, [&](void* to, int pitch) {
    return KIV_ConvertPixels(rect.w, rect.h, texture->format, from.bytes, from.pitch, texture->native->format, to,
                             pitch);
  });
}

// Converts the whole image, however small the change was: after an update of 2x2 pixels in a
// 640x480 texture, all 307200 pixels are converted.
int KIV_UpdateNativeTextureYUV(KIV_Texture* texture) {
  const KIV_Rect whole = texture->bounds();
  return writeNative(texture->native, whole, [&](void* to, int pitch) {
    return KIV_SWYUV_CopyToRGB(texture->yuv.get(), whole, texture->native->format, whole.w, whole.h, to, pitch);
  });
}

template <class Operation, class... Arguments>
int changeInDriver(KIV_Texture* texture, Operation operation, const Arguments&... arguments) {
  if (!operation) return kiv::unsupported();
  // Draws already queued must still see the old pixels. If they cannot be run, the change is not
  // made.
  if (flushIfInUse(*texture) < 0) return kiv::failed();
  return operation(texture->renderer, texture, arguments...);
}

// Updates a YUV image where it is kept: in main memory, or else in the driver.
template <class InMemory, class InDriver, class... Planes>
int updatePlanes(KIV_Texture* texture, const KIV_Rect* rect, InMemory in_memory, InDriver in_driver, Planes... planes) {
  const std::optional<KIV_Rect> part = texture->partInside(rect);
  // A rectangle wholly outside the texture is a success with nothing to do.
  if (!part) return 0;
  // Without a YUV image there is no native texture here either: KIV_UpdateTexture() has dealt with
  // that case before, and an emulated texture of a planar format has its image. So this is the
  // texture the driver knows.
  if (!texture->yuv) return changeInDriver(texture, in_driver, *part, planes...);
  in_memory(texture->yuv.get(), *part, planes...);
  return KIV_UpdateNativeTextureYUV(texture);
}

// Only a pitch of 0 is refused; a negative one passes. If both are missing, the error names the
// pointer.
bool validate(Plane plane, const char* plane_name, const char* pitch_name) {
  if (plane.bytes && plane.pitch != 0) return true;
  kiv::invalidParameter(plane.bytes ? pitch_name : plane_name);
  return false;
}

uint8_t* stagingAt(const KIV_Texture& texture, const KIV_Rect& rect) {
  // With a pitch of 64 and 4 bytes per pixel, the rectangle at x 2, y 3 starts at byte 3 * 64 + 2
  // * 4 = 200.
  return texture.staging.get() + ptrdiff_t{rect.y} * texture.staging_pitch +
         ptrdiff_t{rect.x} * kiv::bytesPerPixel(texture.format);
}

}  // namespace

int KIV_UpdateTexture(KIV_Texture* texture, const KIV_Rect* rect, const void* pixels, int pitch) {
  const Plane plane = {static_cast<const uint8_t*>(pixels), pitch};
  if (!validate(texture) || !validate(plane, "pixels", "pitch")) return kiv::failed();
  // An emulated RGB texture keeps no image to update, so the caller's pixels are converted
  // directly into the native one. The other two cases, a YUV image and a texture of the driver's
  // own, go through updatePlanes().
  if (texture->native && !texture->yuv) {
    const std::optional<KIV_Rect> part = texture->partInside(rect);
    return part ? KIV_UpdateNativeTexture(texture, *part, plane) : 0;
  }
  return updatePlanes(texture, rect, KIV_SWYUV_Update, texture->renderer->ops.UpdateTexture, plane);
}

int KIV_UpdateYUVTexture(KIV_Texture* texture, const KIV_Rect* rect, const uint8_t* y_plane, int y_pitch,
                         const uint8_t* u_plane, int u_pitch, const uint8_t* v_plane, int v_pitch) {
  const Plane y = {y_plane, y_pitch};
  const Plane u = {u_plane, u_pitch};
  const Plane v = {v_plane, v_pitch};
  if (!validate(texture) || !validate(y, "Yplane", "Ypitch") || !validate(u, "Uplane", "Upitch") ||
      !validate(v, "Vplane", "Vpitch")) {
    return kiv::failed();
  }
  // This looks at the format the caller asked for, so an emulated YUV texture is accepted like one
  // that the driver has.
  if (layoutOf(texture->format) != Layout::kPlanar) return kiv::fail("Texture format must by YV12 or IYUV");
  return updatePlanes(texture, rect, KIV_SWYUV_UpdatePlanar, texture->renderer->ops.UpdateTextureYUV, y, u, v);
}

int KIV_UpdateNVTexture(KIV_Texture* texture, const KIV_Rect* rect, const uint8_t* y_plane, int y_pitch,
                        const uint8_t* uv_plane, int uv_pitch) {
  const Plane y = {y_plane, y_pitch};
  const Plane uv = {uv_plane, uv_pitch};
  if (!validate(texture) || !validate(y, "Yplane", "Ypitch") || !validate(uv, "UVplane", "UVpitch")) {
    return kiv::failed();
  }
  if (layoutOf(texture->format) != Layout::kSemiPlanar) return kiv::fail("Texture format must by NV12 or NV21");
  return updatePlanes(texture, rect, KIV_SWYUV_UpdateNV, texture->renderer->ops.UpdateTextureNV, y, uv);
}

int KIV_LockTexture(KIV_Texture* texture, const KIV_Rect* rect, void** pixels, int* pitch) {
  if (!validate(texture)) return kiv::failed();
  if (texture->access != KIV_TEXTUREACCESS_STREAMING) return kiv::fail("KIV_LockTexture(): texture must be streaming");
  const KIV_Rect area = rect ? *rect : texture->bounds();
  // Unlike an update, a lock is not cut to fit: the caller is going to write to the whole area, so
  // all of it must exist.
  if (!liesWithin(area, texture->w, texture->h)) return kiv::invalidParameter("rect");
  if (!pixels) return kiv::invalidParameter("pixels");
  if (!pitch) return kiv::invalidParameter("pitch");

  if (!texture->native) return changeInDriver(texture, texture->renderer->ops.LockTexture, area, pixels, pitch);
  // The queue refers to the native texture only, which does not change before the unlock.
  if (texture->yuv) return KIV_SWYUV_Lock(texture->yuv.get(), area, pixels, pitch);
  // Kept for the unlock, which converts this area alone.
  texture->locked_rect = area;
  *pixels = stagingAt(*texture, area);
  *pitch = texture->staging_pitch;
  return 0;
}

int KIV_LockTextureToSurface(KIV_Texture* texture, const KIV_Rect* rect, KIV_Surface** surface) {
  if (!texture || !surface || !validate(texture)) return kiv::failed();
  const KIV_Rect whole = texture->bounds();
  KIV_Rect area = whole;
  // Cut to the texture first, so a rectangle over the edge is no error here. At x 60 with a width
  // of 30, in a texture 64 wide, the surface becomes 4 wide.
  if (rect) KIV_IntersectRect(rect, &whole, &area);
  void* pixels = nullptr;
  int pitch = 0;
  if (KIV_LockTexture(texture, &area, &pixels, &pitch) < 0) return kiv::failed();

  KIV_Surface* wrapper = KIV_CreateRGBSurfaceWithFormatFrom(pixels, area.w, area.h, 0, pitch, texture->format);
  if (!wrapper) {
    // The lock has succeeded by now and must be undone, without losing the reason why the surface
    // failed.
    const kiv::KeepError reason;
    KIV_UnlockTexture(texture);
    return kiv::failed();
  }
  static_cast<void>(texture->locked_surface.release());  // The caller may still be using that of an earlier lock.
  // The texture owns the surface, and KIV_UnlockTexture() lets go of it. The caller must be done
  // with it by then.
  texture->locked_surface.reset(wrapper);
  *surface = wrapper;
  return 0;
}

void KIV_UnlockTexture(KIV_Texture* texture) {
  if (!validate(texture) || texture->access != KIV_TEXTUREACCESS_STREAMING) return;
  if (texture->yuv) {
    KIV_UpdateNativeTextureYUV(texture);
  } else if (!texture->native) {
    texture->renderer->ops.UnlockTexture(texture->renderer, texture);
  } else if (const KIV_Rect& area = texture->locked_rect; !kiv::isEmpty(area)) {
    // The locked rectangle starts out empty, so unlocking a texture that was never locked converts
    // nothing.
    KIV_UpdateNativeTexture(texture, area, {stagingAt(*texture, area), texture->staging_pitch});
  }
  texture->locked_surface.reset();
}
