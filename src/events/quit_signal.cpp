/*
 * The signal handler does no more than set a flag, since posting takes locks and may allocate,
 * which a handler must not do. KIV_CheckPendingQuitSignal, called by the pump, later turns the
 * flag into an event.
 */
#include "events/quit_signal.h"

#include <atomic>
#include <csignal>
#include <initializer_list>

#include "KIV_hints.h"
#include "events/senders.h"

namespace {

using SignalHandler = void (*)(int);

constinit std::atomic<bool> quit_pending = false;
static_assert(std::atomic<bool>::is_always_lock_free, "A signal handler writes it.");

void KIV_OnQuitSignal(int number) {
  std::signal(number, KIV_OnQuitSignal);  // The inherited flags may have made the handler a one-off.
  quit_pending = true;
}

void replaceHandlers(SignalHandler expected, SignalHandler replacement) {
  for (const int number : {SIGINT, SIGTERM}) {
    struct sigaction action = {};
    if (sigaction(number, nullptr, &action) != 0 || action.sa_handler != expected) continue;
    action.sa_handler = replacement;
    sigaction(number, &action, nullptr);
  }
}

}  // namespace

void KIV_InstallQuitSignalHandlers() {
  if (!KIV_GetHintBoolean("KIV_NO_SIGNAL_HANDLERS", KIV_FALSE)) replaceHandlers(SIG_DFL, KIV_OnQuitSignal);
}

void KIV_RemoveQuitSignalHandlers() { replaceHandlers(KIV_OnQuitSignal, SIG_DFL); }

void KIV_CheckPendingQuitSignal() {
  if (quit_pending) KIV_PostQuit();
}

bool KIV_PostQuit() {
  // Cleared before the post, so a signal caught during it stays pending for the next check. A
  // failed post does not set it again.
  quit_pending = false;
  return KIV_PostTypeOnlyEvent(KIV_QUIT);
}
