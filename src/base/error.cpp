#include "base/error.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "KIV_error.h"
#include "KIV_log.h"
#include "KIV_string.h"
#include "base/log.h"
#include "base/support/lock.h"
#include "base/thread/tls.h"

// The record and its text come from the C library's allocator, so errors can be reported while the application's own is
// exhausted or being replaced.
namespace {

// The buffer has two halves: one holds the text, the other takes the next text, whose arguments may quote this one.
struct KIV_ErrorRecord {
  bool set;
  bool in_upper_half;
  char* buffer;
  size_t half;  // In bytes.

  const char* text() const { return buffer ? buffer + (in_upper_half ? half : 0) : ""; }
  char* next() const { return buffer + (in_upper_half ? 0 : half); }
};

// Serves a thread that cannot have a record; its text moves into the record once there is one.
struct Spare {
  KIV_ErrorRecord record;
  char buffer[2 * 128];
  bool making_record;  // The application's allocator may report errors of its own meanwhile.
  bool asking;         // Whether to echo: the answer may come with an error of its own.
  // The buffer of a HeldErrorText: when a text outgrows it, it is left for the holder to free.
  char* held;
  bool held_is_left;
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
  std::free(static_cast<KIV_ErrorRecord*>(record)->buffer);
  std::free(record);
}

// Makes the next text the record's own, growing the buffer when it is too small or held and the record is not the
// spare's; a text that cannot have the room is cut.
void printList(KIV_ErrorRecord& record, const char* format, va_list arguments) {
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(record.next(), record.half, format, arguments);
  const size_t size = length + size_t{1};
  // A held text stays as it is, so the texts after it move to a buffer of their own.
  const bool held = record.buffer && record.buffer == spare.held;
  if (length >= 0 && (size > record.half || held) && &record != &spare.record) {
    const size_t half = std::max(size, record.half);
    if (auto* grown = static_cast<char*>(std::malloc(2 * half))) {
      char* const old = std::exchange(record.buffer, grown);
      record.half = half;
      std::vsnprintf(record.next(), half, format, again);
      if (old && old == spare.held) {
        spare.held_is_left = true;
      } else {
        std::free(old);
      }
    }
  }
  va_end(again);
  record.in_upper_half = !record.in_upper_half;
  record.set = true;
}

void print(KIV_ErrorRecord& record, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  printList(record, format, arguments);
  va_end(arguments);
}

KIV_ErrorRecord* makeRecord() {
  if (std::exchange(spare.making_record, true)) return nullptr;
  auto* record = static_cast<KIV_ErrorRecord*>(std::calloc(1, sizeof(KIV_ErrorRecord)));
  if (record && kiv::tls::set(slot(), record, KIV_FreeErrorRecord) != kiv::tls::Result::kStored) {
    std::free(std::exchange(record, nullptr));
  }
  spare.making_record = false;
  if (record && std::exchange(spare.record.set, false)) print(*record, "%s", spare.record.text());
  return record;
}

// Never fails, and never reports an error itself.
KIV_ErrorRecord& KIV_ThreadErrorRecord() {
  if (void* record = KIV_TLSGet(slot())) return *static_cast<KIV_ErrorRecord*>(record);
  if (KIV_ErrorRecord* record = makeRecord()) return *record;
  spare.record.buffer = spare.buffer;
  spare.record.half = sizeof spare.buffer / 2;
  return spare.record;
}

}  // namespace

void kiv::setErrorList(const char* format, va_list arguments) {
  // Asked before the text is made: the question may reach Java and fail there, with a text that this one replaces.
  if (spare.asking) return;
  spare.asking = true;
  // An error of the log output's own work, echoed into that output, would fail there again without end.
  const bool echo = KIV_LogGetPriority(KIV_LOGCATEGORY_ERROR) <= KIV_LOGPRIORITY_DEBUG && !kiv::log::isCallerOutput();
  spare.asking = false;

  KIV_ErrorRecord& record = KIV_ThreadErrorRecord();
  printList(record, format, arguments);
  if (echo) KIV_LogDebug(KIV_LOGCATEGORY_ERROR, "%s", HeldErrorText().get());
}

kiv::HeldErrorText::HeldErrorText() {
  const KIV_ErrorRecord& record = KIV_ThreadErrorRecord();
  text_ = record.set ? record.text() : "";
  outer_buffer_ = std::exchange(spare.held, record.buffer);
  outer_buffer_is_left_ = std::exchange(spare.held_is_left, false);
}

kiv::HeldErrorText::~HeldErrorText() {
  char* const held = std::exchange(spare.held, outer_buffer_);
  const bool left = std::exchange(spare.held_is_left, outer_buffer_is_left_);
  // A buffer that an enclosing one holds too is left to it.
  if (held == outer_buffer_) {
    spare.held_is_left = spare.held_is_left || left;
  } else if (left) {
    std::free(held);
  }
}

void kiv::dropErrorRecord() {
  spare.record.set = false;
  if (void* record = KIV_TLSGet(error_slot)) {
    tls::set(error_slot, nullptr, nullptr);
    KIV_FreeErrorRecord(record);
  }
}

kiv::WithoutErrorRecord::WithoutErrorRecord() : outer_(std::exchange(spare.making_record, true)) {}

kiv::WithoutErrorRecord::~WithoutErrorRecord() {
  spare.making_record = outer_;
  if (!outer_) spare.record.set = false;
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
  return record.set ? record.text() : "";
}

char* KIV_GetErrorMsg(char* buffer, int maxlen) {
  if (maxlen > 0) KIV_strlcpy(buffer, KIV_GetError(), maxlen);
  return buffer;
}

void KIV_ClearError() { KIV_ThreadErrorRecord().set = false; }
