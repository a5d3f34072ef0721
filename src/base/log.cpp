/*
 * Carries a log message from the application's call to the current output. The variadic functions
 * all end in KIV_LogMessageV, which filters by priority, formats, strips one line end and calls
 * the output function. The output's function, userdata and id change together under one lock, and
 * each running call is registered under its id, so that replacing the output can wait for calls
 * still using the old one.
 */
#include "base/log.h"

#include <android/log.h>

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "base/support/callback_calls.h"
#include "base/support/formatted.h"
#include "base/support/lock.h"
#include "base/support/out_parameter.h"

namespace {

const char* categoryName(KIV_LogCategory category) {
  if (category < 0 || category >= KIV_LOGCATEGORY_CUSTOM) return "CUSTOM";
  // Numbers past the named categories but below KIV_LOGCATEGORY_CUSTOM are reserved.
  return category < std::ssize(kiv::log::kCategoryNames) ? kiv::log::kCategoryNames[category] : "RESERVED";
}

void KIV_LogDefaultOutput(void* /*userdata*/, KIV_LogCategory category, KIV_LogPriority priority, const char* text) {
  if (priority > KIV_LOGPRIORITY_CRITICAL) priority = 0;  // An application's own output function may forward anything.
  char tag[32];
  std::snprintf(tag, sizeof tag, "KIV/%s", categoryName(category));
  // Both scales rise in the same steps from verbose, so shifting the starting point is enough.
  const int android_priority = static_cast<int>(priority) - KIV_LOGPRIORITY_VERBOSE + ANDROID_LOG_VERBOSE;
  __android_log_write(priority == 0 ? ANDROID_LOG_UNKNOWN : android_priority, tag, text);
  std::fprintf(stderr, "%s: %s\n", kiv::log::kPriorityNames[priority], text);
}

// The output runs with no lock held, so it may be called on several threads at once, and may log again itself.
struct Output {
  kiv::Mutex lock;  // Guards the rest; held over no call.
  KIV_LogOutputFunction function = KIV_LogDefaultOutput;
  void* userdata = nullptr;
  uint64_t id = UINT64_MAX;  // Of the first output; CallbackCall::newId counts up from 1.
};
constinit Output output;

// The outputs end the line themselves. Only one line end goes: "a\n\n" keeps its first.
void stripLineEnd(char* text, size_t length) {
  std::string_view line(text, length);
  if (!line.ends_with('\n')) return;
  line.remove_suffix(line.ends_with("\r\n") ? 2 : 1);
  text[line.size()] = '\0';
}

}  // namespace

void KIV_LogMessageV(KIV_LogCategory category, KIV_LogPriority priority, const char* format, va_list arguments) {
  // Filtering comes first, so a rejected message costs no formatting.
  if (priority > KIV_LOGPRIORITY_CRITICAL || priority < KIV_LogGetPriority(category)) return;
  kiv::Formatted<256> message;
  message.printList(format ? format : "", arguments);
  // A message that could not be formatted in full is dropped, not delivered cut.
  if (!message.whole()) return;
  stripLineEnd(message.text(), message.size());

  const kiv::ScopedLock lock(output.lock);
  // The copy is made under the lock, so a function never gets the userdata of another.
  const Output called{.function = output.function, .userdata = output.userdata, .id = output.id};
  if (!called.function) return;
  // Registered while the lock is still held: a thread replacing the output either finds this call
  // registered or has already changed what was copied. The members below are destroyed in reverse,
  // so the lock is taken again before the registration ends.
  const kiv::CallbackCall call(&output, called.id);
  const kiv::ScopedUnlock unlocked(output.lock);
  called.function(called.userdata, category, priority, message.text());
}

// The address of `output` is the key under which KIV_LogMessageV registers its calls.
bool kiv::log::isCallerOutput() { return kiv::CallbackCall::isCallerInside(&output); }

// Only a variadic function itself can open its argument list.
#define KIV_LOG_ARGUMENTS(category, priority)             \
  va_list arguments;                                      \
  va_start(arguments, format);                            \
  KIV_LogMessageV(category, priority, format, arguments); \
  va_end(arguments)

// clang-format off
void KIV_Log(const char* format, ...) { KIV_LOG_ARGUMENTS(KIV_LOGCATEGORY_APPLICATION, KIV_LOGPRIORITY_INFO); }
void KIV_LogVerbose(int category, const char* format, ...) { KIV_LOG_ARGUMENTS(category, KIV_LOGPRIORITY_VERBOSE); }
void KIV_LogDebug(int category, const char* format, ...) { KIV_LOG_ARGUMENTS(category, KIV_LOGPRIORITY_DEBUG); }
void KIV_LogInfo(int category, const char* format, ...) { KIV_LOG_ARGUMENTS(category, KIV_LOGPRIORITY_INFO); }
void KIV_LogWarn(int category, const char* format, ...) { KIV_LOG_ARGUMENTS(category, KIV_LOGPRIORITY_WARN); }
void KIV_LogError(int category, const char* format, ...) { KIV_LOG_ARGUMENTS(category, KIV_LOGPRIORITY_ERROR); }
void KIV_LogCritical(int category, const char* format, ...) { KIV_LOG_ARGUMENTS(category, KIV_LOGPRIORITY_CRITICAL); }
// clang-format on

void KIV_LogMessage(KIV_LogCategory category, KIV_LogPriority priority, const char* format, ...) {
  KIV_LOG_ARGUMENTS(category, priority);
}

void KIV_LogGetOutputFunction(KIV_LogOutputFunction* function, void** userdata) {
  const kiv::ScopedLock lock(output.lock);
  kiv::storeIfWanted(function, output.function);
  kiv::storeIfWanted(userdata, output.userdata);
}

// A null function silences the log.
void KIV_LogSetOutputFunction(KIV_LogOutputFunction function, void* userdata) {
  uint64_t replaced = 0;
  {
    const kiv::ScopedLock lock(output.lock);
    output.function = function;
    output.userdata = userdata;
    // A new id even for the same function keeps calls begun earlier apart from later ones.
    replaced = std::exchange(output.id, kiv::CallbackCall::newId());
  }
  // Must run without the lock, because a call that is finishing takes it again before it signs
  // off.
  kiv::CallbackCall::awaitOthers(&output, replaced);
}
