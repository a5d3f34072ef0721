/* A thread's event loop, of which the host has what sensor queues need: polling without waiting. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum { ALOOPER_PREPARE_ALLOW_NON_CALLBACKS = 1 };
enum { ALOOPER_POLL_TIMEOUT = -3, ALOOPER_POLL_ERROR = -4 };

typedef struct ALooper ALooper;
typedef int (*ALooper_callbackFunc)(int fd, int events, void* data);

/* The calling thread's looper. The first gives NULL when there is none; the second then makes one. */
ALooper* ALooper_forThread(void);
ALooper* ALooper_prepare(int opts);

/* A looper lives until its thread has ended and all who acquired it have released it. */
void ALooper_acquire(ALooper* looper);
void ALooper_release(ALooper* looper);

/* The identifier of a source of the calling thread's looper that has data, or one of the values above. */
int ALooper_pollOnce(int timeoutMillis, int* outFd, int* outEvents, void** outData);

#ifdef __cplusplus
}
#endif
