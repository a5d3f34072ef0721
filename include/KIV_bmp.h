/**
 * @file
 * Reading and writing BMP images. Any thread may call these, on a surface and a stream that it has to itself.
 */
#ifndef KIV_BMP_H
#define KIV_BMP_H

#include "KIV_rwops.h"
#include "KIV_surface.h"
#include "KIV_types.h"

KIV_BEGIN_DECLS

/**
 * Reads the image at the stream's position: 1, 2, 4, 8, 15, 16, 24 or 32 bits per pixel, plain, with bit fields or
 * run-length encoded. Images of up to 8 bits become 8-bit indexed surfaces. Release the result with KIV_FreeSurface().
 * On failure it returns NULL, with the error text set and the stream back where it was. When `freesrc` is set, the
 * stream is closed in either case.
 */
KIV_API KIV_Surface* KIV_LoadBMP_RW(KIV_RWops* src, int freesrc);

/**
 * Writes a surface to a stream that can seek: with 32 bits per pixel when it has alpha or a colour key, else with 8
 * bits when it has a palette, else with 24. Returns 0, or -1 with the error text set (none for a NULL stream). When
 * `freedst` is set, the stream is closed in either case.
 */
KIV_API int KIV_SaveBMP_RW(KIV_Surface* surface, KIV_RWops* dst, int freedst);

KIV_END_DECLS

#endif
