/** @file KIV_pixels.h
 * Pixel formats, palettes, and the way between colours and pixel values.
 *
 * Any thread may allocate and free format objects. A palette is used by one thread at a time.
 */
#ifndef KIV_PIXELS_H
#define KIV_PIXELS_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** How a format stores its pixels: bits 24-27 of its code. */
typedef uint32_t KIV_PixelType;

/** The values of KIV_PixelType. */
enum {
  KIV_PIXELTYPE_INDEX1 = 1,
  KIV_PIXELTYPE_INDEX4 = 2,
  KIV_PIXELTYPE_INDEX8 = 3,
  KIV_PIXELTYPE_PACKED8 = 4,
  KIV_PIXELTYPE_PACKED16 = 5,
  KIV_PIXELTYPE_PACKED32 = 6,
  KIV_PIXELTYPE_ARRAYU8 = 7,
  KIV_PIXELTYPE_INDEX2 = 12
};

/** Where in a byte a 1-, 2- or 4-bit format keeps the leftmost pixel: bits 20-23 of its code. */
typedef uint32_t KIV_BitmapOrder;

/** The values of KIV_BitmapOrder. */
enum { KIV_BITMAPORDER_LSB = 1, KIV_BITMAPORDER_MSB = 2 };

/** The channels of a packed format, from the most significant down (X is unused): bits 20-23 of its code. */
typedef uint32_t KIV_PackedOrder;

/** The values of KIV_PackedOrder. */
enum {
  KIV_PACKEDORDER_XRGB = 1,
  KIV_PACKEDORDER_RGBX = 2,
  KIV_PACKEDORDER_ARGB = 3,
  KIV_PACKEDORDER_RGBA = 4,
  KIV_PACKEDORDER_XBGR = 5,
  KIV_PACKEDORDER_BGRX = 6,
  KIV_PACKEDORDER_ABGR = 7,
  KIV_PACKEDORDER_BGRA = 8
};

/** The channels of a byte-array format, in memory order: bits 20-23 of its code. */
typedef uint32_t KIV_ArrayOrder;

/** The values of KIV_ArrayOrder. */
enum { KIV_ARRAYORDER_RGB = 1, KIV_ARRAYORDER_BGR = 4 };

/** The channel widths of a packed format, from the most significant down: bits 16-19 of its code. */
typedef uint32_t KIV_PackedLayout;

/** The values of KIV_PackedLayout. */
enum {
  KIV_PACKEDLAYOUT_332 = 1,
  KIV_PACKEDLAYOUT_4444 = 2,
  KIV_PACKEDLAYOUT_1555 = 3,
  KIV_PACKEDLAYOUT_5551 = 4,
  KIV_PACKEDLAYOUT_565 = 5,
  KIV_PACKEDLAYOUT_8888 = 6,
  KIV_PACKEDLAYOUT_2101010 = 7,
  KIV_PACKEDLAYOUT_1010102 = 8
};

/**
 * A pixel-format code. From the top down: 1 in four bits; type, order and layout in four bits each; significant bits
 * and storage bytes per pixel in eight bits each. Any other non-zero code is a FOURCC: four letters, the first in the
 * lowest byte.
 */
typedef uint32_t KIV_PixelFormatEnum;

