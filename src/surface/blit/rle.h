// Run-length acceleration: a surface trades its pixels for a stream of the runs that its blits would draw.
//
// A map has a stream exactly while one of the two encoding flags is set and its driver is the matching one below.
// KIV_SURFACE_RLE is set then, and also while a lock has put the stream aside.
#pragma once

#include "KIV_surface.h"

// Encodes a surface for its settings and its map's destination. Gives -1 where runs cannot serve them, with an error
// text only when memory was lacking.
int KIV_RLEEncodeSurface(KIV_Surface* surface);

// Does away with the stream, if there is one, after turning it back into pixels if `restore`. Gives -1, with nothing
// changed, when there is no memory for those.
int KIV_RLEDecodeSurface(KIV_Surface* surface, bool restore);

// Colour-key runs hold the visible pixels as they are, for a destination of the same format.
int KIV_RLEEncodeColorKey(KIV_Surface* surface);
int KIV_RLEBlitColorKey(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect);

// Alpha runs hold opaque and translucent pixels apart, both already in the destination's layout.
int KIV_RLEEncodeAlpha(KIV_Surface* surface);
int KIV_RLEBlitAlpha(KIV_Surface* src, const KIV_Rect* srcrect, KIV_Surface* dst, const KIV_Rect* dstrect);

namespace kiv::blit {

// Write a surface's stream into its new, zeroed pixels.
void restoreColorKeyRuns(KIV_Surface& surface);
void restoreAlphaRuns(KIV_Surface& surface);

}  // namespace kiv::blit
