/*
 * Passes each message to the listener, on the thread that logs, and then to stderr if KIV_HOST_LOG
 * is set; formatted messages take the same path.
 */
#include <android/log.h>
#include <kiv_host/log_control.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

static std::atomic<void (*)(int, const char*, const char*)> logListener = nullptr;

void kiv::host::setLogListener(void (*listener)(int, const char*, const char*)) { logListener = listener; }

int __android_log_write(int priority, const char* tag, const char* text) {
  // Loaded once, so that another thread cannot clear it between test and call.
  if (const auto listener = logListener.load()) listener(priority, tag, text);
  if (!std::getenv("KIV_HOST_LOG")) return 1;
  // Priority 4, info, picks I; values outside 2 to 7 give a question mark.
  const char letter = priority >= ANDROID_LOG_VERBOSE && priority <= ANDROID_LOG_FATAL ? "??VDIWEF"[priority] : '?';
  std::fprintf(stderr, "%c/%s: %s\n", letter, tag, text);
  return 1;
}

int __android_log_print(int priority, const char* tag, const char* format, ...) {
  char text[1024];  // The platform cuts at the same length.
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return __android_log_write(priority, tag, text);
}
