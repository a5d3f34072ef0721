// Points, polylines and rectangles on a surface, within its clip rectangle.
//
// They write straight into the pixels, which the caller has made reachable. Each gives 0, or -1 with the error text set
// for a format that it cannot serve.
#pragma once

#include <cstdint>
#include <span>

#include "KIV_surface.h"

// These blend `color`, which is not premultiplied, into formats of 2 and 4 bytes. What is given twice is blended twice,
// but a point that two segments share is blended once.
int KIV_BlendPoint(KIV_Surface* dst, KIV_Point point, KIV_BlendMode mode, KIV_Color color);
int KIV_BlendPoints(KIV_Surface* dst, std::span<const KIV_Point> points, KIV_BlendMode mode, KIV_Color color);
int KIV_BlendLines(KIV_Surface* dst, std::span<const KIV_Point> points, KIV_BlendMode mode, KIV_Color color);
int KIV_BlendFillRects(KIV_Surface* dst, std::span<const KIV_Rect> rects, KIV_BlendMode mode, KIV_Color color);

// These store a pixel value into formats of 1, 2 and 4 bytes.
int KIV_DrawPoint(KIV_Surface* dst, KIV_Point point, uint32_t pixel);
int KIV_DrawPoints(KIV_Surface* dst, std::span<const KIV_Point> points, uint32_t pixel);
int KIV_DrawLines(KIV_Surface* dst, std::span<const KIV_Point> points, uint32_t pixel);
