/**
 * @file
 * Byte streams over files, application assets, memory, or operations of the application's own.
 * A stream belongs to one thread at a time. Failures set the error text.
 */
#ifndef KIV_RWOPS_H
#define KIV_RWOPS_H

#include <stdio.h>

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** What a seek counts from. */
enum { KIV_RW_SEEK_SET = 0, KIV_RW_SEEK_CUR = 1, KIV_RW_SEEK_END = 2 };

/** The kinds of stream. */
enum {
  KIV_RWOPS_PLAIN = 0, /**< From KIV_AllocRW(). */
  KIV_RWOPS_FILE = 2,
  KIV_RWOPS_ASSET = 3,
  KIV_RWOPS_MEMORY = 4,
  KIV_RWOPS_CONST_MEMORY = 5
};

/** A stream: five operations and their state. */
typedef struct KIV_RWops {
  /** See KIV_RWsize(). */
  int64_t (*size)(struct KIV_RWops* stream);
  /** See KIV_RWseek(). */
  int64_t (*seek)(struct KIV_RWops* stream, int64_t offset, int whence);
  /** See KIV_RWread(). */
  size_t (*read)(struct KIV_RWops* stream, void* destination, size_t size, size_t count);
  /** See KIV_RWwrite(). */
  size_t (*write)(struct KIV_RWops* stream, const void* source, size_t size, size_t count);
  /** See KIV_RWclose(); it frees the stream too. */
  int (*close)(struct KIV_RWops* stream);
  /** One of the KIV_RWOPS_ kinds. */
  uint32_t kind;
  /** The state of that kind. */
  union {
    /** Of a file stream. */
    struct {
      int autoclose; /**< Closing the stream closes the file. */
      FILE* handle;  /**< The file. */
    } file;
    /** Of an asset stream: the platform's AAsset. */
    void* asset;
    /** Of a memory stream. */
    struct {
      uint8_t* base; /**< The first byte. */
      uint8_t* here; /**< The position. */
      uint8_t* stop; /**< One past the last byte. */
    } memory;
    /** Of a plain stream. */
    struct {
      void* data1; /**< The application's. */
      void* data2; /**< The application's. */
    } user;
  } fields;
} KIV_RWops;

/**
 * Returns a plain stream for the application to fill in, or NULL with the error text set. Its operations are NULL but
 * for close, which calls KIV_FreeRW() and returns 0 until the application replaces it.
 */
KIV_API KIV_RWops* KIV_AllocRW(void);

/** Frees the record of a stream without calling any operation. */
KIV_API void KIV_FreeRW(KIV_RWops* stream);

/**
 * Opens a file with an fopen() mode. A relative path lies in the application's internal storage. When no file can be
 * opened, the path is tried as an application asset, which is read-only. Returns NULL on failure.
 */
KIV_API KIV_RWops* KIV_RWFromFile(const char* path, const char* mode);

/** Returns a stream over an open file, which it closes in the end if `autoclose` is set, or NULL. */
KIV_API KIV_RWops* KIV_RWFromFP(FILE* file, KIV_Bool autoclose);

/** Returns a stream that reads and writes the caller's `size` bytes, or NULL. They must outlive it. */
KIV_API KIV_RWops* KIV_RWFromMem(void* mem, int size);

/** KIV_RWFromMem() for bytes that must not be written. */
KIV_API KIV_RWops* KIV_RWFromConstMem(const void* mem, int size);

/** Returns the size in bytes, or -1. */
KIV_API int64_t KIV_RWsize(KIV_RWops* stream);

/** Moves the position and returns the new one, or -1. */
KIV_API int64_t KIV_RWseek(KIV_RWops* stream, int64_t offset, int whence);

/** Returns the position, or -1. */
KIV_API int64_t KIV_RWtell(KIV_RWops* stream);

/** Reads up to `count` objects of `size` bytes and returns the number of whole ones; 0 at the end or on failure. */
KIV_API size_t KIV_RWread(KIV_RWops* stream, void* destination, size_t size, size_t count);

/** Writes `count` objects of `size` bytes and returns the number written, which is smaller on failure. */
KIV_API size_t KIV_RWwrite(KIV_RWops* stream, const void* source, size_t size, size_t count);

/** Closes and frees the stream. Returns 0, or -1 when written bytes could not be stored; it is freed all the same. */
KIV_API int KIV_RWclose(KIV_RWops* stream);

/**
 * Reads the rest of a stream, and closes it if `freesrc` is set. Returns the bytes followed by a zero, to be freed with
 * KIV_free(), or NULL. Their number is stored unless `datasize` is NULL.
 */
KIV_API void* KIV_LoadFile_RW(KIV_RWops* src, size_t* datasize, int freesrc);

/** KIV_LoadFile_RW() of the file or asset at `path`. */
KIV_API void* KIV_LoadFile(const char* path, size_t* datasize);

/** Reads a byte; 0 when there is none. */
KIV_API uint8_t KIV_ReadU8(KIV_RWops* stream);

/** Writes a byte. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteU8(KIV_RWops* stream, uint8_t value);

/** Reads 16 bits, little-endian; missing bytes count as 0. */
KIV_API uint16_t KIV_ReadLE16(KIV_RWops* stream);

/** Writes 16 bits, little-endian. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteLE16(KIV_RWops* stream, uint16_t value);

/** Reads 16 bits, big-endian; missing bytes count as 0. */
KIV_API uint16_t KIV_ReadBE16(KIV_RWops* stream);

/** Writes 16 bits, big-endian. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteBE16(KIV_RWops* stream, uint16_t value);

/** Reads 32 bits, little-endian; missing bytes count as 0. */
KIV_API uint32_t KIV_ReadLE32(KIV_RWops* stream);

/** Writes 32 bits, little-endian. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteLE32(KIV_RWops* stream, uint32_t value);

/** Reads 32 bits, big-endian; missing bytes count as 0. */
KIV_API uint32_t KIV_ReadBE32(KIV_RWops* stream);

/** Writes 32 bits, big-endian. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteBE32(KIV_RWops* stream, uint32_t value);

/** Reads 64 bits, little-endian; missing bytes count as 0. */
KIV_API uint64_t KIV_ReadLE64(KIV_RWops* stream);

/** Writes 64 bits, little-endian. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteLE64(KIV_RWops* stream, uint64_t value);

/** Reads 64 bits, big-endian; missing bytes count as 0. */
KIV_API uint64_t KIV_ReadBE64(KIV_RWops* stream);

/** Writes 64 bits, big-endian. Returns 1, or 0 on failure. */
KIV_API size_t KIV_WriteBE64(KIV_RWops* stream, uint64_t value);

KIV_END_DECLS

#endif
