// What base calls in the Android layer. With no Java VM each gives its failure value at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KIV_power.h"
#include "KIV_rwops.h"

// Attaches a new thread to the VM; 1 on success.
int Android_JNI_SetupThread();

bool Android_JNI_IsTablet();

// Publishes the manifest's variables in the environment, once. Every KIV_getenv calls this, and so does every
// KIV_SetError, which reads the log's priorities: it must bear being entered again on the same thread.
void Android_JNI_GetManifestEnvironmentVariables();

extern "C" const char* KIV_AndroidGetInternalStoragePath(void);

// The operations of an asset stream. Opening stores the handle in `stream->fields.asset` and gives 0 or -1.
int Android_JNI_FileOpen(KIV_RWops* stream, const char* path);
int64_t Android_JNI_FileSize(KIV_RWops* stream);
int64_t Android_JNI_FileSeek(KIV_RWops* stream, int64_t offset, int whence);
size_t Android_JNI_FileRead(KIV_RWops* stream, void* destination, size_t size, size_t count);
size_t Android_JNI_FileWrite(KIV_RWops* stream, const void* source, size_t size, size_t count);
int Android_JNI_FileClose(KIV_RWops* stream);

int KIV_SYS_OpenURL(const char* url);

// False when it has no answer.
bool Android_PowerInfo(KIV_PowerState* state, int* seconds, int* percent);

// Writes "language_COUNTRY" into a zeroed buffer; 0 or -1.
int Android_PreferredLocales(char* buffer, size_t size);
