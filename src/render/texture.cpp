// The life of a texture, and its settings.
#include "render/texture.h"

#include <algorithm>
#include <span>

#include "KIV_hints.h"
#include "KIV_string.h"
#include "base/support/checked.h"
#include "base/support/out_parameter.h"
#include "base/support/text.h"
#include "render/blend_mode.h"
#include "surface/format.h"
#include "surface/palette.h"

using namespace kiv::render;
using kiv::storeIfWanted;

namespace {

using TexturePtr = kiv::Handle<KIV_Texture, KIV_DestroyTexture>;

// No hint counts as nearest. Text that is none of the three names is read as the number of a mode.
KIV_ScaleMode KIV_DefaultScaleMode() {
  const char* hint = KIV_GetHint("KIV_RENDER_SCALE_QUALITY");
  if (!hint || kiv::equalsIgnoringCase(hint, "nearest")) return KIV_SCALEMODE_NEAREST;
  if (kiv::equalsIgnoringCase(hint, "linear")) return KIV_SCALEMODE_LINEAR;
  return kiv::equalsIgnoringCase(hint, "best") ? KIV_SCALEMODE_BEST : KIV_atoi(hint);
}

std::span<const uint32_t> formatsOf(const KIV_Renderer& renderer) {
  return {renderer.info.texture_formats, renderer.info.num_texture_formats};
}

bool lists(const KIV_Renderer& renderer, uint32_t format) { return std::ranges::count(formatsOf(renderer), format); }

uint32_t preferredFormat(const KIV_Renderer& renderer) { return renderer.info.texture_formats[0]; }

// The driver's own order decides between several matches. Without a match the result is its first
// format, whose alpha may then differ from what was asked for.
uint32_t firstRgbFormat(const KIV_Renderer& renderer, bool with_alpha) {
  for (const uint32_t format : formatsOf(renderer)) {
    if (!kiv::isFourCC(format) && kiv::hasAlpha(format) == with_alpha) return format;
  }
  return preferredFormat(renderer);
}

// The format in which the driver gets a texture. No driver can draw into YUV.
uint32_t KIV_ClosestTextureFormat(const KIV_Renderer& renderer, uint32_t format, KIV_TextureAccess access) {
  const bool listed = lists(renderer, format);
  // A listed YUV format is kept for static and streaming textures. As a target, or when unlisted,
  // it gives way to the driver's first format.
  if (kiv::isFourCC(format)) return listed && access != KIV_TEXTUREACCESS_TARGET ? format : preferredFormat(renderer);
  return listed ? format : firstRgbFormat(renderer, kiv::hasAlpha(format));
}

// Whatever way this takes, it ends at a format from the driver's list.
// KIV_CreateTextureFromSurface() counts on that when it writes settings to one texture only.
uint32_t formatForSurface(const KIV_Renderer& renderer, KIV_Surface& surface) {
  const KIV_PixelFormat& own = *surface.format;
  const bool keyed = KIV_HasColorKey(&surface);
  uint32_t wish = own.format;
  // Keyed pixels have to become transparent, which needs an alpha channel. Two formats have a twin
  // that differs just by having one; for others the unknown format stands in, so that the search
  // further down decides.
  if (keyed && own.a_mask == 0) {
    wish = own.format == KIV_PIXELFORMAT_RGB888   ? KIV_PIXELFORMAT_ARGB8888
           : own.format == KIV_PIXELFORMAT_BGR888 ? KIV_PIXELFORMAT_ABGR8888
                                                  : KIV_PIXELFORMAT_UNKNOWN;
  }
  if (lists(renderer, wish)) return wish;

  // These starting values make a surface without a palette count as opaque.
  KIV_Bool opaque_palette = KIV_TRUE;
  KIV_Bool palette_has_alpha = KIV_FALSE;
  if (own.palette) KIV_DetectPaletteAlpha(own.palette, &opaque_palette, &palette_has_alpha);
  return firstRgbFormat(renderer, keyed || own.a_mask != 0 || !opaque_palette);
}

int checkRequest(const KIV_Renderer& renderer, uint32_t format, int w, int h) {
  if (kiv::bytesPerPixel(format) == 0) return kiv::fail("Invalid texture format");
  if (kiv::isIndexed(format) && !lists(renderer, format)) return kiv::fail("Palettized textures are not supported");
  if (w < 1 || h < 1) return kiv::fail("Texture dimensions can't be 0");
  const int max_w = renderer.info.max_texture_width;
  const int max_h = renderer.info.max_texture_height;
  // A limit of 0 means that the driver sets none for that side. With limits 0 and 4096, a texture
  // of 10000x4096 passes and one of 10000x4097 fails.
  if ((max_w != 0 && w > max_w) || (max_h != 0 && h > max_h)) {
    return kiv::fail("Texture dimensions are limited to %dx%d", max_w, max_h);
  }
  return 0;
}

// Puts the texture at the head of its renderer's list, so texture.renderer must be set by now.
void link(KIV_Texture& texture) {
  texture.previous = nullptr;
  texture.next = std::exchange(texture.renderer->textures, &texture);
  if (texture.next) texture.next->previous = &texture;
}

void unlink(KIV_Texture& texture) {
  (texture.previous ? texture.previous->next : texture.renderer->textures) = texture.next;
  // The texture's own two pointers stay as they were. link() sets both afresh, which is what lets
  // emulate() unlink a texture and link it again.
  if (texture.next) texture.next->previous = texture.previous;
}

// A native texture lies directly behind its owner in the list.
KIV_Texture* outermost(KIV_Texture* texture) {
  return texture->previous && texture->previous->native == texture ? texture->previous : texture;
}

// The order matters. Queued commands may refer to the texture, so they run first; then it stops
// being the target, and only then does it leave the list and lose its driver data. A native
// texture goes the same way by recursion.
void destroyTexture(KIV_Texture* texture) {
  KIV_Renderer* renderer = texture->renderer;
  flushIfInUse(*texture);
  if (renderer->target == texture) switchTarget(*renderer, nullptr);
  if (renderer->target == texture) recordTarget(*renderer, nullptr);  // The driver failed, but the texture must go.
  // From here on validate() turns this texture down.
  texture->tag = nullptr;
  unlink(*texture);
  if (texture->native) destroyTexture(texture->native);
  // This also runs for an emulated texture, which the driver's CreateTexture never saw, and for
  // one that it refused. A driver has to cope with both.
  renderer->ops.DestroyTexture(renderer, texture);
  kiv::destroy(texture);
}

// Gives the texture a native one in a format the driver takes, plus the memory from which that one
// is filled. On failure the half-made parts stay in place, and the caller's abandon() destroys
// them with the texture.
int emulate(KIV_Texture& texture, uint32_t native_format) {
  texture.native = KIV_CreateTexture(texture.renderer, native_format, texture.access, texture.w, texture.h);
  if (!texture.native) return kiv::failed();
  // The renderer destroys its textures from the head, and must meet the owner first.
  unlink(texture);
  link(texture);

  // A YUV image is kept whatever the access, since even an update of a static texture goes into
  // this image first and is converted from there.
  if (kiv::isFourCC(texture.format)) {
    texture.yuv.reset(KIV_SWYUV_Create(texture.format, texture.w, texture.h));
    return texture.yuv ? 0 : kiv::failed();
  }
  // Static and target textures need no staging memory: their updates are converted straight from
  // the caller's pixels.
  if (texture.access != KIV_TEXTUREACCESS_STREAMING) return 0;
  const std::optional<int> pitch = paddedPitch(texture.format, texture.w);
  if (!pitch) return kiv::outOfMemory();
  texture.staging_pitch = *pitch;
  // The cast comes before the product, which may exceed an int: a pitch of 65536 and 40000 rows
  // make 2621440000 bytes.
  texture.staging = kiv::allocateZeroed<uint8_t>(static_cast<size_t>(*pitch) * texture.h);
  return texture.staging ? 0 : kiv::outOfMemory();
}

// Takes the surface's pixels as they are if the formats agree. A surface that has both alpha and a
// colour key is converted even then, because a plain copy would leave its keyed pixels opaque.
int upload(KIV_Surface& surface, KIV_Texture* texture) {
  // Converting is also what turns a colour key into alpha.
  if (texture->format != surface.format->format || (surface.format->a_mask != 0 && KIV_HasColorKey(&surface))) {
    const kiv::SurfacePtr converted(KIV_ConvertSurfaceFormat(&surface, texture->format, 0));
    if (!converted) return kiv::failed();
    // Held until the update has read the pixels.
    const kiv::PixelAccess access(*converted);
    return access ? KIV_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) : kiv::failed();
  }
  const kiv::PixelAccess access(surface);
  return access ? KIV_UpdateTexture(texture, nullptr, surface.pixels, surface.pitch) : kiv::failed();
}

