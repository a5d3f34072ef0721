/**
 * @file
 * The processor, and memory aligned for its vector unit. The feature answers are those of 64-bit Arm in every build.
 * Any thread may call these.
 */
#ifndef KIV_CPU_H
#define KIV_CPU_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** Returns the number of processors that are online, at least 1. */
KIV_API int KIV_GetCPUCount(void);

/** Returns 128, a size that keeps data on separate cache lines on every device. */
KIV_API int KIV_GetCPUCacheLineSize(void);

/** Returns the installed memory in MiB. */
KIV_API int KIV_GetSystemRAM(void);

/** Tells whether the processor has NEON: always. */
KIV_API KIV_Bool KIV_HasNEON(void);

/** Tells whether the processor has the Arm SIMD instructions: always. */
KIV_API KIV_Bool KIV_HasARMSIMD(void);

/** Tells whether the processor has RDTSC: never. */
KIV_API KIV_Bool KIV_HasRDTSC(void);

/** Tells whether the processor has AltiVec: never. */
KIV_API KIV_Bool KIV_HasAltiVec(void);

/** Tells whether the processor has MMX: never. */
KIV_API KIV_Bool KIV_HasMMX(void);

/** Tells whether the processor has 3DNow!: never. */
KIV_API KIV_Bool KIV_Has3DNow(void);

/** Tells whether the processor has SSE: never. */
KIV_API KIV_Bool KIV_HasSSE(void);

/** Tells whether the processor has SSE2: never. */
KIV_API KIV_Bool KIV_HasSSE2(void);

/** Tells whether the processor has SSE3: never. */
KIV_API KIV_Bool KIV_HasSSE3(void);

/** Tells whether the processor has SSE4.1: never. */
KIV_API KIV_Bool KIV_HasSSE41(void);

/** Tells whether the processor has SSE4.2: never. */
KIV_API KIV_Bool KIV_HasSSE42(void);

/** Tells whether the processor has AVX: never. */
KIV_API KIV_Bool KIV_HasAVX(void);

/** Tells whether the processor has AVX2: never. */
KIV_API KIV_Bool KIV_HasAVX2(void);

/** Tells whether the processor has AVX-512F: never. */
KIV_API KIV_Bool KIV_HasAVX512F(void);

/** Tells whether the processor has LSX: never. */
KIV_API KIV_Bool KIV_HasLSX(void);

/** Tells whether the processor has LASX: never. */
KIV_API KIV_Bool KIV_HasLASX(void);

/** Returns the alignment that the vector unit likes: 16. */
KIV_API size_t KIV_SIMDGetAlignment(void);

/**
 * Allocates a block that is aligned, and padded to whole vectors. Free it with KIV_SIMDFree(). Returns NULL, with no
 * error text, on failure.
 */
KIV_API void* KIV_SIMDAlloc(size_t len);

/** Resizes such a block, or allocates one for NULL. On failure it returns NULL and the old block stays valid. */
KIV_API void* KIV_SIMDRealloc(void* block, size_t len);

/** Frees such a block. Ignores NULL. */
KIV_API void KIV_SIMDFree(void* block);

KIV_END_DECLS

#endif
