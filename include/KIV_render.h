/**
 * @file
 * The 2D renderer: points, lines, rectangles, textures and triangles, drawn by OpenGL ES or by the processor.
 *
 * A renderer and its textures belong to one thread at a time. Unless its comment says otherwise, a function that
 * returns an `int` gives 0 on success and -1, with the error text set, on failure; an invalid renderer or texture is
 * such a failure. Drawing coordinates are logical: they are multiplied by the scale and count from the viewport's
 * corner. While the window is hidden or minimized, drawing calls other than KIV_RenderClear() succeed and do nothing.
 *
 * A window's renderer follows the window through an event watch of its own, which runs on whichever thread pushes an
 * event (see KIV_EventFilter). It converts touches and pointer events there with the view that the renderer's last
 * call left; a change of the window's size reaches the view at once on the renderer's thread, and otherwise at the
 * renderer's next call.
 */
#ifndef KIV_RENDER_H
#define KIV_RENDER_H

#include "KIV_pixels.h"
#include "KIV_rect.h"
#include "KIV_surface.h"
#include "KIV_types.h"
#include "KIV_video.h"

KIV_BEGIN_DECLS

/** Draws into one window or one surface, and owns the textures made for it. */
typedef struct KIV_Renderer KIV_Renderer;

/** An image in the form in which its renderer draws it best. */
typedef struct KIV_Texture KIV_Texture;

/** What is asked of a renderer at creation, and what KIV_RendererInfo reports. */
enum {
  KIV_RENDERER_SOFTWARE = 0x1,     /**< Draws with the processor. */
  KIV_RENDERER_ACCELERATED = 0x2,  /**< Draws with the GPU. */
  KIV_RENDERER_PRESENTVSYNC = 0x4, /**< Presents at the display's refresh rate. */
  KIV_RENDERER_TARGETTEXTURE = 0x8 /**< Can draw into textures. */
};

/** The abilities of a render driver or of a renderer. */
typedef struct KIV_RendererInfo {
  const char* name;             /**< The driver's name; never freed. */
  uint32_t flags;               /**< `KIV_RENDERER_` bits. */
  uint32_t num_texture_formats; /**< How many entries of `texture_formats` are used. */
  uint32_t texture_formats[16]; /**< The pixel formats drawn without conversion, the preferred one first. */
  int max_texture_width;        /**< 0 when there is no limit. */
  int max_texture_height;       /**< 0 when there is no limit. */
} KIV_RendererInfo;

/** One corner of a triangle. */
typedef struct KIV_Vertex {
  KIV_FPoint position;  /**< In logical coordinates. */
  KIV_Color color;      /**< The corner's colour; with a texture, what the texels are multiplied by. */
  KIV_FPoint tex_coord; /**< From 0 to 1 across the texture; unused without one. */
} KIV_Vertex;

/** How a texture's pixels come to change. */
typedef int32_t KIV_TextureAccess;
/** The values of KIV_TextureAccess. */
enum {
  KIV_TEXTUREACCESS_STATIC = 0,    /**< Rarely, by KIV_UpdateTexture(). */
  KIV_TEXTUREACCESS_STREAMING = 1, /**< Often; it can be locked. */
  KIV_TEXTUREACCESS_TARGET = 2     /**< By being drawn into; see KIV_SetRenderTarget(). */
};

/** How KIV_RenderCopyEx() mirrors an image. */
typedef int32_t KIV_FlipMode;
/** The bits of KIV_FlipMode. */
enum {
  KIV_FLIP_NONE = 0,       /**< As it is. */
  KIV_FLIP_HORIZONTAL = 1, /**< Left and right exchanged. */
  KIV_FLIP_VERTICAL = 2    /**< Top and bottom exchanged. */
};