// Destroys a half-made texture, and keeps the reason.
kiv::Failure abandon(TexturePtr& texture) {
  // Destroying the texture may flush the queue and call the driver, and either may set another
  // error. The handle may also be empty, as after a failed KIV_CreateTexture(); then there is
  // nothing to destroy.
  const kiv::KeepError reason;
  texture.reset();
  return kiv::failed();
}

// Applies a setting to a texture and to the one that is drawn for it.
template <class Change>
int changeSetting(KIV_Texture* texture, Change change) {
  if (!validate(texture)) return kiv::failed();
  change(*texture);
  if (texture->native) change(*texture->native);
  return 0;
}

// Reads the caller's own texture and not the native one; changeSetting() keeps the two alike. A
// null `out` is allowed.
template <class T>
int getSetting(KIV_Texture* texture, T KIV_Texture::*setting, T* out) {
  if (!validate(texture)) return kiv::failed();
  storeIfWanted(out, texture->*setting);
  return 0;
}

// Calls an optional entry of the driver, where an empty slot means unsupported. The driver gets
// the texture it knows, after the commands that use that texture have run.
template <class Operation, class... Arguments>
int callGlOperation(KIV_Texture* texture, Operation KIV_RenderOps::*slot, Arguments... arguments) {
  if (!validate(texture)) return kiv::failed();
  const Operation operation = texture->renderer->ops.*slot;
  if (!operation) return kiv::unsupported();
  flushIfInUse(*texture->drawn());
  return operation(texture->renderer, texture->drawn(), arguments...);
}

}  // namespace

