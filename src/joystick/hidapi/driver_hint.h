// A driver's interest in a hint.
#pragma once

#include <cstdint>

#include "joystick/hidapi/device.h"

namespace kiv::hidapi {

// Unlike a plain subscription's, its handler runs under the joystick lock, and never after cancel() or the destructor:
// the thread that sets a hint may already be on its way when another closes the joystick. Needs the joystick lock,
// which is why the hint callback itself is removed only once that is let go, and knows its subscription by a number
// that no later one has.
class DriverHint {
 public:
  DriverHint() = default;
  DriverHint(const DriverHint&) = delete;
  ~DriverHint() { cancel(); }

  // Calls `Handler(context, value)` now and before every change; the value is null while the hint is unset.
  template <auto Handler, class Context>
  void start(const char* key, Context& context) {
    listen(key, context, [](DriverContext& base, const char* value) { Handler(static_cast<Context&>(base), value); });
  }

  void cancel();

 private:
  using Callback = void (*)(DriverContext&, const char* value);

  void listen(const char* key, DriverContext& context, Callback callback);
  static void onChange(void* userdata, const char* key, const char* old_value, const char* value);

  static constinit inline DriverHint* listening_ = nullptr;

  const char* key_ = nullptr;
  DriverContext* context_ = nullptr;
  Callback callback_ = nullptr;
  uintptr_t id_ = 0;
  DriverHint* next_ = nullptr;
};

}  // namespace kiv::hidapi
