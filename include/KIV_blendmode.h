/** @file KIV_blendmode.h
 * How a drawn colour is combined with the colour underneath it.
 */
#ifndef KIV_BLENDMODE_H
#define KIV_BLENDMODE_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A blend mode. Surfaces take the five built-in modes; renderers may also take composed ones. */
typedef uint32_t KIV_BlendMode;

/** The built-in blend modes. In the formulas every channel runs from 0 to 1. */
enum {
  KIV_BLENDMODE_NONE = 0,  /**< dstRGBA = srcRGBA */
  KIV_BLENDMODE_BLEND = 1, /**< dstRGB = srcRGB * srcA + dstRGB * (1 - srcA); dstA = srcA + dstA * (1 - srcA) */
  KIV_BLENDMODE_ADD = 2,   /**< dstRGB = srcRGB * srcA + dstRGB; dstA stays */
  KIV_BLENDMODE_MOD = 4,   /**< dstRGB = srcRGB * dstRGB; dstA stays */
  KIV_BLENDMODE_MUL = 8    /**< dstRGB = srcRGB * dstRGB + dstRGB * (1 - srcA); dstA stays */
};

KIV_END_DECLS

#endif
