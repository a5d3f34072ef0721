/*
 * Weak fallbacks for audio start-up: each Init returns 0 without touching the driver it is given.
 */
#include "audio/android_calls.h"
#include "audio/driver.h"

[[gnu::weak]] int openslES_Init(KIV_AudioDriverImpl*) { return 0; }
[[gnu::weak]] int aaudio_Init(KIV_AudioDriverImpl*) { return 0; }
[[gnu::weak]] int androidaudio_Init(KIV_AudioDriverImpl*) { return 0; }
[[gnu::weak]] void Android_JNI_AudioSetThreadPriority(bool, int) {}
