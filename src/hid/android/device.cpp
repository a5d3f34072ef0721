/*
 * Queues a device's input for readers, and turns Java's later answers into results that a caller
 * can wait for. BOpen and GetFeatureReport prepare their state, drop the wait lock, call Java,
 * then sleep on changed_ until a Process method or Close settles the matter. The lock has to be
 * free during the call because the answer may arrive from inside it. Input has its own lock, so
 * these waits do not hold up reports.
 */
#include "hid/android/device.h"

#include <cerrno>

#include "base/support/failure.h"
#include "base/support/saturate.h"
#include "base/thread/deadline.h"
#include "hid/android/manager.h"

namespace manager = kiv::hid::manager;

namespace {

constexpr size_t kMostQueuedReports = 16;
constexpr uint32_t kOpenTimeoutMs = 60'000;
constexpr uint32_t kFeatureTimeoutMs = 2000;

// The Steam Controller's reports come over Bluetooth without the id that its driver expects.
constexpr uint16_t kValve = 0x28DE;
constexpr uint16_t kSteamControllerOnBluetooth = 0x1106;
constexpr uint8_t kSteamReportId = 3;

}  // namespace

// Members are initialised in the order of their declaration, so info_ must stay ahead of
// needs_report_id_; by then the parameter has been moved from.
CHIDDevice::CHIDDevice(int id, kiv::hid::InfoList info)
    : id_(id),
      info_(std::move(info)),
      needs_report_id_(info_->vendor_id == kValve && info_->product_id == kSteamControllerOnBluetooth) {}

CHIDDevice::~CHIDDevice() { pthread_cond_destroy(&changed_); }

int CHIDDevice::GetId() const { return id_; }

const hid_device_info& CHIDDevice::GetInfo() const { return *info_; }

hid_device_handle* CHIDDevice::GetHandle() const { return handle_; }

kiv::Mutex& CHIDDevice::GetOpenTurn() { return open_turn_; }

// Needs the wait lock. Returns whether the condition came true in time.
template <class Condition>
bool CHIDDevice::waitFor(uint32_t milliseconds, Condition condition) {
  // The deadline is absolute and taken once, so wake-ups meant for another wait do not lengthen
  // this one.
  const timespec deadline = kiv::deadlineAfter(milliseconds);
  while (!condition()) {
    // The condition may have come true just as the time ran out, so it has the last word.
    if (pthread_cond_timedwait(&changed_, wait_lock_.native(), &deadline) != 0) return condition();
  }
  return true;
}

bool CHIDDevice::BOpen() {
  auto handle = kiv::make<hid_device_handle>(id_, 1);
  if (!handle) {
    kiv::outOfMemory();
    return false;
  }

  const kiv::ScopedLock lock(wait_lock_);
  open_pending_ = false;
  open_result_.reset();
  int answer = 0;
  {
    const kiv::ScopedUnlock unlocked(wait_lock_);
    answer = manager::openDevice(id_);
  }
  // Unless ProcessOpenPending ran during the call, nothing is pending and this returns at once.
  if (answer >= 0) waitFor(kOpenTimeoutMs, [this] { return !open_pending_ || gone_; });
  const bool unanswered = std::exchange(open_pending_, false);
  if (gone_) return false;
  if (unanswered) {
    // Or a late consent would have Java hold a device that nobody can close.
    const kiv::ScopedUnlock unlocked(wait_lock_);
    manager::closeDevice(id_);
    return false;
  }
  // What ProcessOpenResult stored outranks the direct answer; without it 1 opens and 0 or -1 does
  // not.
  if (!open_result_.value_or(answer > 0)) return false;
  handle_ = handle.release();
  return true;
}

void CHIDDevice::ProcessOpenPending() {
  const kiv::ScopedLock lock(wait_lock_);
  open_pending_ = true;
}

void CHIDDevice::ProcessOpenResult(bool opened) {
  const kiv::ScopedLock lock(wait_lock_);
  // A result that nobody waits for, such as one after the timeout, is dropped.
  if (!std::exchange(open_pending_, false)) return;
  open_result_ = opened;
  pthread_cond_broadcast(&changed_);
}

void CHIDDevice::Close(bool free_handle) {
  // Comes before the locks, since Java may call back into this device from there.
  manager::closeDevice(id_);
  const kiv::ScopedLock input_lock(input_lock_);
  const kiv::ScopedLock wait_lock(wait_lock_);
  input_.clear();
  feature_reply_.clear();
  if (feature_state_ != FeatureState::kIdle) settleFeatureRequest(-ECONNRESET);
  if (free_handle) {
    // The pointer is cleared first, so that look-ups by handle stop matching before the memory
    // goes.
    kiv::destroy(handle_.exchange(nullptr));
  } else {
    gone_ = true;
    pthread_cond_broadcast(&changed_);
  }
}

void CHIDDevice::ProcessInput(const uint8_t* data, size_t size) {
  const kiv::ScopedLock lock(input_lock_);
  if (input_.size() >= kMostQueuedReports) input_.pop_front();
  input_.emplace_back(data, size);
}

int CHIDDevice::GetInput(uint8_t* data, size_t length) {
  const kiv::ScopedLock lock(input_lock_);
  if (input_.size() == 0) return 0;
  size_t count = 0;
  if (needs_report_id_ && length > 0) data[count++] = kSteamReportId;
  // With the added id, a report of 19 bytes read into 64 gives 1 + 19 = 20. What does not fit is
  // lost with pop_front.
  count += input_.front().copyTo(data + count, length - count);
  input_.pop_front();
  return kiv::saturate<int>(count);
}

int CHIDDevice::SendOutputReport(const uint8_t* data, size_t length) const {
  return manager::sendOutputReport(id_, {data, length});
}

int CHIDDevice::SendFeatureReport(const uint8_t* data, size_t length) const {
  return manager::sendFeatureReport(id_, {data, length});
}

int CHIDDevice::GetFeatureReport(uint8_t* data, size_t length) {
  const kiv::ScopedLock lock(wait_lock_);
  if (gone_ || feature_state_ != FeatureState::kIdle) return -1;
  // Set before the call, or a reply from inside it would be ignored.
  feature_state_ = FeatureState::kPending;
  bool asked = false;
  {
    const kiv::ScopedUnlock unlocked(wait_lock_);
    asked = manager::getFeatureReport(id_, {data, length});
  }
  const bool settled = asked && waitFor(kFeatureTimeoutMs, [this] { return feature_state_ != FeatureState::kPending; });
  feature_state_ = FeatureState::kIdle;
  if (!settled) return asked ? -ETIMEDOUT : -1;
  return feature_error_ != 0 ? feature_error_ : static_cast<int>(feature_reply_.copyTo(data, length));
}

void CHIDDevice::ProcessFeatureReport(const uint8_t* data, size_t size) {
  const kiv::ScopedLock lock(wait_lock_);
  if (feature_state_ == FeatureState::kPending) settleFeatureRequest(feature_reply_.assign(data, size) ? 0 : -1);
}

void CHIDDevice::settleFeatureRequest(int error) {
  feature_state_ = FeatureState::kSettled;
  feature_error_ = error;
  // Opening and feature requests share changed_, so waking a single waiter could pick the wrong
  // one.
  pthread_cond_broadcast(&changed_);
}
