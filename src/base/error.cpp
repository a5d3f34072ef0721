#include "base/error.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "KIV_error.h"
#include "KIV_log.h"
#include "KIV_string.h"
#include "base/support/lock.h"
#include "base/thread/tls.h"

// The record and its text come from the C library's allocator, so errors can be reported while the application's own is
// exhausted or being replaced.
namespace {

struct KIV_ErrorRecord {
  bool set;
  char* text;
  size_t capacity;
};

// Serves a thread that cannot have a record; its text moves into the record once there is one.
struct Spare {
  KIV_ErrorRecord record;
  char text[128];
  bool making_record;  // The application's allocator may report errors of its own meanwhile.
};
constinit thread_local Spare spare{};

constinit std::atomic<KIV_TLSID> error_slot = 0;
constinit kiv::SpinLock slot_lock;

KIV_TLSID slot() {
  if (error_slot == 0) {
    const kiv::ScopedLock lock(slot_lock);
    if (error_slot == 0) error_slot = KIV_TLSCreate();
  }
  return error_slot;
}

void KIV_FreeErrorRecord(void* record) {
  std::free(static_cast<KIV_ErrorRecord*>(record)->text);
  std::free(record);
}

// Copies `text`, which does not lie in the record, growing the buffer when possible and cutting the text when not.
void store(KIV_ErrorRecord& record, const char* text) {
  const size_t size = std::strlen(text) + 1;
  if (size > record.capacity && &record != &spare.record) {
    if (void* grown = std::realloc(record.text, size)) {
      record.text = static_cast<char*>(grown);
      record.capacity = size;
    }
  }
  KIV_strlcpy(record.text, text, record.capacity);
  record.set = true;
}

KIV_ErrorRecord* makeRecord() {
  if (std::exchange(spare.making_record, true)) return nullptr;
  auto* record = static_cast<KIV_ErrorRecord*>(std::calloc(1, sizeof(KIV_ErrorRecord)));
  if (record && kiv::tls::set(slot(), record, KIV_FreeErrorRecord) != kiv::tls::Result::kStored) {
    std::free(std::exchange(record, nullptr));
  }
  spare.making_record = false;
  if (record && std::exchange(spare.record.set, false)) store(*record, spare.text);
  return record;
}

// Never fails, and never reports an error itself.
KIV_ErrorRecord& KIV_ThreadErrorRecord() {
  if (void* record = KIV_TLSGet(slot())) return *static_cast<KIV_ErrorRecord*>(record);
  if (KIV_ErrorRecord* record = makeRecord()) return *record;
  spare.record.text = spare.text;
  spare.record.capacity = sizeof spare.text;
  return spare.record;
}

}  // namespace

void kiv::setErrorList(const char* format, va_list arguments) {
  // An argument may be the current text, so the new one is formatted elsewhere first.
  char short_text[1024] = "";
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(short_text, sizeof short_text, format, arguments);
  char* long_text = length >= std::ssize(short_text) ? static_cast<char*>(std::malloc(length + size_t{1})) : nullptr;
  if (long_text) std::vsnprintf(long_text, length + size_t{1}, format, again);
  va_end(again);

  // Asked first: the question may reach Java and fail there, with a text of its own.
  const bool echo = KIV_LogGetPriority(KIV_LOGCATEGORY_ERROR) <= KIV_LOGPRIORITY_DEBUG;
  const char* text = long_text ? long_text : short_text;
  store(KIV_ThreadErrorRecord(), text);
  if (echo) KIV_LogDebug(KIV_LOGCATEGORY_ERROR, "%s", text);
  std::free(long_text);
}

void kiv::dropErrorRecord() {
  spare.record.set = false;
  if (void* record = KIV_TLSGet(error_slot)) {
    tls::set(error_slot, nullptr, nullptr);
    KIV_FreeErrorRecord(record);
  }
}

int KIV_SetError(const char* format, ...) {
  if (!format) return -1;
  va_list arguments;
  va_start(arguments, format);
  kiv::setErrorList(format, arguments);
  va_end(arguments);
  return -1;
}

int KIV_Error(KIV_ErrorCode code) {
  static constexpr const char* kTexts[] = {"Out of memory", "Error reading from datastream",
                                           "Error writing to datastream", "Error seeking in datastream",
                                           "That operation is not supported"};
  return KIV_SetError("%s", code >= 0 && code < std::ssize(kTexts) ? kTexts[code] : "Unknown KIV error");
}

const char* KIV_GetError() {
  const KIV_ErrorRecord& record = KIV_ThreadErrorRecord();
  return record.set && record.text ? record.text : "";
}

char* KIV_GetErrorMsg(char* buffer, int maxlen) {
  if (maxlen > 0) KIV_strlcpy(buffer, KIV_GetError(), maxlen);
  return buffer;
}

void KIV_ClearError() { KIV_ThreadErrorRecord().set = false; }
