/*
 * Keeps bytes in buffers that move between a queue and a stack of spares, so memory is taken only
 * when a spare is missing or too small.
 */
#include "hid/android/buffer.h"

#include <algorithm>
#include <utility>

bool hid_buffer::assign(const uint8_t* data, size_t size) {
  if (size > capacity_) {
    if (!kiv::reallocate(data_, size)) return false;
    capacity_ = size;
  }
  std::copy_n(data, size, data_.get());
  size_ = size;
  return true;
}

void hid_buffer::clear() { size_ = 0; }

size_t hid_buffer::copyTo(uint8_t* target, size_t capacity) const {
  const size_t count = std::min(size_, capacity);
  std::copy_n(data_.get(), count, target);
  return count;
}

size_t hid_buffer_pool::size() const { return count_; }

void hid_buffer_pool::emplace_back(const uint8_t* data, size_t size) {
  if (!free_) free_ = kiv::make<hid_buffer>();
  if (!free_ || !free_->assign(data, size)) return;
  // The count decides, since tail_ is stale once the queue has run empty.
  kiv::Owned<hid_buffer>& end = count_++ == 0 ? head_ : tail_->next_;
  end = std::move(free_);
  // The new end still carries the remaining spares; moving them back leaves its next_ null.
  free_ = std::move(end->next_);
  tail_ = end.get();
}

const hid_buffer& hid_buffer_pool::front() const { return *head_; }

void hid_buffer_pool::pop_front() {
  kiv::Owned<hid_buffer> oldest = std::move(head_);
  // With A and B queued and C spare, B becomes the head and the spares end as A, C.
  head_ = std::exchange(oldest->next_, std::move(free_));
  free_ = std::move(oldest);
  --count_;
}

void hid_buffer_pool::clear() {
  while (count_ > 0) pop_front();
}