/** The named formats. Packed pixels are little-endian integers whose channels are named from the top bit down. */
enum {
  KIV_PIXELFORMAT_UNKNOWN = 0,
  KIV_PIXELFORMAT_INDEX1LSB = 0x11100100,
  KIV_PIXELFORMAT_INDEX1MSB = 0x11200100,
  KIV_PIXELFORMAT_INDEX2LSB = 0x1C100200,
  KIV_PIXELFORMAT_INDEX2MSB = 0x1C200200,
  KIV_PIXELFORMAT_INDEX4LSB = 0x12100400,
  KIV_PIXELFORMAT_INDEX4MSB = 0x12200400,
  KIV_PIXELFORMAT_INDEX8 = 0x13000801,
  KIV_PIXELFORMAT_RGB332 = 0x14110801,
  KIV_PIXELFORMAT_RGB444 = 0x15120C02, /**< 2 bytes; the top four bits are unused. */
  KIV_PIXELFORMAT_BGR444 = 0x15520C02, /**< 2 bytes; the top four bits are unused. */
  KIV_PIXELFORMAT_RGB555 = 0x15130F02, /**< 2 bytes; the top bit is unused. */
  KIV_PIXELFORMAT_BGR555 = 0x15530F02, /**< 2 bytes; the top bit is unused. */
  KIV_PIXELFORMAT_ARGB4444 = 0x15321002,
  KIV_PIXELFORMAT_RGBA4444 = 0x15421002,
  KIV_PIXELFORMAT_ABGR4444 = 0x15721002,
  KIV_PIXELFORMAT_BGRA4444 = 0x15821002,
  KIV_PIXELFORMAT_ARGB1555 = 0x15331002,
  KIV_PIXELFORMAT_RGBA5551 = 0x15441002,
  KIV_PIXELFORMAT_ABGR1555 = 0x15731002,
  KIV_PIXELFORMAT_BGRA5551 = 0x15841002,
  KIV_PIXELFORMAT_RGB565 = 0x15151002,
  KIV_PIXELFORMAT_BGR565 = 0x15551002,
  KIV_PIXELFORMAT_RGB24 = 0x17101803,  /**< 3 bytes: red, green, blue in memory. */
  KIV_PIXELFORMAT_BGR24 = 0x17401803,  /**< 3 bytes: blue, green, red in memory. */
  KIV_PIXELFORMAT_RGB888 = 0x16161804, /**< 4 bytes; the top one is unused. */
  KIV_PIXELFORMAT_RGBX8888 = 0x16261804,
  KIV_PIXELFORMAT_BGR888 = 0x16561804, /**< 4 bytes; the top one is unused. */
  KIV_PIXELFORMAT_BGRX8888 = 0x16661804,
  KIV_PIXELFORMAT_ARGB8888 = 0x16362004,
  KIV_PIXELFORMAT_RGBA8888 = 0x16462004,
  KIV_PIXELFORMAT_ABGR8888 = 0x16762004,
  KIV_PIXELFORMAT_BGRA8888 = 0x16862004,
  KIV_PIXELFORMAT_ARGB2101010 = 0x16372004,
  KIV_PIXELFORMAT_YV12 = 0x32315659,        /**< 4:2:0, planes Y, V, U. */
  KIV_PIXELFORMAT_IYUV = 0x56555949,        /**< 4:2:0, planes Y, U, V. */
  KIV_PIXELFORMAT_YUY2 = 0x32595559,        /**< 4:2:2, packed Y0 U Y1 V. */
  KIV_PIXELFORMAT_UYVY = 0x59565955,        /**< 4:2:2, packed U Y0 V Y1. */
  KIV_PIXELFORMAT_YVYU = 0x55595659,        /**< 4:2:2, packed Y0 V Y1 U. */
  KIV_PIXELFORMAT_NV12 = 0x3231564E,        /**< 4:2:0, a Y plane and one of U, V pairs. */
  KIV_PIXELFORMAT_NV21 = 0x3132564E,        /**< 4:2:0, a Y plane and one of V, U pairs. */
  KIV_PIXELFORMAT_EXTERNAL_OES = 0x2053454F /**< An external OpenGL ES image; it has no pixels in memory. */
};

/** A colour. */
typedef struct KIV_Color {
  uint8_t r; /**< Red. */
  uint8_t g; /**< Green. */
  uint8_t b; /**< Blue. */
  uint8_t a; /**< Alpha; 255 is opaque. */
} KIV_Color;

/** The colours of an indexed format. Change them with KIV_SetPaletteColors(), so that blits notice. */
typedef struct KIV_Palette {
  int color_count;   /**< Entries in `colors`. */
  KIV_Color* colors; /**< The entries. */
  uint32_t version;  /**< Moves on with every change; never 0. */
  int ref_count;     /**< Holders of this palette. */
} KIV_Palette;

/** A format code spelt out. Read-only: the object of a format that is not indexed is shared by all its users. */
typedef struct KIV_PixelFormat {
  KIV_PixelFormatEnum format;   /**< The code. */
  KIV_Palette* palette;         /**< The palette, or NULL. */
  uint8_t bits_per_pixel;       /**< Significant bits; all the bits for pixels of 3 bytes and more. */
  uint8_t bytes_per_pixel;      /**< `bits_per_pixel` rounded up to whole bytes. */
  uint32_t r_mask;              /**< The bits that hold red. */
  uint32_t g_mask;              /**< The bits that hold green. */
  uint32_t b_mask;              /**< The bits that hold blue. */
  uint32_t a_mask;              /**< The bits that hold alpha; 0 without alpha. */
  uint8_t r_loss;               /**< 8 minus the width of red, modulo 256. */
  uint8_t g_loss;               /**< 8 minus the width of green, modulo 256. */
  uint8_t b_loss;               /**< 8 minus the width of blue, modulo 256. */
  uint8_t a_loss;               /**< 8 minus the width of alpha, modulo 256. */
  uint8_t r_shift;              /**< The lowest bit of red. */
  uint8_t g_shift;              /**< The lowest bit of green. */
  uint8_t b_shift;              /**< The lowest bit of blue. */
  uint8_t a_shift;              /**< The lowest bit of alpha; 0 without alpha. */
  int ref_count;                /**< Holders of this object. */
  struct KIV_PixelFormat* next; /**< Private to the library. */
} KIV_PixelFormat;

