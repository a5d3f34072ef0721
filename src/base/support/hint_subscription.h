// A hint callback that is removed with its owner.
#pragma once

#include <utility>

#include "KIV_hints.h"

namespace kiv {

class HintSubscription {
 public:
  constexpr HintSubscription() = default;
  HintSubscription(const HintSubscription&) = delete;
  constexpr ~HintSubscription() {
    if (name_) cancel();
  }

  // Calls `callback` now and before every change. `name` must outlive the subscription.
  void start(const char* name, KIV_HintCallback callback, void* userdata = nullptr) {
    cancel();
    name_ = name;
    callback_ = callback;
    userdata_ = userdata;
    KIV_AddHintCallback(name, callback, userdata);
  }

  // The same for a member function that takes the new value: `hint.start<&Pad::onLightsHint>("KIV_...", this);`
  template <auto Member, class Owner>
  void start(const char* name, Owner* owner) {
    start(
        name,
        [](void* self, const char*, const char*, const char* value) { (static_cast<Owner*>(self)->*Member)(value); },
        owner);
  }

  void cancel() {
    if (name_) KIV_DelHintCallback(std::exchange(name_, nullptr), callback_, userdata_);
  }

 private:
  const char* name_ = nullptr;
  KIV_HintCallback callback_ = nullptr;
  void* userdata_ = nullptr;
};

}  // namespace kiv
