// One HID device that Java has announced: its queue of input, and the waits for Java's answers.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "base/support/lock.h"
#include "hid/android/buffer.h"
#include "hid/device_info.h"

// All who open a device share its handle, which outlives the device until the last of them has closed it.
struct hid_device_handle {
  int device_id;
  int open_count;
};

// A counted reference to an object that kiv::make made.
template <class T>
class hid_device_ref {
 public:
  constexpr hid_device_ref() = default;
  explicit hid_device_ref(T* object) { SetObject(object); }
  hid_device_ref(const hid_device_ref& other) : hid_device_ref(other.object_) {}
  hid_device_ref& operator=(hid_device_ref other) {
    std::swap(object_, other.object_);
    return *this;
  }
  constexpr ~hid_device_ref() {
    if (object_) SetObject(nullptr);
  }

  void SetObject(T* object) {
    if (object) ++object->ref_count_;
    T* old = std::exchange(object_, object);
    if (old && --old->ref_count_ == 0) kiv::destroy(old);
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

// Any thread may call, but only one at a time may run BOpen or Close(true).
class KIV_API CHIDDevice {
 public:
  CHIDDevice(int id, kiv::hid::InfoList info);
  ~CHIDDevice();

  int GetId() const;
  const hid_device_info& GetInfo() const;
  hid_device_handle* GetHandle() const;  // Null unless it is open.
  kiv::Mutex& GetOpenTurn();             // For those who open it. No native takes it.

  // Makes the handle. Java may have to ask the user, so this can take a minute.
  bool BOpen();
  void ProcessOpenPending();
  void ProcessOpenResult(bool opened);

  // With true the handle is freed and the device can be opened again; false means that the device is gone.
  void Close(bool free_handle);

  void ProcessInput(const uint8_t* data, size_t size);
  int GetInput(uint8_t* data, size_t length);  // 0 when there is none.

  int SendOutputReport(const uint8_t* data, size_t length) const;
  int SendFeatureReport(const uint8_t* data, size_t length) const;
  int GetFeatureReport(uint8_t* data, size_t length);
  void ProcessFeatureReport(const uint8_t* data, size_t size);

 private:
  friend hid_device_ref<CHIDDevice>;

  // Only the requester goes back to idle, so that no second request can take its reply.
  enum class FeatureState { kIdle, kPending, kSettled };

  template <class Condition>
  bool waitFor(uint32_t milliseconds, Condition condition);
  void settleFeatureRequest(int error);

  std::atomic<int> ref_count_ = 0;
  const int id_;
  const kiv::hid::InfoList info_;
  const bool needs_report_id_;
  std::atomic<hid_device_handle*> handle_ = nullptr;
  kiv::Mutex open_turn_;

  kiv::Mutex input_lock_;  // Taken before the wait lock.
  hid_buffer_pool input_;

  kiv::Mutex wait_lock_;  // Of all that follows.
  pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
  bool gone_ = false;
  bool open_pending_ = false;
  std::optional<bool> open_result_;
  FeatureState feature_state_ = FeatureState::kIdle;
  int feature_error_ = 0;
  hid_buffer feature_reply_;
};
