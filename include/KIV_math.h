/**
 * @file
 * The C library's mathematics, with the same results. Angles are in radians. Any thread may call these.
 */
#ifndef KIV_MATH_H
#define KIV_MATH_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Returns the arc tangent. */
KIV_API double KIV_atan(double x);
/** KIV_atan() in single precision. */
KIV_API float KIV_atanf(float x);

/** Returns the angle of the point (x, y). */
KIV_API double KIV_atan2(double y, double x);
/** KIV_atan2() in single precision. */
KIV_API float KIV_atan2f(float y, float x);

/** Returns the arc cosine. */
KIV_API double KIV_acos(double x);
/** KIV_acos() in single precision. */
KIV_API float KIV_acosf(float x);

/** Returns the arc sine. */
KIV_API double KIV_asin(double x);
/** KIV_asin() in single precision. */
KIV_API float KIV_asinf(float x);

/** Returns x rounded up. */
KIV_API double KIV_ceil(double x);
/** KIV_ceil() in single precision. */
KIV_API float KIV_ceilf(float x);

/** Returns x with the sign of y. */
KIV_API double KIV_copysign(double x, double y);
/** KIV_copysign() in single precision. */
KIV_API float KIV_copysignf(float x, float y);

/** Returns the cosine. */
KIV_API double KIV_cos(double x);
/** KIV_cos() in single precision. */
KIV_API float KIV_cosf(float x);

/** Returns e to the power of x. */
KIV_API double KIV_exp(double x);
/** KIV_exp() in single precision. */
KIV_API float KIV_expf(float x);

/** Returns the absolute value. */
KIV_API double KIV_fabs(double x);
/** KIV_fabs() in single precision. */
KIV_API float KIV_fabsf(float x);

/** Returns x rounded down. */
KIV_API double KIV_floor(double x);
/** KIV_floor() in single precision. */
KIV_API float KIV_floorf(float x);

/** Returns x rounded toward zero. */
KIV_API double KIV_trunc(double x);
/** KIV_trunc() in single precision. */
KIV_API float KIV_truncf(float x);

/** Returns the remainder of x / y. */
KIV_API double KIV_fmod(double x, double y);
/** KIV_fmod() in single precision. */
KIV_API float KIV_fmodf(float x, float y);

/** Returns the natural logarithm. */
KIV_API double KIV_log(double x);
/** KIV_log() in single precision. */
KIV_API float KIV_logf(float x);

/** Returns the decimal logarithm. */
KIV_API double KIV_log10(double x);
/** KIV_log10() in single precision. */
KIV_API float KIV_log10f(float x);

/** Returns x to the power of y. */
KIV_API double KIV_pow(double x, double y);
/** KIV_pow() in single precision. */
KIV_API float KIV_powf(float x, float y);

/** Returns x rounded, halves away from zero. */
KIV_API double KIV_round(double x);
/** KIV_round() in single precision. */
KIV_API float KIV_roundf(float x);

/** Returns x rounded to an integer, halves away from zero. */
KIV_API long KIV_lround(double x);
/** KIV_lround() in single precision. */
KIV_API long KIV_lroundf(float x);

/** Returns x times 2 to the power of n. */
KIV_API double KIV_scalbn(double x, int n);
/** KIV_scalbn() in single precision. */
KIV_API float KIV_scalbnf(float x, int n);

/** Returns the sine. */
KIV_API double KIV_sin(double x);
/** KIV_sin() in single precision. */
KIV_API float KIV_sinf(float x);

/** Returns the square root. */
KIV_API double KIV_sqrt(double x);
/** KIV_sqrt() in single precision. */
KIV_API float KIV_sqrtf(float x);

/** Returns the tangent. */
KIV_API double KIV_tan(double x);
/** KIV_tan() in single precision. */
KIV_API float KIV_tanf(float x);

KIV_END_DECLS

#endif
