/** @file KIV_surface.h
 * Surfaces: pixel buffers in system memory, and the software that fills, converts, stretches and blits them.
 *
 * A surface and its palette are used by one thread at a time, and a blit changes the state of both of its surfaces.
 * Unless a function says otherwise, an int result is 0, or -1 with the error text set.
 */
#ifndef KIV_SURFACE_H
#define KIV_SURFACE_H

#include "KIV_blendmode.h"
#include "KIV_pixels.h"
#include "KIV_rect.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/** The bits of KIV_Surface::flags. */
enum {
  KIV_SURFACE_PREALLOCATED = 1, /**< The pixels belong to the caller and are never freed. */
  KIV_SURFACE_RLE = 2,          /**< The pixels are held as runs: lock the surface before touching them. */
  KIV_SURFACE_DONTFREE = 4,     /**< A window owns the surface, and KIV_FreeSurface() ignores it. */
  KIV_SURFACE_SIMD_ALIGNED = 8  /**< The pixels come from KIV_SIMDAlloc(). */
};

/** How pixels are sampled when an image changes size. */
typedef int32_t KIV_ScaleMode;

/** The values of KIV_ScaleMode. */
enum {
  KIV_SCALEMODE_NEAREST = 0, /**< The nearest pixel. */
  KIV_SCALEMODE_LINEAR = 1,  /**< A weighted mean of the four nearest. */
  KIV_SCALEMODE_BEST = 2     /**< The best that is available, which is linear. */
};

/** A pixel buffer. Applications may write to the pixels, `user_data` and `ref_count`; the rest is read-only. */
typedef struct KIV_Surface {
  uint32_t flags;                     /**< A set of the KIV_SURFACE_ bits. */
  KIV_PixelFormat* format;            /**< What the pixels mean. */
  int w;                              /**< Width in pixels. */
  int h;                              /**< Height in pixels. */
  int pitch;                          /**< Bytes from one row to the next. */
  void* pixels;                       /**< The top row; NULL without area, and while held as runs unless the
                                           pixels are the caller's: then they stay here, unread by blits, so lock
                                           the surface before changing them. */
  void* user_data;                    /**< For the application. */
  int lock_count;                     /**< Locks not yet undone. */
  struct KIV_PtrList* maps_targeting; /**< Private to the library. */
  KIV_Rect clip_rect;                 /**< Bounds every fill of, and clipped blit onto, the surface. */
  struct KIV_BlitMap* map;            /**< Private to the library. */
  int ref_count;                      /**< Holders; each calls KIV_FreeSurface() once. */
} KIV_Surface;

/**
 * Makes a surface of zeroed pixels whose rows start at multiples of 4 bytes, or gives NULL with the error text set.
 * An indexed format gets a white palette (a 1-bit one white and black), and a format with alpha starts in
 * KIV_BLENDMODE_BLEND. `flags` and `depth` are ignored. Release it with KIV_FreeSurface().
 */
KIV_API KIV_Surface* KIV_CreateRGBSurfaceWithFormat(uint32_t flags, int width, int height, int depth,
                                                    KIV_PixelFormatEnum format);

/** As KIV_CreateRGBSurfaceWithFormat(), in the format that KIV_MasksToPixelFormatEnum() finds. */
KIV_API KIV_Surface* KIV_CreateRGBSurface(uint32_t flags, int width, int height, int depth, uint32_t r_mask,
                                          uint32_t g_mask, uint32_t b_mask, uint32_t a_mask);

/**
 * Makes a surface over the caller's pixels, which must outlive it, or gives NULL with the error text set. The pitch
 * must be 0 or hold a row; it need not be aligned. `depth` is ignored. Release it with KIV_FreeSurface().
 */
KIV_API KIV_Surface* KIV_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth, int pitch,
                                                        KIV_PixelFormatEnum format);

/** As KIV_CreateRGBSurfaceWithFormatFrom(), in the format that KIV_MasksToPixelFormatEnum() finds. */
KIV_API KIV_Surface* KIV_CreateRGBSurfaceFrom(void* pixels, int width, int height, int depth, int pitch,
                                              uint32_t r_mask, uint32_t g_mask, uint32_t b_mask, uint32_t a_mask);