/** What a composed blend mode multiplies the source or the destination by. */
typedef int32_t KIV_BlendFactor;
/** The values of KIV_BlendFactor. */
enum {
  KIV_BLENDFACTOR_ZERO = 1,
  KIV_BLENDFACTOR_ONE = 2,
  KIV_BLENDFACTOR_SRC_COLOR = 3,
  KIV_BLENDFACTOR_ONE_MINUS_SRC_COLOR = 4,
  KIV_BLENDFACTOR_SRC_ALPHA = 5,
  KIV_BLENDFACTOR_ONE_MINUS_SRC_ALPHA = 6,
  KIV_BLENDFACTOR_DST_COLOR = 7,
  KIV_BLENDFACTOR_ONE_MINUS_DST_COLOR = 8,
  KIV_BLENDFACTOR_DST_ALPHA = 9,
  KIV_BLENDFACTOR_ONE_MINUS_DST_ALPHA = 10
};

/** How a composed blend mode joins the source term and the destination term. */
typedef int32_t KIV_BlendOperation;
/** The values of KIV_BlendOperation. */
enum {
  KIV_BLENDOPERATION_ADD = 1,          /**< Source plus destination. */
  KIV_BLENDOPERATION_SUBTRACT = 2,     /**< Source minus destination. */
  KIV_BLENDOPERATION_REV_SUBTRACT = 3, /**< Destination minus source. */
  KIV_BLENDOPERATION_MINIMUM = 4,      /**< The smaller of the two. */
  KIV_BLENDOPERATION_MAXIMUM = 5       /**< The larger of the two. */
};

/** Returns the number of render drivers. Any thread may call it. */
KIV_API int KIV_GetNumRenderDrivers(void);

/** Describes the driver at `index`; a renderer made by it may report more. Any thread may call it. */
KIV_API int KIV_GetRenderDriverInfo(int index, KIV_RendererInfo* info);

/**
 * Creates the renderer of `window`, which must have neither a renderer nor a window surface yet.
 *
 * `index` selects a driver; -1 takes the one that the hint "KIV_RENDER_DRIVER" names, else the first that has all of
 * `flags`. Drawing is batched unless the driver was selected or named; the hint "KIV_RENDER_BATCHING" overrides that.
 * Returns NULL on failure. Release it with KIV_DestroyRenderer(), also when the window was destroyed first.
 *
 * A driver may remake the window, which posts its hiding and showing; a watcher of those events cannot make another
 * renderer for the window, which fails with "A renderer is already being made for this window". If it destroys the
 * window or stops video, the creation returns NULL.
 */
KIV_API KIV_Renderer* KIV_CreateRenderer(KIV_Window* window, int index, uint32_t flags);

/** Creates an untitled window and its default renderer. When only the renderer fails, the window is still returned. */
KIV_API int KIV_CreateWindowAndRenderer(int width, int height, uint32_t window_flags, KIV_Window** window,
                                        KIV_Renderer** renderer);

/** Creates an unbatched renderer that draws into `surface`, which must outlive it. Returns NULL on failure. */
KIV_API KIV_Renderer* KIV_CreateSoftwareRenderer(KIV_Surface* surface);

/**
 * Destroys the renderer and all its textures. What is still queued is not drawn. Drawing into a window can post
 * events; a watcher of those cannot destroy the renderer meanwhile, which sets the error text "A renderer cannot be
 * destroyed while it draws".
 */
KIV_API void KIV_DestroyRenderer(KIV_Renderer* renderer);

/**
 * Returns the renderer of `window`, or NULL. For a window with a surface this can be the renderer that shows the
 * surface, which belongs to the library and must not be destroyed.
 */
KIV_API KIV_Renderer* KIV_GetRenderer(KIV_Window* window);

/** Returns the renderer's window; NULL for a surface renderer and once the window is destroyed. */
KIV_API KIV_Window* KIV_RenderGetWindow(KIV_Renderer* renderer);

/** Describes the renderer. */
KIV_API int KIV_GetRendererInfo(KIV_Renderer* renderer, KIV_RendererInfo* info);

/** Flushes and returns NULL: no driver uses Metal. */
KIV_API void* KIV_RenderGetMetalLayer(KIV_Renderer* renderer);

/** Flushes and returns NULL: no driver uses Metal. */
KIV_API void* KIV_RenderGetMetalCommandEncoder(KIV_Renderer* renderer);

