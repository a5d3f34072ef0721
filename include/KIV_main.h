/**
 * @file
 * The hand-over from the Java glue to the application's entry function.
 */
#ifndef KIV_MAIN_H
#define KIV_MAIN_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/**
 * Marks the library as ready for KIV_Init(). The Java glue does this before it calls the application's entry function;
 * only a program that runs without the glue calls it itself. Any thread.
 */
KIV_API void KIV_SetMainReady(void);

KIV_END_DECLS

#endif