int kiv::render::flushIfInUse(KIV_Texture& texture) {
  KIV_Renderer* renderer = texture.renderer;
  // Equal generations mean that the batch now being queued draws the texture. With the queue at 7
  // and the texture at 6 nothing is pending for it, and only its being the target still calls for
  // a flush.
  const bool in_use = texture.generation == renderer->queue.generation || renderer->target == &texture;
  return in_use ? KIV_FlushRenderQueue(renderer) : 0;
}

std::optional<int> kiv::render::paddedPitch(uint32_t format, int width) {
  // A row of 5 pixels with 3 bytes each has 15 bytes: divided by 4 and rounded up that is 4, and
  // the pitch becomes 16. The product is taken in 64 bits, so a large width cannot overflow before
  // the check.
  return checkedMultiply<int>(divideRoundingUp(int64_t{width} * bytesPerPixel(format), 4), 4);
}

KIV_Texture* KIV_CreateTexture(KIV_Renderer* renderer, uint32_t format, KIV_TextureAccess access, int w, int h) {
  if (!enter(renderer)) return nullptr;
  // Replaced before the check, so a caller who leaves the choice open gets the driver's first
  // format.
  if (format == KIV_PIXELFORMAT_UNKNOWN) format = preferredFormat(*renderer);
  if (checkRequest(*renderer, format, w, h) < 0) return nullptr;

  TexturePtr texture(kiv::make<KIV_Texture>().release());
  if (!texture) return kiv::outOfMemory();
  texture->format = format;
  texture->access = access;
  texture->w = w;
  texture->h = h;
  texture->scale_mode = KIV_DefaultScaleMode();
  texture->renderer = renderer;
  // Linked before the driver is asked, because both later steps need it: emulate() relinks the
  // texture, and abandon() destroys it through a function that unlinks.
  link(*texture);

  const uint32_t native_format = KIV_ClosestTextureFormat(*renderer, format, access);
  const int result =
      native_format == format ? renderer->ops.CreateTexture(renderer, texture.get()) : emulate(*texture, native_format);
  return result < 0 ? abandon(texture) : texture.release();
}

KIV_Texture* KIV_CreateTextureFromSurface(KIV_Renderer* renderer, KIV_Surface* surface) {
  if (!enter(renderer)) return nullptr;
  if (!surface) return kiv::invalidParameter("KIV_CreateTextureFromSurface(): surface");
  const uint32_t format = formatForSurface(*renderer, *surface);
  TexturePtr texture(KIV_CreateTexture(renderer, format, KIV_TEXTUREACCESS_STATIC, surface->w, surface->h));
  // abandon() serves both failures, with an empty handle in the first case.
  if (!texture || upload(*surface, texture.get()) < 0) return abandon(texture);

  // The format is a listed one, so there is no native texture to tell.
  KIV_Color& modulation = texture->modulation;
  KIV_GetSurfaceColorMod(surface, &modulation.r, &modulation.g, &modulation.b);
  KIV_GetSurfaceAlphaMod(surface, &modulation.a);
  KIV_GetSurfaceBlendMode(surface, &texture->blend_mode);
  // The key now lives in the alpha channel, which has an effect only when blending. This therefore
  // overrides the blend mode just taken from the surface.
  if (KIV_HasColorKey(surface)) texture->blend_mode = KIV_BLENDMODE_BLEND;
  return texture.release();
}

