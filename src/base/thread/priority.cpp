/*
 * Sets the scheduling policy and priority of the calling thread. The thread's present policy is
 * read first, because a hint or an unknown priority can ask to keep it; then the level is worked
 * out within the range of the policy chosen.
 */
#include <pthread.h>
#include <sched.h>

#include "KIV_thread.h"
#include "base/hints.h"
#include "base/support/failure.h"
#include "base/support/text.h"

namespace {

// A recognised hint decides whatever the priority is; an unset or unknown one falls through to the
// rules below.
int choosePolicy(KIV_ThreadPriority priority, int current) {
  const kiv::HintValue hint("KIV_THREAD_PRIORITY_POLICY");
  const std::string_view named = kiv::viewOf(hint.get());
  if (named == "current") return current;
  if (named == "other") return SCHED_OTHER;
  if (named == "rr") return SCHED_RR;
  if (named == "fifo") return SCHED_FIFO;

  if (priority < KIV_THREADPRIORITY_LOW || priority > KIV_THREADPRIORITY_TIME_CRITICAL) return current;
  const bool real_time = priority == KIV_THREADPRIORITY_TIME_CRITICAL &&
                         KIV_GetHintBoolean("KIV_THREAD_FORCE_REALTIME_TIME_CRITICAL", false);
  return real_time ? SCHED_RR : SCHED_OTHER;
}

// Where round-robin runs from 1 to 99, as on Linux, the range is 98: low gives 1, normal 50, high
// 1 + 49 + 24 = 74 and time-critical 99. SCHED_OTHER has only 0 there, so every priority gives 0.
int levelWithin(int policy, KIV_ThreadPriority priority) {
  const int lowest = sched_get_priority_min(policy);
  const int range = sched_get_priority_max(policy) - lowest;
  switch (priority) {
    case KIV_THREADPRIORITY_LOW: return lowest;
    case KIV_THREADPRIORITY_HIGH: return lowest + range / 2 + range / 4;
    case KIV_THREADPRIORITY_TIME_CRITICAL: return lowest + range;
    default: return lowest + range / 2;
  }
}

}  // namespace

int KIV_SetThreadPriority(KIV_ThreadPriority priority) {
  const pthread_t self = pthread_self();
  int policy = 0;
  sched_param parameters{};
  if (pthread_getschedparam(self, &policy, &parameters) != 0) return kiv::fail("pthread_getschedparam() failed");
  policy = choosePolicy(priority, policy);
  parameters.sched_priority = levelWithin(policy, priority);
  if (pthread_setschedparam(self, policy, &parameters) != 0) return kiv::fail("pthread_setschedparam() failed");
  return 0;
}
