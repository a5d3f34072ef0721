/**
 * @file
 * The colour space in which KIV_ConvertPixels() and textures take YUV to be. Any thread may call these.
 */
#ifndef KIV_YUV_H
#define KIV_YUV_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A YUV colour space. */
typedef int32_t KIV_YUVConversionMode;

/** The values of KIV_YUVConversionMode. */
enum {
  KIV_YUVCONVERSIONMODE_JPEG = 0,     /**< Full range. */
  KIV_YUVCONVERSIONMODE_BT601 = 1,    /**< Standard-definition video; the default. */
  KIV_YUVCONVERSIONMODE_BT709 = 2,    /**< High-definition video. */
  KIV_YUVCONVERSIONMODE_AUTOMATIC = 3 /**< BT601 up to a height of 576, BT709 above. */
};

/** Sets the mode for the whole process. With an unknown one, conversions between YUV and RGB fail. */
KIV_API void KIV_SetYUVConversionMode(KIV_YUVConversionMode mode);

/** Returns the mode as it was set. */
KIV_API KIV_YUVConversionMode KIV_GetYUVConversionMode(void);

/** Returns the mode for an image of this size, which is never the automatic one. */
KIV_API KIV_YUVConversionMode KIV_GetYUVConversionModeForResolution(int width, int height);

KIV_END_DECLS

#endif
