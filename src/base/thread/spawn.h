// Starting the library's own threads.
#pragma once

#include "KIV_thread.h"

// Unlike KIV_CreateThread, this ignores the application's stack-size hint. A stack size of 0 is the platform's default.
KIV_Thread* KIV_SpawnThread(KIV_ThreadFunction function, const char* name, size_t stack_size, void* data);
