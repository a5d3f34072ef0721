/**
 * @file
 * The types and macros that every other header stands on.
 */
#ifndef KIV_TYPES_H
#define KIV_TYPES_H

#include <stddef.h>
#include <stdint.h>

/** Marks a function that the library exports. */
#define KIV_API __attribute__((visibility("default")))

/** Lets the compiler check the arguments of a printf-style function. */
#define KIV_PRINTF(format_index, first_index) __attribute__((format(printf, format_index, first_index)))

#ifdef __cplusplus
#define KIV_BEGIN_DECLS extern "C" {
#define KIV_END_DECLS }
#else
/** Opens a run of declarations with C linkage. */
#define KIV_BEGIN_DECLS
/** Closes it. */
#define KIV_END_DECLS
#endif

/** A boolean: 0 or 1. */
typedef int KIV_Bool;

#define KIV_FALSE 0 /**< No. */
#define KIV_TRUE 1  /**< Yes. */

#endif
