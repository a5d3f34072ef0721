/*
 * Keeps the active subscriptions in a linked list guarded by the joystick lock, and passes each
 * hint change to the one whose number and key both match, so a late call for a cancelled
 * subscription finds nothing and does nothing.
 */
#include "joystick/hidapi/driver_hint.h"

#include <cstring>
#include <utility>

#include "KIV_hints.h"
#include "base/support/callback_calls.h"

namespace kiv::hidapi {

void DriverHint::listen(const char* key, DriverContext& context, Callback callback) {
  cancel();
  key_ = key;
  context_ = &context;
  callback_ = callback;
  id_ = static_cast<uintptr_t>(CallbackCall::newId());
  next_ = std::exchange(listening_, this);
  // The entry must already be in the list here, because the call made on registration looks it up
  // there.
  KIV_AddHintCallback(key, onChange, reinterpret_cast<void*>(id_));
}

void DriverHint::cancel() {
  if (!key_) return;
  joystick::removeHintCallback<onChange>(std::exchange(key_, nullptr), reinterpret_cast<void*>(id_));
  DriverHint** link = &listening_;
  while (*link != this) link = &(*link)->next_;
  *link = next_;
}

void DriverHint::onChange(void* userdata, const char* key, const char*, const char* value) {
  const joystick::Lock lock;
  // The one that asked may have been cancelled, even freed, while this call was on its way.
  for (const DriverHint* hint = listening_; hint; hint = hint->next_) {
    if (reinterpret_cast<void*>(hint->id_) == userdata && std::strcmp(hint->key_, key) == 0) {
      return hint->callback_(*hint->context_, value);
    }
  }
}

}  // namespace kiv::hidapi
