#include "base/hints.h"

#include <cstring>
#include <optional>

#include "KIV_stdlib.h"
#include "base/support/callback_calls.h"
#include "base/support/lock.h"
#include "base/support/owned.h"
#include "base/support/text.h"

using kiv::ScopedLock;
using kiv::SharedText;

// Callbacks run with no lock held and may change these lists in any way. A walk therefore keeps no pointer across a
// call: both lists are newest first, and it resumes at the first entry older than the last one that it saw. Each call
// is a CallbackCall, so that a removal, once it returns, is final.
namespace {

using Serial = uint64_t;
constexpr Serial kBeforeNewest = UINT64_MAX;

struct KIV_HintWatch {
  KIV_HintCallback callback;
  void* userdata;
  uint64_t id = kiv::CallbackCall::newId();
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

// Whether a change at `priority` (none for a reset) still stands: a higher one may have been stored meanwhile.
bool stands(const KIV_Hint& hint, std::optional<KIV_HintPriority> priority) {
  return !priority || hint.priority <= *priority;
}

// Tells the callbacks of a change before it is made. Returns false when a value of higher priority was stored
// meanwhile, by a callback or another thread; the callbacks not yet called are then not told.
bool announce(const char* name, const SharedText& old_value, const char* new_value,
              std::optional<KIV_HintPriority> priority) {
  if (sameValue(old_value.get(), new_value)) return true;
  const ScopedLock lock(state.lock);
  for (Serial serial = kBeforeNewest;;) {
    const KIV_Hint* hint = find(name);
    if (hint && !stands(*hint, priority)) return false;
    const KIV_HintWatch* watch = hint ? firstOlder(hint->callbacks, serial) : nullptr;
    if (!watch) return true;
    const KIV_HintWatch called = *watch;
    serial = called.serial;
    const kiv::CallbackCall call(&state, called.id);
    const kiv::ScopedUnlock unlocked(state.lock);
    called.callback(called.userdata, name, old_value.get(), new_value);
  }
}

// Checks the priority again as it stores, in one step. A callback may have cleared all hints meanwhile; then this one
// stays forgotten with the rest.
bool store(const char* name, SharedText value, std::optional<KIV_HintPriority> priority) {
  const ScopedLock lock(state.lock);
  KIV_Hint* hint = find(name);
  if (!hint) return true;
  if (!stands(*hint, priority)) return false;
  // An unchanged value keeps its address, which KIV_GetHint has handed out. The old text is freed after the lock.
  if (!sameValue(hint->value.get(), value.get())) std::swap(hint->value, value);
  hint->priority = priority.value_or(KIV_HINTPRIORITY_DEFAULT);
  return true;
}

// With the lock held.
const char* effectiveValue(const char* name, const char* environment) {
  const KIV_Hint* hint = find(name);
  return hint && (!environment || hint->priority == KIV_HINTPRIORITY_OVERRIDE) ? hint->value.get() : environment;
}

}  // namespace

kiv::HintValue::HintValue(const char* name) {
  if (!name) return;
  const char* environment = KIV_getenv(name);
  const ScopedLock lock(state.lock);
  text_ = effectiveValue(name, environment);
  if (const KIV_Hint* hint = find(name); hint && text_ == hint->value.get()) stored_ = hint->value;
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
  return announce(name, old_value, value, priority) && store(name, new_value, priority);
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
  announce(name, old_value, KIV_getenv(name), std::nullopt);
  store(name, {}, std::nullopt);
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

  auto watch = kiv::make<KIV_HintWatch>(callback, userdata);
  SharedText stored;  // Keeps the value of the first call alive, and is freed after the lock.
  const char* environment = KIV_getenv(name);
  const ScopedLock lock(state.lock);
  KIV_Hint* hint = watch ? findOrAdd(name) : nullptr;
  if (!hint) {
    const kiv::ScopedUnlock unlocked(state.lock);
    kiv::outOfMemory();
    return;
  }
  const uint64_t id = watch->id;
  pushFront(hint->callbacks, watch.release());
  const char* value = effectiveValue(name, environment);
  if (value == hint->value.get()) stored = hint->value;
  const kiv::CallbackCall call(&state, id);
  const kiv::ScopedUnlock unlocked(state.lock);
  callback(userdata, name, value, value);
}

void KIV_DelHintCallback(const char* name, KIV_HintCallback callback, void* userdata) {
  kiv::Owned<KIV_HintWatch> removed;
  {
    const ScopedLock lock(state.lock);
    KIV_Hint* hint = find(name);
    if (!hint) return;
    for (KIV_HintWatch** link = &hint->callbacks; *link; link = &(*link)->next) {
      if ((*link)->callback == callback && (*link)->userdata == userdata) {
        removed.reset(std::exchange(*link, (*link)->next));
        break;
      }
    }
  }
  if (removed) kiv::CallbackCall::awaitOthers(&state, removed->id);
}

void KIV_ClearHints() {
  KIV_Hint* hints = nullptr;
  {
    const ScopedLock lock(state.lock);
    std::swap(hints, state.hints);
  }
  kiv::CallbackCall::awaitOthers(&state, 0);
  for (KIV_Hint* hint = hints; hint; hint = hint->next) destroyAll(hint->callbacks);
  destroyAll(hints);
}
