// The compressed pixel data of a BMP file.
#pragma once

#include "KIV_rwops.h"
#include "KIV_surface.h"

// Decodes BI_RLE8 or BI_RLE4 data into the bytes of a surface, bottom row first. 0, or 1 when the data end too early.
int KIV_BMPDecodeRunLengths(KIV_Surface* surface, KIV_RWops* src, bool rle8);
