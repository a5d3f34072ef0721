/*
 * Forwards each function to its <cmath> counterpart. The float versions pick the float overloads,
 * so they do not compute in double and round afterwards. Nothing here checks arguments: a domain
 * error such as the square root of -1 gives NaN by the usual floating-point rules.
 */
#include <cmath>

#include "KIV_math.h"

double KIV_atan(double x) { return std::atan(x); }
float KIV_atanf(float x) { return std::atan(x); }
// Takes y first. The signs of both choose the quadrant: (1, -1) gives three quarters of pi, where
// atan(1 / -1) would give minus one quarter.
double KIV_atan2(double y, double x) { return std::atan2(y, x); }
float KIV_atan2f(float y, float x) { return std::atan2(y, x); }
double KIV_acos(double x) { return std::acos(x); }
float KIV_acosf(float x) { return std::acos(x); }
double KIV_asin(double x) { return std::asin(x); }
float KIV_asinf(float x) { return std::asin(x); }
double KIV_ceil(double x) { return std::ceil(x); }
float KIV_ceilf(float x) { return std::ceil(x); }
double KIV_copysign(double x, double y) { return std::copysign(x, y); }
float KIV_copysignf(float x, float y) { return std::copysign(x, y); }
double KIV_cos(double x) { return std::cos(x); }
float KIV_cosf(float x) { return std::cos(x); }
double KIV_exp(double x) { return std::exp(x); }
float KIV_expf(float x) { return std::exp(x); }
double KIV_fabs(double x) { return std::fabs(x); }
float KIV_fabsf(float x) { return std::fabs(x); }
double KIV_floor(double x) { return std::floor(x); }
float KIV_floorf(float x) { return std::floor(x); }
// Cuts towards zero: -1.7 becomes -1, where floor gives -2.
double KIV_trunc(double x) { return std::trunc(x); }
float KIV_truncf(float x) { return std::trunc(x); }
// The result has the sign of x: fmod(-7, 3) is -1.
double KIV_fmod(double x, double y) { return std::fmod(x, y); }
float KIV_fmodf(float x, float y) { return std::fmod(x, y); }
double KIV_log(double x) { return std::log(x); }
float KIV_logf(float x) { return std::log(x); }
double KIV_log10(double x) { return std::log10(x); }
float KIV_log10f(float x) { return std::log10(x); }
double KIV_pow(double x, double y) { return std::pow(x, y); }
float KIV_powf(float x, float y) { return std::pow(x, y); }
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
double KIV_round(double x) { return std::round(x); }
float KIV_roundf(float x) { return std::round(x); }
// The rounded value must fit in a long, or the result is unspecified.
long KIV_lround(double x) { return std::lround(x); }
long KIV_lroundf(float x) { return std::lround(x); }
// Multiplies x by 2 to the power n: 0.75 and 4 give 12.
double KIV_scalbn(double x, int n) { return std::scalbn(x, n); }
float KIV_scalbnf(float x, int n) { return std::scalbn(x, n); }
double KIV_sin(double x) { return std::sin(x); }
float KIV_sinf(float x) { return std::sin(x); }
double KIV_sqrt(double x) { return std::sqrt(x); }
float KIV_sqrtf(float x) { return std::sqrt(x); }
double KIV_tan(double x) { return std::tan(x); }
float KIV_tanf(float x) { return std::tan(x); }
