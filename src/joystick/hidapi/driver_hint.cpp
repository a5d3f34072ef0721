#include "joystick/hidapi/driver_hint.h"

#include <cstring>
#include <utility>

#include "KIV_hints.h"

namespace kiv::hidapi {

void DriverHint::listen(const char* key, DriverContext& context, Callback callback) {
  cancel();
  key_ = key;
  context_ = &context;
  callback_ = callback;
  next_ = std::exchange(listening_, this);
  KIV_AddHintCallback(key, onChange, this);
}

void DriverHint::cancel() {
  if (!key_) return;
  KIV_DelHintCallback(std::exchange(key_, nullptr), onChange, this);
  DriverHint** link = &listening_;
  while (*link != this) link = &(*link)->next_;
  *link = next_;
}

void DriverHint::onChange(void* userdata, const char* key, const char*, const char* value) {
  const joystick::Lock lock;
  // The one that asked may have been freed, and its address taken by another.
  for (const DriverHint* hint = listening_; hint; hint = hint->next_) {
    if (hint == userdata && std::strcmp(hint->key_, key) == 0) return hint->callback_(*hint->context_, value);
  }
}

}  // namespace kiv::hidapi