/** Gives the name of a format's constant, or "KIV_PIXELFORMAT_UNKNOWN". The text is never freed. */
KIV_API const char* KIV_GetPixelFormatName(KIV_PixelFormatEnum format);

/**
 * Stores a format's bits per pixel and channel masks (all 0 for an indexed one). Gives KIV_FALSE and sets the error
 * text for a FOURCC and for a packed code of unknown layout or order.
 */
KIV_API KIV_Bool KIV_PixelFormatEnumToMasks(KIV_PixelFormatEnum format, int* bpp, uint32_t* r_mask, uint32_t* g_mask,
                                            uint32_t* b_mask, uint32_t* a_mask);

/**
 * Finds the format with these bits per pixel and masks, or gives KIV_PIXELFORMAT_UNKNOWN. A red mask of 0 asks for the
 * usual format of that depth.
 */
KIV_API KIV_PixelFormatEnum KIV_MasksToPixelFormatEnum(int bpp, uint32_t r_mask, uint32_t g_mask, uint32_t b_mask,
                                                       uint32_t a_mask);

/**
 * Gives a reference to the object of a format, or NULL with the error text set. An indexed format gets a new object,
 * without a palette, every time. Release it with KIV_FreeFormat().
 */
KIV_API KIV_PixelFormat* KIV_AllocFormat(KIV_PixelFormatEnum format);

/** Releases one reference to a format object. NULL sets the error text. */
KIV_API void KIV_FreeFormat(KIV_PixelFormat* format);

/** Makes a palette of `ncolors` opaque whites, or gives NULL with the error text set. Release it with
 * KIV_FreePalette(). */
KIV_API KIV_Palette* KIV_AllocPalette(int ncolors);

/** Releases one reference to a palette. NULL sets the error text. */
KIV_API void KIV_FreePalette(KIV_Palette* palette);

/**
 * Makes a format hold a reference to `palette` in place of its old one; NULL only detaches. Gives 0, or -1 when the
 * format is NULL or the palette has more colours than its pixels can name.
 */
KIV_API int KIV_SetPixelFormatPalette(KIV_PixelFormat* format, KIV_Palette* palette);

/**
 * Copies `ncolors` colours into a palette, from entry `first` on. Gives 0, or -1 without an error text when the range
 * does not fit: what lies beyond the end is left out, and a range that starts outside copies nothing.
 */
KIV_API int KIV_SetPaletteColors(KIV_Palette* palette, const KIV_Color* colors, int first, int ncolors);

/** Gives the pixel value of an opaque colour: with a palette, the nearest entry. A NULL format gives 0 and an error. */
KIV_API uint32_t KIV_MapRGB(const KIV_PixelFormat* format, uint8_t r, uint8_t g, uint8_t b);

/** As KIV_MapRGB(), with an alpha, which a format without that channel drops. */
KIV_API uint32_t KIV_MapRGBA(const KIV_PixelFormat* format, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

/** Stores the colour of a pixel value, each channel widened to 0-255. An index beyond the palette is black. */
KIV_API void KIV_GetRGB(uint32_t pixel, const KIV_PixelFormat* format, uint8_t* r, uint8_t* g, uint8_t* b);

/** As KIV_GetRGB(), with the alpha: 255 for a format without that channel, 0 beyond the palette. */
KIV_API void KIV_GetRGBA(uint32_t pixel, const KIV_PixelFormat* format, uint8_t* r, uint8_t* g, uint8_t* b, uint8_t* a);

/**
 * Fills the 256 entries of `ramp` with a gamma curve: 0 is all black and 1 a straight line. A negative gamma or a NULL
 * ramp only sets the error text.
 */
KIV_API void KIV_CalculateGammaRamp(float gamma, uint16_t* ramp);

KIV_END_DECLS

#endif