/** Releases one reference to a surface. NULL and the surface of a window are ignored. */
KIV_API void KIV_FreeSurface(KIV_Surface* surface);

/** KIV_ConvertSurface() to the surface's own format. */
KIV_API KIV_Surface* KIV_DuplicateSurface(KIV_Surface* surface);

/** Makes a surface hold a reference to `palette` in place of its old one. See KIV_SetPixelFormatPalette(). */
KIV_API int KIV_SetSurfacePalette(KIV_Surface* surface, KIV_Palette* palette);

/**
 * Limits drawing onto a surface to the part of `rect` that lies inside it; NULL lifts the limit. Tells whether anything
 * can still be drawn.
 */
KIV_API KIV_Bool KIV_SetClipRect(KIV_Surface* surface, const KIV_Rect* rect);

/** Stores the clip rectangle of a surface. Does nothing when either argument is NULL. */
KIV_API void KIV_GetClipRect(KIV_Surface* surface, KIV_Rect* rect);

/**
 * With a non-zero `flag`, makes blits from a surface skip the pixels that equal `key` outside their alpha bits; with 0,
 * stops that. KIV_SURFACE_RLE in `flag` also asks for run-length acceleration. A key beyond the palette is refused.
 */
KIV_API int KIV_SetColorKey(KIV_Surface* surface, int flag, uint32_t key);

/** Tells whether a surface has a colour key; KIV_FALSE for NULL. */
KIV_API KIV_Bool KIV_HasColorKey(KIV_Surface* surface);

/** Stores the colour key, unless `key` is NULL. Fails when the surface has none. */
KIV_API int KIV_GetColorKey(KIV_Surface* surface, uint32_t* key);

/** Makes blits from a surface multiply each colour channel by its value here, divided by 255. */
KIV_API int KIV_SetSurfaceColorMod(KIV_Surface* surface, uint8_t r, uint8_t g, uint8_t b);

/** Stores the colour modulation. Each of the three may be NULL. */
KIV_API int KIV_GetSurfaceColorMod(KIV_Surface* surface, uint8_t* r, uint8_t* g, uint8_t* b);

/** Makes blits from a surface multiply its alpha by `alpha` / 255. */
KIV_API int KIV_SetSurfaceAlphaMod(KIV_Surface* surface, uint8_t alpha);

/** Stores the alpha modulation, unless `alpha` is NULL. */
KIV_API int KIV_GetSurfaceAlphaMod(KIV_Surface* surface, uint8_t* alpha);

/** Sets how blits from a surface blend. Anything but a built-in mode fails and leaves KIV_BLENDMODE_NONE. */
KIV_API int KIV_SetSurfaceBlendMode(KIV_Surface* surface, KIV_BlendMode mode);

/** Stores the blend mode, unless `mode` is NULL. */
KIV_API int KIV_GetSurfaceBlendMode(KIV_Surface* surface, KIV_BlendMode* mode);

/**
 * Asks for run-length acceleration, or stops asking. A later blit that can use it trades the surface's pixels for runs
 * of the visible ones, after which they can only be reached under KIV_LockSurface(). Blending onto a 16-bit surface
 * that way reduces the source to that precision for good.
 */
KIV_API int KIV_SetSurfaceRLE(KIV_Surface* surface, int flag);

/** Tells whether run-length acceleration was asked for, not whether it is in use; KIV_FALSE for NULL. */
KIV_API KIV_Bool KIV_HasSurfaceRLE(KIV_Surface* surface);

/**
 * Makes the pixels reachable until the matching KIV_UnlockSurface(). Locks nest, and a locked surface cannot be
 * blitted. Fails, changing nothing, when there is no memory to turn runs back into pixels.
 */
KIV_API int KIV_LockSurface(KIV_Surface* surface);