void KIV_DestroyTexture(KIV_Texture* texture) {
  // KIV_GetRenderTarget() hands out native textures, and an owner cannot live on without its own.
  if (!validate(texture)) return;
  // The commands being run may still refer to the texture.
  if (texture->renderer->queue.running) {
    kiv::fail("A texture cannot be destroyed while its renderer draws");
    return;
  }
  destroyTexture(outermost(texture));
}

// For an emulated texture this gives the format that the caller asked for, not the one the driver
// holds.
int KIV_QueryTexture(KIV_Texture* texture, uint32_t* format, KIV_TextureAccess* access, int* w, int* h) {
  if (!validate(texture)) return kiv::failed();
  storeIfWanted(format, texture->format);
  storeIfWanted(access, texture->access);
  storeIfWanted(w, texture->w);
  storeIfWanted(h, texture->h);
  return 0;
}

int KIV_SetTextureColorMod(KIV_Texture* texture, uint8_t r, uint8_t g, uint8_t b) {
  return changeSetting(texture, [&](KIV_Texture& each) { each.modulation = {r, g, b, each.modulation.a}; });
}

int KIV_GetTextureColorMod(KIV_Texture* texture, uint8_t* r, uint8_t* g, uint8_t* b) {
  if (!validate(texture)) return kiv::failed();
  storeIfWanted(r, texture->modulation.r);
  storeIfWanted(g, texture->modulation.g);
  storeIfWanted(b, texture->modulation.b);
  return 0;
}

int KIV_SetTextureAlphaMod(KIV_Texture* texture, uint8_t alpha) {
  return changeSetting(texture, [&](KIV_Texture& each) { each.modulation.a = alpha; });
}

int KIV_GetTextureAlphaMod(KIV_Texture* texture, uint8_t* alpha) {
  if (!validate(texture)) return kiv::failed();
  storeIfWanted(alpha, texture->modulation.a);
  return 0;
}

int KIV_SetTextureBlendMode(KIV_Texture* texture, KIV_BlendMode mode) {
  // Checked here as well as in changeSetting(), because the next line already reads the texture's
  // renderer.
  if (!validate(texture)) return kiv::failed();
  if (!supportsBlendMode(texture->renderer, mode)) return kiv::unsupported();
  return changeSetting(texture, [&](KIV_Texture& each) { each.blend_mode = mode; });
}

int KIV_GetTextureBlendMode(KIV_Texture* texture, KIV_BlendMode* mode) {
  return getSetting(texture, &KIV_Texture::blend_mode, mode);
}

int KIV_SetTextureScaleMode(KIV_Texture* texture, KIV_ScaleMode mode) {
  if (!validate(texture)) return kiv::failed();
  KIV_Texture* drawn = texture->drawn();
  // Unlike the other settings, this one does not travel with the commands.
  if (mode != drawn->scale_mode && flushIfInUse(*drawn) < 0) return kiv::failed();
  // Recorded after the flush, so a failed flush leaves the old mode in force in both textures and
  // in the driver.
  texture->scale_mode = drawn->scale_mode = mode;
  texture->renderer->ops.SetTextureScaleMode(texture->renderer, drawn, mode);
  return 0;
}

int KIV_GetTextureScaleMode(KIV_Texture* texture, KIV_ScaleMode* mode) {
  return getSetting(texture, &KIV_Texture::scale_mode, mode);
}

// The pointer stays with this texture and is not passed on. A native texture obtained from
// KIV_GetRenderTarget() has its own, which starts as null.
int KIV_SetTextureUserData(KIV_Texture* texture, void* userdata) {
  if (!validate(texture)) return kiv::failed();
  texture->user_data = userdata;
  return 0;
}

void* KIV_GetTextureUserData(KIV_Texture* texture) { return validate(texture) ? texture->user_data : nullptr; }

int KIV_GL_BindTexture(KIV_Texture* texture, float* width_scale, float* height_scale) {
  return callGlOperation(texture, &KIV_RenderOps::GL_BindTexture, width_scale, height_scale);
}

int KIV_GL_UnbindTexture(KIV_Texture* texture) { return callGlOperation(texture, &KIV_RenderOps::GL_UnbindTexture); }
