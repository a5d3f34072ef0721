#include "base/assert.h"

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

struct Assertions {
  kiv::RecursiveMutex report_lock;  // Held for a whole report, which may wait for the user.
  int depth = 0;                    // Reports in progress, all on the thread that holds the lock.

  kiv::SpinLock lock;  // For the rest, which a handler's helper thread must be able to reach.
  Handler handler;
  KIV_AssertData* fired = nullptr;
};
constinit Assertions state;

[[noreturn]] void KIV_AbortAfterAssertion() {
  KIV_Quit();
  KIV_ExitProcess(kAbortCode);
}

void count(KIV_AssertData& data, const char* function, const char* file, int line) {
  const kiv::ScopedLock lock(state.lock);
  if (data.trigger_count == 0) {
    data.function = function;
    data.file_name = file;
    data.line = line;
    data.next = std::exchange(state.fired, &data);
  }
  // Wrapping to 0 would link the record a second time.
  if (data.trigger_count < UINT32_MAX) ++data.trigger_count;
}

KIV_AssertState ask(KIV_AssertData& data) {
  if (data.always_ignore) return KIV_ASSERTSTATE_IGNORE;
  void* userdata = nullptr;
  const KIV_AssertionHandler handler = KIV_GetAssertionHandler(&userdata);
  const KIV_AssertState answer = handler(&data, userdata);
  if (answer == KIV_ASSERTSTATE_ABORT) KIV_AbortAfterAssertion();
  if (answer != KIV_ASSERTSTATE_ALWAYS_IGNORE) return answer;
  data.always_ignore = true;
  return KIV_ASSERTSTATE_IGNORE;
}

}  // namespace

KIV_AssertState KIV_ReportAssertion(KIV_AssertData* data, const char* function, const char* file, int line) {
  const kiv::ScopedLock lock(state.report_lock);
  count(*data, function, file, line);
  ++state.depth;
  if (state.depth == 2) KIV_AbortAfterAssertion();   // The handler itself failed.
  if (state.depth > 2) KIV_ExitProcess(kAbortCode);  // And so did the shut-down.
  const KIV_AssertState answer = ask(*data);
  --state.depth;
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

void KIV_EndAssertions() {
  const KIV_AssertData* data = KIV_GetAssertionReport();
  if (!data || KIV_GetAssertionHandler(nullptr) == KIV_DefaultAssertionPrompt) return;
  KIV_AssertionPrint("\n\nKIV assertion report.\n");
  KIV_AssertionPrint("All KIV assertions between last init/quit:\n\n");
  for (; data; data = data->next) {
    KIV_AssertionPrint("'%s'\n    * %s (%s:%d)\n    * triggered %u time%s.\n    * always ignore: %s.\n",
                       data->condition, data->function, data->file_name, data->line, data->trigger_count,
                       data->trigger_count == 1 ? "" : "s", data->always_ignore ? "yes" : "no");
  }
  KIV_AssertionPrint("\n");
  KIV_ResetAssertionReport();
}
