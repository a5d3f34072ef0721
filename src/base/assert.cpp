#include "base/assert.h"

#include <atomic>
#include <cstdarg>
#include <utility>

#include "KIV_log.h"
#include "base/init.h"
#include "base/support/lock.h"
#include "base/support/out_parameter.h"

namespace {

constexpr int kAbortCode = 42;

struct Handler {
  KIV_AssertionHandler function = KIV_DefaultAssertionPrompt;
  void* userdata = nullptr;
};

// A handler runs with no lock held: reports on other threads are handled meanwhile, each by a call of its own.
struct Assertions {
  kiv::SpinLock lock;  // Guards the rest and the records of the report; held over no call.
  Handler handler;
  KIV_AssertData* fired = nullptr;
  std::atomic<bool> aborting = false;
};
constinit Assertions state;

// Reports under way on this thread: one more means that a handler, or the shut-down after an abort, failed itself.
constinit thread_local int depth = 0;

[[noreturn]] void KIV_AbortAfterAssertion() {
  // A second abort, on any thread, would run a second KIV_Quit beside the first one.
  if (!state.aborting.exchange(true)) KIV_Quit();
  KIV_ExitProcess(kAbortCode);
}

// Returns the record as this failure left it, for the handler: other threads may count and reset it meanwhile.
KIV_AssertData count(KIV_AssertData& data, const char* function, const char* file, int line) {
  const kiv::ScopedLock lock(state.lock);
  if (data.trigger_count == 0) {
    data.function = function;
    data.file_name = file;
    data.line = line;
    data.next = std::exchange(state.fired, &data);
  }
  // Wrapping to 0 would link the record a second time.
  if (data.trigger_count < UINT32_MAX) ++data.trigger_count;
  return data;
}

KIV_AssertState ask(KIV_AssertData& data, const KIV_AssertData& seen) {
  if (seen.always_ignore) return KIV_ASSERTSTATE_IGNORE;
  void* userdata = nullptr;
  const KIV_AssertionHandler handler = KIV_GetAssertionHandler(&userdata);
  const KIV_AssertState answer = handler(&seen, userdata);
  if (answer == KIV_ASSERTSTATE_ABORT) KIV_AbortAfterAssertion();
  if (answer != KIV_ASSERTSTATE_ALWAYS_IGNORE) return answer;
  const kiv::ScopedLock lock(state.lock);
  data.always_ignore = true;
  return KIV_ASSERTSTATE_IGNORE;
}

}  // namespace

KIV_AssertState KIV_ReportAssertion(KIV_AssertData* data, const char* function, const char* file, int line) {
  const KIV_AssertData seen = count(*data, function, file, line);
  ++depth;
  if (depth == 2) KIV_AbortAfterAssertion();   // The handler itself failed.
  if (depth > 2) KIV_ExitProcess(kAbortCode);  // And so did the shut-down.
  const KIV_AssertState answer = ask(*data, seen);
  --depth;
  return answer;
}

void KIV_SetAssertionHandler(KIV_AssertionHandler handler, void* userdata) {
  const kiv::ScopedLock lock(state.lock);
  state.handler = handler ? Handler{handler, userdata} : Handler{};
}

KIV_AssertionHandler KIV_GetAssertionHandler(void** userdata) {
  const kiv::ScopedLock lock(state.lock);
  kiv::storeIfWanted(userdata, state.handler.userdata);
  return state.handler.function;
}

KIV_AssertionHandler KIV_GetDefaultAssertionHandler() { return KIV_DefaultAssertionPrompt; }

const KIV_AssertData* KIV_GetAssertionReport() {
  const kiv::ScopedLock lock(state.lock);
  return state.fired;
}

void KIV_ResetAssertionReport() {
  const kiv::ScopedLock lock(state.lock);
  while (KIV_AssertData* data = state.fired) {
    state.fired = std::exchange(data->next, nullptr);
    data->always_ignore = false;
    data->trigger_count = 0;
  }
}

void KIV_AssertionPrint(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  KIV_LogMessageV(KIV_LOGCATEGORY_ASSERT, KIV_LOGPRIORITY_WARN, format, arguments);
  va_end(arguments);
}

// Each record is read under the lock, since other threads may be reporting meanwhile.
void KIV_EndAssertions() {
  const KIV_AssertData* record = KIV_GetAssertionReport();
  if (!record || KIV_GetAssertionHandler(nullptr) == KIV_DefaultAssertionPrompt) return;
  KIV_AssertionPrint("\n\nKIV assertion report.\n");
  KIV_AssertionPrint("All KIV assertions between last init/quit:\n\n");
  while (record) {
    KIV_AssertData data;
    {
      const kiv::ScopedLock lock(state.lock);
      data = *record;
    }
    KIV_AssertionPrint("'%s'\n    * %s (%s:%d)\n    * triggered %u time%s.\n    * always ignore: %s.\n", data.condition,
                       data.function, data.file_name, data.line, data.trigger_count, data.trigger_count == 1 ? "" : "s",
                       data.always_ignore ? "yes" : "no");
    record = data.next;
  }
  KIV_AssertionPrint("\n");
  KIV_ResetAssertionReport();
}
