/*
 * Keeps one bit for each event type, set while the type is disabled, and hands out number ranges
 * for user events. Both are plain atomics, so nothing here takes a lock. With every bit clear at
 * the start, all types begin enabled.
 */
#include "events/event_state.h"

#include <atomic>
#include <cstdint>

#include "events/queue.h"
#include "events/video_calls.h"

namespace {

constexpr uint32_t kBitsPerWord = 32;
constexpr KIV_EventType kNoType = 0xFFFFFFFF;

// One bit for each value of a type's low 16 bits.
constinit std::atomic<uint32_t> disabled[(KIV_LASTEVENT + 1) / kBitsPerWord] = {};

constinit std::atomic<KIV_EventType> next_user_type = KIV_USEREVENT;

// Type 0x302, or 770, has bit 2 of word 24.
std::atomic<uint32_t>& wordOf(KIV_EventType type) { return disabled[(type & KIV_LASTEVENT) / kBitsPerWord]; }
uint32_t bitOf(KIV_EventType type) { return 1U << type % kBitsPerWord; }

}  // namespace

bool kiv::events::isEnabled(KIV_EventType type) { return !(wordOf(type) & bitOf(type)); }

void kiv::events::enableAllTypes() {
  for (auto& word : disabled) word = 0;
}

int KIV_EventState(KIV_EventType type, int state) {
  if (state != KIV_ENABLE && state != KIV_DISABLE) return kiv::events::isEnabled(type);

  const uint32_t bit = bitOf(type);
  const uint32_t before = state == KIV_ENABLE ? wordOf(type).fetch_and(~bit) : wordOf(type).fetch_or(bit);
  const bool was_enabled = !(before & bit);
  // The bit is already set, so this removes what was queued while the type was enabled.
  if (was_enabled && state == KIV_DISABLE) KIV_FlushEvent(type);
  if (type == KIV_DROPFILE || type == KIV_DROPTEXT) KIV_RefreshDragAndDrop();
  return was_enabled;
}

KIV_EventType KIV_RegisterEvents(int numevents) {
  if (numevents <= 0) return kNoType;
  const auto count = static_cast<uint32_t>(numevents);
  KIV_EventType first = next_user_type;
  do {
    // Checked on every pass, because a failed exchange reloads `first`. KIV_LASTEVENT itself is
    // not handed out.
    if (first + count > KIV_LASTEVENT) return kNoType;
  } while (!next_user_type.compare_exchange_weak(first, first + count));
  return first;
}