/** Draws everything that is queued. Only needed before making GL calls of one's own. */
KIV_API int KIV_RenderFlush(KIV_Renderer* renderer);

/** Sets the area that is drawn into, in logical units; NULL is the whole output. */
KIV_API int KIV_RenderSetViewport(KIV_Renderer* renderer, const KIV_Rect* rect);

/** Gives the viewport in logical units. */
KIV_API void KIV_RenderGetViewport(KIV_Renderer* renderer, KIV_Rect* rect);

/** Limits drawing to `rect`, relative to the viewport. NULL or a negative size ends clipping. */
KIV_API int KIV_RenderSetClipRect(KIV_Renderer* renderer, const KIV_Rect* rect);

/** Gives the clip rectangle in logical units; all zero while clipping is off. */
KIV_API void KIV_RenderGetClipRect(KIV_Renderer* renderer, KIV_Rect* rect);

/** Returns whether a clip rectangle is set; false for an invalid renderer. */
KIV_API KIV_Bool KIV_RenderIsClipEnabled(KIV_Renderer* renderer);

/** Sets the output pixels per logical unit. The viewport and the clip rectangle keep their place in the output. */
KIV_API int KIV_RenderSetScale(KIV_Renderer* renderer, float scale_x, float scale_y);

/** Gives the scale. Either pointer may be NULL. */
KIV_API void KIV_RenderGetScale(KIV_Renderer* renderer, float* scale_x, float* scale_y);

/**
 * Keeps viewport and scale such that `w` by `h` logical units fit the output whatever its size, and converts mouse
 * events to those units. The picture is letterboxed unless the hint "KIV_RENDER_LOGICAL_SIZE_MODE" asks for overscan.
 * A size of 0 ends this.
 */
KIV_API int KIV_RenderSetLogicalSize(KIV_Renderer* renderer, int w, int h);

/** Gives the logical size, 0 when there is none. Either pointer may be NULL. */
KIV_API void KIV_RenderGetLogicalSize(KIV_Renderer* renderer, int* w, int* h);

/** Chooses whether the logical size is only scaled by whole numbers. */
KIV_API int KIV_RenderSetIntegerScale(KIV_Renderer* renderer, KIV_Bool enable);

/** Returns whether the logical size is only scaled by whole numbers; false for an invalid renderer. */
KIV_API KIV_Bool KIV_RenderGetIntegerScale(KIV_Renderer* renderer);

/** Converts a position in the window to logical coordinates. Either pointer may be NULL. */
KIV_API void KIV_RenderWindowToLogical(KIV_Renderer* renderer, int window_x, int window_y, float* logical_x,
                                       float* logical_y);

/** Converts logical coordinates to a position in the window. Either pointer may be NULL. */
KIV_API void KIV_RenderLogicalToWindow(KIV_Renderer* renderer, float logical_x, float logical_y, int* window_x,
                                       int* window_y);

/** Gives the size in pixels of the current target. Either pointer may be NULL. */
KIV_API int KIV_GetRendererOutputSize(KIV_Renderer* renderer, int* w, int* h);

/** Returns whether the renderer can draw into textures; false for NULL. */
KIV_API KIV_Bool KIV_RenderTargetSupported(KIV_Renderer* renderer);

/**
 * Draws into `texture`, which needs target access, from now on; NULL returns to the window. A texture starts with a
 * view of its whole area, and the window gets its own view back. On failure the target stays as it was.
 */
KIV_API int KIV_SetRenderTarget(KIV_Renderer* renderer, KIV_Texture* texture);

/**
 * Returns the current target, NULL for the window. For a format that the driver lacks it is the internal texture that
 * is drawn in the target's place; destroying either of the two destroys both.
 */
KIV_API KIV_Texture* KIV_GetRenderTarget(KIV_Renderer* renderer);