/** Undoes one KIV_LockSurface(), if there is any. */
KIV_API void KIV_UnlockSurface(KIV_Surface* surface);

/**
 * Makes a copy of a surface in another format of at least 8 bits, or gives NULL with the error text set. The copy keeps
 * the modulation, clip rectangle and colour key; the key becomes alpha 0 where the format has alpha. KIV_SURFACE_RLE in
 * `flags` asks for run-length acceleration. Release the copy with KIV_FreeSurface().
 */
KIV_API KIV_Surface* KIV_ConvertSurface(KIV_Surface* surface, const KIV_PixelFormat* format, uint32_t flags);

/** KIV_ConvertSurface() by format code. A code brings no palette: an indexed copy is all white. */
KIV_API KIV_Surface* KIV_ConvertSurfaceFormat(KIV_Surface* surface, KIV_PixelFormatEnum format, uint32_t flags);

/**
 * Converts a block of pixels between any two RGB or YUV formats; indexed pixels can only be copied to their own format.
 * The pitch of RGB pixels may be negative. Any thread may call this.
 */
KIV_API int KIV_ConvertPixels(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                              KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch);

/**
 * Multiplies the colours of a block of pixels by their alpha, in place if wanted. Both formats must be
 * KIV_PIXELFORMAT_ARGB8888. Any thread may call this.
 */
KIV_API int KIV_PremultiplyAlpha(int width, int height, KIV_PixelFormatEnum src_format, const void* src, int src_pitch,
                                 KIV_PixelFormatEnum dst_format, void* dst, int dst_pitch);

/**
 * Draws `srcrect` of `src` (NULL: all of it) onto `dst` at the position of `dstrect` (NULL: the top left corner), with
 * the source's colour key, modulation and blend mode, clipped to both surfaces. `dstrect` receives the area drawn.
 * Fails for a locked surface, a destination of fewer than 8 bits, and most blending that involves a palette. Between a
 * palette and KIV_PIXELFORMAT_ARGB2101010 every setting is served; an indexed source then draws its palette's colours,
 * each with its entry's alpha.
 */
KIV_API int KIV_UpperBlit(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect);

/** KIV_UpperBlit() without any check: both rectangles must be given, of one size, and inside their surfaces. */
KIV_API int KIV_LowerBlit(KIV_Surface* src, KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect);

/**
 * As KIV_UpperBlit(), but scales by nearest sampling to the size of `dstrect` (NULL: all of `dst`). Fails for sides
 * above 65535 and, where the size changes, for an indexed surface on either side unless the other side is
 * KIV_PIXELFORMAT_ARGB2101010.
 */
KIV_API int KIV_UpperBlitScaled(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect);

/** KIV_UpperBlitScaled() without clipping: both rectangles must be given and inside their surfaces. */
KIV_API int KIV_LowerBlitScaled(KIV_Surface* src, KIV_Rect* srcrect, KIV_Surface* dst, KIV_Rect* dstrect);

/**
 * Sets the pixels of `rect` (NULL: all) that lie inside the clip rectangle to `color`, a value from KIV_MapRGB() or
 * KIV_MapRGBA(). Nothing is blended. Below 8 bits, only the whole of a 4-bit surface can be filled.
 */
KIV_API int KIV_FillRect(KIV_Surface* dst, const KIV_Rect* rect, uint32_t color);

/** KIV_FillRect() for each of `count` rectangles. */
KIV_API int KIV_FillRects(KIV_Surface* dst, const KIV_Rect* rects, int count, uint32_t color);

/**
 * Stretches a rectangle of one surface over a rectangle of another of the same format, by nearest sampling. NULL
 * stands for a whole surface. Blit settings and the clip rectangle play no part; a rectangle that reaches outside its
 * surface is refused, as are sides above 65535 and formats of fewer than 8 bits.
 */
KIV_API int KIV_SoftStretch(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect);

/** As KIV_SoftStretch(), with bilinear filtering, for formats of four 8-bit channels. */
KIV_API int KIV_SoftStretchLinear(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect);

KIV_END_DECLS

#endif
