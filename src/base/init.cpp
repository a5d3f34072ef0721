/*
 * Starts and stops subsystems by reference count. A start walks kSubsystems through acquire, which
 * first takes a reference on any subsystem the new one depends on; a stop walks kStopOrder through
 * release, which gives that reference back. Both recurse through the public calls, so a dependency
 * is counted like a start by the application. KIV_SetMainReady has to run before the first start,
 * or that start fails.
 */
#include "base/init.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>

#include "KIV_hints.h"
#include "KIV_main.h"
#include "base/assert.h"
#include "base/log.h"
#include "base/subsystems.h"
#include "base/support/failure.h"
#include "base/thread/tls.h"
#include "base/timer/ticks.h"
#include "base/timer/timers.h"

namespace {

struct Subsystem {
  KIV_InitFlags flag;
  int (*start)();
  void (*stop)();
  KIV_InitFlags dependency;  // Held for as long as the subsystem runs.
};

// In the order of starting.
constexpr Subsystem kSubsystems[] = {
    {KIV_INIT_EVENTS, KIV_StartEventSubsystem, KIV_StopEventSubsystem, 0},
    {KIV_INIT_TIMER, KIV_StartTimers, KIV_StopTimers, 0},
    {KIV_INIT_VIDEO, [] { return KIV_VideoInit(nullptr); }, KIV_VideoQuit, KIV_INIT_EVENTS},
    {KIV_INIT_AUDIO, [] { return KIV_AudioInit(nullptr); }, KIV_AudioQuit, KIV_INIT_EVENTS},
    {KIV_INIT_JOYSTICK, KIV_JoystickStartup, KIV_JoystickShutdown, KIV_INIT_EVENTS},
    {KIV_INIT_GAMECONTROLLER, KIV_GameControllerStartup, KIV_GameControllerShutdown, KIV_INIT_JOYSTICK},
    {KIV_INIT_HAPTIC, KIV_HapticStartup, KIV_HapticShutdown, 0},
    {KIV_INIT_SENSOR, KIV_StartSensors, KIV_StopSensors, 0},
};

// Users stop before what they depend on: game controllers before joysticks, and events last.
constexpr KIV_InitFlags kStopOrder[] = {KIV_INIT_SENSOR, KIV_INIT_GAMECONTROLLER, KIV_INIT_JOYSTICK, KIV_INIT_HAPTIC,
                                        KIV_INIT_AUDIO,  KIV_INIT_VIDEO,          KIV_INIT_TIMER,    KIV_INIT_EVENTS};

// Only one thread starts and stops, but any may ask what runs.
struct InitState {
  std::atomic<uint32_t> counts[32] = {};  // Outstanding starts, by the flag's bit number.
  std::atomic<bool> quitting = false;
  std::atomic<bool> main_ready = false;
  std::atomic<bool> threads_set_up = false;
};
constinit InitState state;

// The flag must have exactly one bit set, as the bit's position is the index: 0x20 gives
// counts[5].
std::atomic<uint32_t>& countOf(KIV_InitFlags flag) { return state.counts[std::countr_zero(flag)]; }

void undo(KIV_InitFlags flags) {
  const kiv::KeepError keep;
  KIV_QuitSubSystem(flags);
}

// The count rises only after a successful start, so a failure leaves it at 0 and gives the
// dependency back. From rest, starting video leaves video 1 and events 1; starting it again only
// makes video 2.
bool acquire(const Subsystem& subsystem) {
  if (countOf(subsystem.flag) == 0) {
    if (subsystem.dependency && !KIV_RequireSubsystem(subsystem.dependency)) return false;
    if (subsystem.start() < 0) {
      undo(subsystem.dependency);
      return false;
    }
  }
  ++countOf(subsystem.flag);
  return true;
}

void release(const Subsystem& subsystem) {
  auto& count = countOf(subsystem.flag);
  // KIV_AddTimer starts the timer thread without counting, and a stop of audio from a device thread lowers the count
  // before that thread has ended: neither may outlive KIV_Quit, so KIV_Quit stops both again, which waits for them.
  const bool may_run = count > 0 || subsystem.flag == KIV_INIT_TIMER || subsystem.flag == KIV_INIT_AUDIO;
  if (count == 1 || (state.quitting && may_run)) {
    subsystem.stop();
    // At count 0 this is a repeated stop, and no reference on the dependency is held any more.
    if (count > 0) KIV_QuitSubSystem(subsystem.dependency);
  }
  // A stop without a matching start must not wrap the unsigned count.
  if (count > 0) --count;
}

}  // namespace

void KIV_SetMainReady() { state.main_ready = true; }

int KIV_Init(KIV_InitFlags flags) { return KIV_InitSubSystem(flags); }

int KIV_InitSubSystem(KIV_InitFlags flags) {
  if (!state.main_ready) {
    return kiv::fail(
        "Application didn't initialize properly, did you include KIV_main.h in the file containing your main() "
        "function?");
  }
  KIV_ClearError();

  // Only what this call acquired is undone on failure; references from earlier calls stay.
  KIV_InitFlags acquired = 0;
  for (const Subsystem& subsystem : kSubsystems) {
    if (!(flags & subsystem.flag)) continue;
    if (!acquire(subsystem)) {
      undo(acquired);
      return kiv::failed();
    }
    acquired |= subsystem.flag;
  }
  return 0;
}

bool KIV_RequireSubsystem(KIV_InitFlags flag) {
  if (flag == 0) return false;
  // The first reference goes through the full start, which also takes the subsystem's own
  // dependency.
  if (countOf(flag) == 0) return KIV_InitSubSystem(flag) == 0;
  ++countOf(flag);
  return true;
}

void KIV_QuitSubSystem(KIV_InitFlags flags) {
  for (const KIV_InitFlags flag : kStopOrder) {
    if (flags & flag) release(*std::ranges::find(kSubsystems, flag, &Subsystem::flag));
  }
}

KIV_InitFlags KIV_WasInit(KIV_InitFlags flags) {
  KIV_InitFlags running = 0;
  // Each round clears the lowest set bit: 0x30 is asked as 0x10, then 0x20. Zero asks about
  // everything.
  for (KIV_InitFlags rest = flags ? flags : KIV_INIT_EVERYTHING; rest; rest &= rest - 1) {
    const KIV_InitFlags lowest = rest & -rest;
    if (countOf(lowest) > 0) running |= lowest;
  }
  return running;
}

void KIV_Quit() {
  state.quitting = true;
  KIV_QuitSubSystem(KIV_INIT_EVERYTHING);
  KIV_ClearHints();
  KIV_EndAssertions();
  // While quitting, a release lowers a count by just one, so counts above 1 would otherwise
  // survive into the next KIV_Init.
  for (auto& count : state.counts) count = 0;
  if (state.threads_set_up) {
    KIV_LogShutdown();
    KIV_TicksStop();
    KIV_StopTLS();
    state.threads_set_up = false;
  }
  state.quitting = false;
}

void KIV_InitMainThreadState() {
  if (state.threads_set_up) return;
  KIV_StartTLS();
  KIV_TicksStart();
  state.threads_set_up = true;
}

void KIV_ExitProcess(int code) { _exit(code); }
