/*
 * Creates, names, joins and detaches threads. A KIV_Thread is shared by its creator and the
 * running thread, and an atomic state settles which of them frees it. The new thread sets itself
 * up, runs the function, stores the status, cleans up its thread-local values and only then
 * announces its end. The creator must either wait for the thread or detach it, and may not use the
 * pointer after that.
 */
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "KIV_string.h"
#include "base/android_calls.h"
#include "base/error.h"
#include "base/hints.h"
#include "base/init.h"
#include "base/support/out_parameter.h"
#include "base/support/string.h"
#include "base/thread/spawn.h"

// Of the thread's end and its detaching, whichever comes second frees the object.
enum class KIV_ThreadState { kAlive, kDetached, kFinished };

struct KIV_Thread {
  KIV_ThreadFunction function;
  void* data;
  kiv::String name = {};
  pthread_t handle = {};
  // Written by the thread itself, and dependable only after a join.
  int status = -1;
  // 0 until the new thread has stored its own, so a query made right after creation may still see
  // 0.
  std::atomic<KIV_ThreadIDValue> id = 0;
  std::atomic<KIV_ThreadState> state = KIV_ThreadState::kAlive;

  // Only one caller can move the state on from kAlive. The other gets false and knows that it came
  // second.
  bool leaveAliveFor(KIV_ThreadState next) {
    auto expected = KIV_ThreadState::kAlive;
    return state.compare_exchange_strong(expected, next);
  }
};

namespace {

void KIV_PlatformSetupThread(const char* name) {
  if (name && pthread_setname_np(pthread_self(), name) == ERANGE) {
    // Linux allows 15 characters and the terminating null, so "background-loader" becomes
    // "background-load".
    char shortened[16];
    KIV_strlcpy(shortened, name, sizeof shortened);
    pthread_setname_np(pthread_self(), shortened);
  }

  // Signals meant for the process are left to the application's own threads.
  sigset_t blocked;
  sigemptyset(&blocked);
  for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGALRM, SIGTERM, SIGCHLD, SIGWINCH, SIGVTALRM, SIGPROF}) {
    sigaddset(&blocked, signal);
  }
  pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
}

void KIV_ThreadBody(KIV_Thread* thread) {
  KIV_PlatformSetupThread(thread->name.get());
  thread->id = KIV_ThreadID();
  thread->status = thread->function(thread->data);
  // Runs before the end is announced, so the destructors still find the thread object alive.
  KIV_TLSCleanup();
  const kiv::WithoutErrorRecord ending;  // The application's free may ask for the error text as the object goes.
  // Failure means that the thread was detached first and nobody else will free the object. After
  // success it belongs to whoever joins, and must not be touched here again.
  if (!thread->leaveAliveFor(KIV_ThreadState::kFinished)) kiv::destroy(thread);
}

void* KIV_PlatformThreadStart(void* thread) {
  Android_JNI_SetupThread();
  KIV_ThreadBody(static_cast<KIV_Thread*>(thread));
  return nullptr;
}

int KIV_PlatformCreateThread(KIV_Thread* thread, size_t stack_size) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return kiv::fail("Couldn't initialize pthread attributes");
  if (stack_size != 0) pthread_attr_setstacksize(&attributes, stack_size);
  // The thread may run before this call has stored the handle, so its body uses pthread_self() and
  // never reads `handle`.
  const int result = pthread_create(&thread->handle, &attributes, KIV_PlatformThreadStart, thread);
  pthread_attr_destroy(&attributes);
  if (result != 0) return kiv::fail("Not enough resources to create thread");
  return 0;
}

size_t hintedStackSize() {
  const kiv::HintValue hint("KIV_THREAD_STACK_SIZE");
  if (!hint.get()) return 0;
  char* end = nullptr;
  const long long size = std::strtoll(hint.get(), &end, 10);
  // The whole text must be a positive number: "65536" counts, while "64k", "-1" and an empty hint
  // give 0, the platform's default.
  return size > 0 && *end == '\0' ? size : 0;
}

}  // namespace

KIV_Thread* KIV_SpawnThread(KIV_ThreadFunction function, const char* name, size_t stack_size, void* data) {
  if (!function) return kiv::invalidParameter("fn");
  KIV_InitMainThreadState();
  auto thread = kiv::make<KIV_Thread>(function, data);
  if (!thread || !thread->name.assign(name)) return kiv::outOfMemory();
  // Even if the function has already ended, the object still exists: nobody could detach it yet,
  // so the thread left it as kFinished.
  return KIV_PlatformCreateThread(thread.get(), stack_size) == 0 ? thread.release() : nullptr;
}

KIV_Thread* KIV_CreateThreadWithStackSize(KIV_ThreadFunction function, const char* name, size_t stack_size,
                                          void* data) {
  return KIV_SpawnThread(function, name, stack_size, data);
}

KIV_Thread* KIV_CreateThread(KIV_ThreadFunction function, const char* name, void* data) {
  return KIV_SpawnThread(function, name, hintedStackSize(), data);
}

const char* KIV_GetThreadName(KIV_Thread* thread) { return thread ? thread->name.get() : nullptr; }

KIV_ThreadIDValue KIV_GetThreadID(KIV_Thread* thread) { return thread ? thread->id.load() : KIV_ThreadID(); }

KIV_ThreadIDValue KIV_ThreadID() { return static_cast<KIV_ThreadIDValue>(pthread_self()); }

void KIV_WaitThread(KIV_Thread* thread, int* status) {
  if (!thread) return;
  // The join comes first: it makes the status final and ensures that the thread has let go of the
  // object.
  pthread_join(thread->handle, nullptr);
  kiv::storeIfWanted(status, thread->status);
  kiv::destroy(thread);
}

void KIV_DetachThread(KIV_Thread* thread) {
  if (!thread) return;
  const pthread_t handle = thread->handle;  // Once detached, the thread may free the object at any moment.
  if (thread->leaveAliveFor(KIV_ThreadState::kDetached)) {
    pthread_detach(handle);
  } else if (thread->state == KIV_ThreadState::kFinished) {
    // The thread has left the object behind, so the join here is short, and it releases the
    // pthread's resources as well as the object. An already detached thread takes neither branch.
    KIV_WaitThread(thread, nullptr);
  }
}
