/**
 * @file
 * Threads and thread-local storage. Any thread may call these.
 */
#ifndef KIV_THREAD_H
#define KIV_THREAD_H

#include "KIV_types.h"

KIV_BEGIN_DECLS

/** A thread made here. It is waited for or detached exactly once, which frees it. */
typedef struct KIV_Thread KIV_Thread;

/** Identifies a running thread, whoever made it. */
typedef uintptr_t KIV_ThreadIDValue;

/** The body of a thread; its result is the thread's status. */
typedef int (*KIV_ThreadFunction)(void* data);

/** How urgently a thread is scheduled. */
typedef int32_t KIV_ThreadPriority;

/** The values of KIV_ThreadPriority. */
enum {
  KIV_THREADPRIORITY_LOW = 0,
  KIV_THREADPRIORITY_NORMAL = 1,
  KIV_THREADPRIORITY_HIGH = 2,
  KIV_THREADPRIORITY_TIME_CRITICAL = 3
};

/** Names a slot in which every thread has a value of its own; never 0. */
typedef uint32_t KIV_TLSID;

/**
 * Releases a thread's value of a slot, on the thread whose value it is, with no lock of the library held; the value is
 * forgotten before it runs. It may call anything of the library that this thread may call: log, set and read errors,
 * hints and thread-local values, add and remove timers (on the timer thread as it ends, new timers are refused; see
 * KIV_timer.h), KIV_TLSCleanup() (which then goes on with the later slots), and KIV_Quit().
 */
typedef void (*KIV_TLSDestructor)(void* value);

/**
 * Starts a thread that is attached to the Java VM and has the process's signals blocked. `name` may be NULL. The stack
 * size comes from the hint KIV_THREAD_STACK_SIZE. Returns NULL, with the error text set, when `function` is NULL or the
 * thread cannot be made.
 */
KIV_API KIV_Thread* KIV_CreateThread(KIV_ThreadFunction function, const char* name, void* data);

/**
 * KIV_CreateThread() with a stack of `stack_size` bytes; 0 is the platform's default. A thread that blits, stretches or
 * converts pixels needs at least 128 KiB.
 */
KIV_API KIV_Thread* KIV_CreateThreadWithStackSize(KIV_ThreadFunction function, const char* name, size_t stack_size,
                                                  void* data);

/** Returns the thread's name, which the thread object owns, or NULL. */
KIV_API const char* KIV_GetThreadName(KIV_Thread* thread);

/** Returns the thread's id, which is 0 until it has begun to run; for NULL, the calling thread's. */
KIV_API KIV_ThreadIDValue KIV_GetThreadID(KIV_Thread* thread);

/** Returns the calling thread's id. */
KIV_API KIV_ThreadIDValue KIV_ThreadID(void);

/** Sets the calling thread's priority. Returns 0, or -1 with the error text set when the system refuses. */
KIV_API int KIV_SetThreadPriority(KIV_ThreadPriority priority);

/** Waits for the thread's end, stores its status unless `status` is NULL, and frees it. Ignores a NULL thread. */
KIV_API void KIV_WaitThread(KIV_Thread* thread, int* status);

/** Lets the thread free itself when it ends; the caller must not use it again. Ignores NULL. */
KIV_API void KIV_DetachThread(KIV_Thread* thread);

/** Returns a new slot. Never fails. */
KIV_API KIV_TLSID KIV_TLSCreate(void);

/** Returns the calling thread's value of a slot, or NULL. */
KIV_API void* KIV_TLSGet(KIV_TLSID id);

/**
 * Sets the calling thread's value of a slot. `destructor`, unless NULL, runs on it in KIV_TLSCleanup(). Returns 0, or
 * -1 with the error text set.
 */
KIV_API int KIV_TLSSet(KIV_TLSID id, const void* value, KIV_TLSDestructor destructor);

/**
 * Runs the calling thread's destructors in slot order and forgets its values and its error text. A thread made here
 * does this when it ends; any other thread may call it.
 */
KIV_API void KIV_TLSCleanup(void);

KIV_END_DECLS

#endif