/** Sets the colour of clears, points, lines and rectangles. */
KIV_API int KIV_SetRenderDrawColor(KIV_Renderer* renderer, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

/** Gives the draw colour. Any pointer may be NULL. */
KIV_API int KIV_GetRenderDrawColor(KIV_Renderer* renderer, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);

/** Sets the blend mode of everything drawn without a texture. Fails for a composed mode that the driver lacks. */
KIV_API int KIV_SetRenderDrawBlendMode(KIV_Renderer* renderer, KIV_BlendMode mode);

/** Gives the draw blend mode. */
KIV_API int KIV_GetRenderDrawBlendMode(KIV_Renderer* renderer, KIV_BlendMode* mode);

/** Fills the whole target with the draw colour, regardless of viewport, clip rectangle and blend mode. */
KIV_API int KIV_RenderClear(KIV_Renderer* renderer);

/** Draws one point. */
KIV_API int KIV_RenderDrawPoint(KIV_Renderer* renderer, int x, int y);

/** Draws `count` points. */
KIV_API int KIV_RenderDrawPoints(KIV_Renderer* renderer, const KIV_Point* points, int count);

/** KIV_RenderDrawPoint() with float coordinates. */
KIV_API int KIV_RenderDrawPointF(KIV_Renderer* renderer, float x, float y);

/** KIV_RenderDrawPoints() with float coordinates. */
KIV_API int KIV_RenderDrawPointsF(KIV_Renderer* renderer, const KIV_FPoint* points, int count);

/** Draws a line, both ends included. */
KIV_API int KIV_RenderDrawLine(KIV_Renderer* renderer, int x1, int y1, int x2, int y2);

/** Draws a polyline through `count` points; a point that two segments share is drawn once. */
KIV_API int KIV_RenderDrawLines(KIV_Renderer* renderer, const KIV_Point* points, int count);

/** KIV_RenderDrawLine() with float coordinates. */
KIV_API int KIV_RenderDrawLineF(KIV_Renderer* renderer, float x1, float y1, float x2, float y2);

/** KIV_RenderDrawLines() with float coordinates. */
KIV_API int KIV_RenderDrawLinesF(KIV_Renderer* renderer, const KIV_FPoint* points, int count);

/** Draws the outermost pixels of `rect`, or of the viewport for NULL. */
KIV_API int KIV_RenderDrawRect(KIV_Renderer* renderer, const KIV_Rect* rect);

/** Outlines `count` rectangles. */
KIV_API int KIV_RenderDrawRects(KIV_Renderer* renderer, const KIV_Rect* rects, int count);

/** KIV_RenderDrawRect() with float coordinates. */
KIV_API int KIV_RenderDrawRectF(KIV_Renderer* renderer, const KIV_FRect* rect);

/** KIV_RenderDrawRects() with float coordinates. */
KIV_API int KIV_RenderDrawRectsF(KIV_Renderer* renderer, const KIV_FRect* rects, int count);

/** Fills `rect`, or the viewport for NULL. */
KIV_API int KIV_RenderFillRect(KIV_Renderer* renderer, const KIV_Rect* rect);

/** Fills `count` rectangles, one after another. */
KIV_API int KIV_RenderFillRects(KIV_Renderer* renderer, const KIV_Rect* rects, int count);

/** KIV_RenderFillRect() with float coordinates. */
KIV_API int KIV_RenderFillRectF(KIV_Renderer* renderer, const KIV_FRect* rect);

/** KIV_RenderFillRects() with float coordinates. */
KIV_API int KIV_RenderFillRectsF(KIV_Renderer* renderer, const KIV_FRect* rects, int count);

/**
 * Draws the part `source` of a texture (NULL: all of it), stretched over `destination` (NULL: the viewport), with the
 * texture's modulation, blend mode and scale mode. A source that leaves the texture is cut; the destination is not.
 */
KIV_API int KIV_RenderCopy(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source,
                           const KIV_Rect* destination);

/** KIV_RenderCopy() with float coordinates. */
KIV_API int KIV_RenderCopyF(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source,
                            const KIV_FRect* destination);

/**
 * KIV_RenderCopy() that mirrors the image and then turns it clockwise by `angle` degrees about `center`, which counts
 * from the destination's corner (NULL: its middle).
 */
KIV_API int KIV_RenderCopyEx(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source,
                             const KIV_Rect* destination, double angle, const KIV_Point* center, KIV_FlipMode flip);

/** KIV_RenderCopyEx() with float coordinates. */
KIV_API int KIV_RenderCopyExF(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Rect* source,
                              const KIV_FRect* destination, double angle, const KIV_FPoint* center, KIV_FlipMode flip);

/**
 * Draws one triangle for every three indices, or for every three vertices when `indices` is NULL. `texture` may be
 * NULL; its blend mode counts, its modulation does not. Fails when an index or a texture coordinate is out of range.
 */
KIV_API int KIV_RenderGeometry(KIV_Renderer* renderer, KIV_Texture* texture, const KIV_Vertex* vertices,
                               int num_vertices, const int* indices, int num_indices);

/** KIV_RenderGeometry() from separate arrays. Strides are in bytes; an index has `size_indices` bytes: 1, 2 or 4. */
KIV_API int KIV_RenderGeometryRaw(KIV_Renderer* renderer, KIV_Texture* texture, const float* xy, int xy_stride,
                                  const KIV_Color* color, int color_stride, const float* uv, int uv_stride,
                                  int num_vertices, const void* indices, int num_indices, int size_indices);

/**
 * Copies pixels of the current target to `pixels`, in `format` (0: the target's own). `rect` is in output pixels and
 * gives the buffer its layout; only its part inside the viewport is written. NULL is the viewport. This is slow, and
 * belongs before KIV_RenderPresent().
 */
KIV_API int KIV_RenderReadPixels(KIV_Renderer* renderer, const KIV_Rect* rect, uint32_t format, void* pixels,
                                 int pitch);

/** Shows the frame, waiting for the display when vsync is on. The next frame must be drawn from scratch. */
KIV_API void KIV_RenderPresent(KIV_Renderer* renderer);

/** Turns vsync on (1) or off (0); where the driver cannot, presenting waits by the clock. Other values fail. */
KIV_API int KIV_RenderSetVSync(KIV_Renderer* renderer, int vsync);

/**
 * Returns the blend mode with these factors and operations, a built-in one where it is the same. Nothing is checked
 * until the mode is set. Any thread may call it.
 */
KIV_API KIV_BlendMode KIV_ComposeCustomBlendMode(KIV_BlendFactor src_color_factor, KIV_BlendFactor dst_color_factor,
                                                 KIV_BlendOperation color_operation, KIV_BlendFactor src_alpha_factor,
                                                 KIV_BlendFactor dst_alpha_factor, KIV_BlendOperation alpha_operation);

/**
 * Creates a texture in any RGB or YUV `format` (0: the preferred one); one that the driver lacks is converted at every
 * change. Returns NULL on failure. It lasts until KIV_DestroyTexture() or the end of its renderer.
 */
KIV_API KIV_Texture* KIV_CreateTexture(KIV_Renderer* renderer, uint32_t format, KIV_TextureAccess access, int w, int h);

/**
 * Creates a static texture with the pixels, modulation and blend mode of `surface`, which stays the caller's. A colour
 * key becomes transparency. Returns NULL on failure.
 */
KIV_API KIV_Texture* KIV_CreateTextureFromSurface(KIV_Renderer* renderer, KIV_Surface* surface);

/**
 * Destroys the texture, after drawing what is queued with it. If it is the target, the window takes its place. While
 * its renderer draws, as for a watcher of an event that the drawing posts, this sets the error text "A texture cannot
 * be destroyed while its renderer draws" instead.
 */
KIV_API void KIV_DestroyTexture(KIV_Texture* texture);

/** Gives what the texture was created with. Any pointer may be NULL. */
KIV_API int KIV_QueryTexture(KIV_Texture* texture, uint32_t* format, KIV_TextureAccess* access, int* w, int* h);

/** Sets what copies multiply the texture's colours by; 255 leaves a channel as it is. */
KIV_API int KIV_SetTextureColorMod(KIV_Texture* texture, uint8_t r, uint8_t g, uint8_t b);

/** Gives the colour modulation. Any pointer may be NULL. */
KIV_API int KIV_GetTextureColorMod(KIV_Texture* texture, uint8_t* r, uint8_t* g, uint8_t* b);

/** Sets what copies multiply the texture's alpha by; 255 leaves it as it is. */
KIV_API int KIV_SetTextureAlphaMod(KIV_Texture* texture, uint8_t alpha);

/** Gives the alpha modulation. */
KIV_API int KIV_GetTextureAlphaMod(KIV_Texture* texture, uint8_t* alpha);

/** Sets how the texture is blended, at first not at all. Fails for a composed mode that the driver lacks. */
KIV_API int KIV_SetTextureBlendMode(KIV_Texture* texture, KIV_BlendMode mode);

/** Gives the texture's blend mode. */
KIV_API int KIV_GetTextureBlendMode(KIV_Texture* texture, KIV_BlendMode* mode);

/** Sets how the texture is sampled when scaled, at first as the hint "KIV_RENDER_SCALE_QUALITY" says. */
KIV_API int KIV_SetTextureScaleMode(KIV_Texture* texture, KIV_ScaleMode mode);

/** Gives the texture's scale mode. */
KIV_API int KIV_GetTextureScaleMode(KIV_Texture* texture, KIV_ScaleMode* mode);

/** Keeps a pointer of the application's with the texture. */
KIV_API int KIV_SetTextureUserData(KIV_Texture* texture, void* userdata);

/** Returns the pointer kept with the texture; NULL when there is none or the texture is invalid. */
KIV_API void* KIV_GetTextureUserData(KIV_Texture* texture);

/**
 * Replaces the pixels in `rect` (NULL: all) by `pixels`, in the texture's format; the planes of a YUV format follow one
 * another. A rectangle that leaves the texture is cut, and the first pixel given is the first of what remains.
 */
KIV_API int KIV_UpdateTexture(KIV_Texture* texture, const KIV_Rect* rect, const void* pixels, int pitch);

/** KIV_UpdateTexture() for a YV12 or IYUV texture, from three separate planes. */
KIV_API int KIV_UpdateYUVTexture(KIV_Texture* texture, const KIV_Rect* rect, const uint8_t* y_plane, int y_pitch,
                                 const uint8_t* u_plane, int u_pitch, const uint8_t* v_plane, int v_pitch);

/** KIV_UpdateTexture() for an NV12 or NV21 texture, from two separate planes. */
KIV_API int KIV_UpdateNVTexture(KIV_Texture* texture, const KIV_Rect* rect, const uint8_t* y_plane, int y_pitch,
                                const uint8_t* uv_plane, int uv_pitch);

/**
 * Gives memory to write the pixels of `rect` (NULL: all) of a streaming texture into, until KIV_UnlockTexture(). It
 * need not hold the present pixels. Fails when `rect` is not inside the texture.
 */
KIV_API int KIV_LockTexture(KIV_Texture* texture, const KIV_Rect* rect, void** pixels, int* pitch);

/** KIV_LockTexture() that cuts `rect` to the texture and wraps the memory in a surface, which unlocking frees. */
KIV_API int KIV_LockTextureToSurface(KIV_Texture* texture, const KIV_Rect* rect, KIV_Surface** surface);

/** Ends a lock, and makes what was written the texture's pixels. */
KIV_API void KIV_UnlockTexture(KIV_Texture* texture);

/**
 * Binds the texture for the application's own GL calls, and gives the texture coordinates of its far corner (either
 * pointer may be NULL). Fails on a renderer that does not use GL.
 */
KIV_API int KIV_GL_BindTexture(KIV_Texture* texture, float* width_scale, float* height_scale);

/** Undoes KIV_GL_BindTexture(). */
KIV_API int KIV_GL_UnbindTexture(KIV_Texture* texture);

KIV_END_DECLS

#endif /* KIV_RENDER_H */
