/*
 * Weak fallbacks for Android system calls. Setup succeeds, while queries answer with false, -1 or
 * a fixed value.
 */
#include "base/android_calls.h"
#include "base/subsystems.h"
#include "base/support/failure.h"

#define WEAK [[gnu::weak]]

WEAK int Android_JNI_SetupThread() { return 0; }
WEAK bool Android_JNI_IsTablet() { return false; }
WEAK void Android_JNI_GetManifestEnvironmentVariables() {}
// The current directory serves as the storage path.
WEAK const char* KIV_AndroidGetInternalStoragePath() { return "."; }
// Opening an asset fails with a message, so a caller that heeds it never gets to the calls below.
WEAK int Android_JNI_FileOpen(KIV_RWops*, const char*) { return kiv::fail("Couldn't create asset manager"); }
WEAK int64_t Android_JNI_FileSize(KIV_RWops*) { return -1; }
WEAK int64_t Android_JNI_FileSeek(KIV_RWops*, int64_t, int) { return -1; }
WEAK size_t Android_JNI_FileRead(KIV_RWops*, void*, size_t, size_t) { return 0; }
WEAK size_t Android_JNI_FileWrite(KIV_RWops*, const void*, size_t, size_t) { return 0; }
WEAK int Android_JNI_FileClose(KIV_RWops*) { return 0; }
WEAK int Android_JNI_OpenURL(const char*) { return -1; }
WEAK bool Android_PowerInfo(KIV_PowerState*, int*, int*) { return false; }
WEAK int Android_PreferredLocales(char*, size_t) { return -1; }
