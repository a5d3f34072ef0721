#include "base/hints.h"

#include <cstring>
#include <optional>

#include "KIV_stdlib.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "base/support/text.h"

using kiv::ScopedLock;
using kiv::SharedText;

// Callbacks run with no lock held and may change these lists in any way. A walk therefore keeps no pointer across a
// call: both lists are newest first, and it resumes at the first entry older than the last one that it saw.
namespace {

using Serial = uint64_t;
constexpr Serial kBeforeNewest = UINT64_MAX;

struct KIV_HintWatch {
  KIV_HintCallback callback;
  void* userdata;
  Serial serial = 0;
  KIV_HintWatch* next = nullptr;
};

struct KIV_Hint {
  SharedText name;
  SharedText value;
  KIV_HintPriority priority = KIV_HINTPRIORITY_DEFAULT;
  KIV_HintWatch* callbacks = nullptr;
  Serial serial = 0;
  KIV_Hint* next = nullptr;
};

struct HintState {
  kiv::Mutex lock;  // Never held over the application's allocator, which may log, and so read a hint.
  KIV_Hint* hints = nullptr;
  Serial last_serial = 0;
};
constinit HintState state;

template <class Entry>
void pushFront(Entry*& list, Entry* entry) {
  entry->serial = ++state.last_serial;
  entry->next = std::exchange(list, entry);
}

template <class Entry>
Entry* firstOlder(Entry* list, Serial serial) {
  while (list && list->serial >= serial) list = list->next;
  return list;
}

template <class Entry>
void destroyAll(Entry* list) {
  while (list) kiv::destroy(std::exchange(list, list->next));
}

bool sameValue(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

KIV_Hint* find(const char* name) {
  KIV_Hint* hint = state.hints;
  while (hint && !sameValue(hint->name.get(), name)) hint = hint->next;
  return hint;
}

// Lets go of the lock to allocate. Null when memory runs out.
KIV_Hint* findOrAdd(const char* name) {
  while (!find(name)) {
    const kiv::ScopedUnlock unlocked(state.lock);
    auto hint = kiv::make<KIV_Hint>(SharedText::copy(name));
    if (!hint || !hint->name.get()) return nullptr;
    const ScopedLock lock(state.lock);
    if (!find(name)) pushFront(state.hints, hint.release());
  }
  return find(name);
}

std::optional<KIV_HintWatch> watchOlderThan(const char* name, Serial serial) {
  const ScopedLock lock(state.lock);
  const KIV_Hint* hint = find(name);
  const KIV_HintWatch* watch = hint ? firstOlder(hint->callbacks, serial) : nullptr;
  return watch ? std::optional(*watch) : std::nullopt;
}

void announce(const char* name, const SharedText& old_value, const char* new_value) {
  if (sameValue(old_value.get(), new_value)) return;
  for (auto watch = watchOlderThan(name, kBeforeNewest); watch; watch = watchOlderThan(name, watch->serial)) {
    watch->callback(watch->userdata, name, old_value.get(), new_value);
  }
}

// A callback may have cleared all hints meanwhile; then this one stays forgotten with the rest.
void store(const char* name, SharedText value, KIV_HintPriority priority) {
  const ScopedLock lock(state.lock);
  if (KIV_Hint* hint = find(name)) {
    std::swap(hint->value, value);  // The old text is freed after the lock.
    hint->priority = priority;
  }
}

}  // namespace

kiv::HintValue::HintValue(const char* name) {
  if (!name) return;
  text_ = KIV_getenv(name);
  const ScopedLock lock(state.lock);
  const KIV_Hint* hint = find(name);
  if (hint && (!text_ || hint->priority == KIV_HINTPRIORITY_OVERRIDE)) {
    stored_ = hint->value;
    text_ = stored_.get();
  }
}

bool KIV_HintValueToBool(const char* value, bool fallback) {
  if (!value || *value == '\0') return fallback;
  return *value != '0' && !kiv::equalsIgnoringCase(value, "false");
}

const char* KIV_GetHint(const char* name) { return kiv::HintValue(name).get(); }

KIV_Bool KIV_GetHintBoolean(const char* name, KIV_Bool default_value) {
  return KIV_HintValueToBool(kiv::HintValue(name).get(), default_value);
}

KIV_Bool KIV_SetHintWithPriority(const char* name, const char* value, KIV_HintPriority priority) {
  if (!name || (priority < KIV_HINTPRIORITY_OVERRIDE && KIV_getenv(name))) return false;
  const SharedText new_value = SharedText::copy(value);
  if (value && !new_value.get()) return false;

  SharedText old_value;
  {
    const ScopedLock lock(state.lock);
    const KIV_Hint* hint = findOrAdd(name);
    if (!hint || hint->priority > priority) return false;
    old_value = hint->value;
  }
  announce(name, old_value, value);
  // An unchanged value keeps its address, which KIV_GetHint has handed out.
  store(name, sameValue(old_value.get(), new_value.get()) ? old_value : new_value, priority);
  return true;
}

KIV_Bool KIV_SetHint(const char* name, const char* value) {
  return KIV_SetHintWithPriority(name, value, KIV_HINTPRIORITY_NORMAL);
}

KIV_Bool KIV_ResetHint(const char* name) {
  SharedText old_value;
  {
    const ScopedLock lock(state.lock);
    const KIV_Hint* hint = find(name);
    if (!hint) return false;
    old_value = hint->value;
  }
  announce(name, old_value, KIV_getenv(name));
  store(name, {}, KIV_HINTPRIORITY_DEFAULT);
  return true;
}

void KIV_ResetHints() {
  for (Serial serial = kBeforeNewest;;) {
    SharedText name;
    {
      const ScopedLock lock(state.lock);
      const KIV_Hint* hint = firstOlder(state.hints, serial);
      if (!hint) return;
      name = hint->name;
      serial = hint->serial;
    }
    KIV_ResetHint(name.get());
  }
}

void KIV_AddHintCallback(const char* name, KIV_HintCallback callback, void* userdata) {
  if (!name || *name == '\0' || !callback) {
    kiv::invalidParameter(name && *name != '\0' ? "callback" : "name");
    return;
  }
  KIV_DelHintCallback(name, callback, userdata);

  bool added = false;
  if (auto watch = kiv::make<KIV_HintWatch>(callback, userdata)) {
    const ScopedLock lock(state.lock);
    KIV_Hint* hint = findOrAdd(name);
    added = hint != nullptr;
    if (added) pushFront(hint->callbacks, watch.release());
  }
  if (!added) {
    kiv::outOfMemory();
    return;
  }
  const kiv::HintValue value(name);
  callback(userdata, name, value.get(), value.get());
}

void KIV_DelHintCallback(const char* name, KIV_HintCallback callback, void* userdata) {
  kiv::Owned<KIV_HintWatch> removed;
  const ScopedLock lock(state.lock);
  KIV_Hint* hint = find(name);
  if (!hint) return;
  for (KIV_HintWatch** link = &hint->callbacks; *link; link = &(*link)->next) {
    if ((*link)->callback == callback && (*link)->userdata == userdata) {
      removed.reset(std::exchange(*link, (*link)->next));
      return;
    }
  }
}

void KIV_ClearHints() {
  KIV_Hint* hints = nullptr;
  {
    const ScopedLock lock(state.lock);
    std::swap(hints, state.hints);
  }
  for (KIV_Hint* hint = hints; hint; hint = hint->next) destroyAll(hint->callbacks);
  destroyAll(hints);
}
