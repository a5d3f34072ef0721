/* Just enough of PNG to save a screenshot. */
#ifndef EXAMPLE_PNG_H
#define EXAMPLE_PNG_H

#include "KIV.h"

/* Saves an RGB24 surface, uncompressed. Returns 0, or -1 with the error text set. */
int png_save(const KIV_Surface* picture, const char* path);

#endif
