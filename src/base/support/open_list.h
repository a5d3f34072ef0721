// The objects of one kind that the application holds open.
#pragma once

#include <utility>

#include "base/support/owned.h"

namespace kiv {

// Owns its objects, newest first, linked through T::next. A handle is good exactly while the list contains it, which
// can be asked without reading the object: that may be freed memory. The caller provides the locking.
template <class T>
class OpenList {
 public:
  T* first() const { return first_; }

  template <class Predicate>
  T* find(Predicate matches) const {
    T* object = first_;
    while (object && !matches(*object)) object = object->next;
    return object;
  }

  bool contains(const T* handle) const {
    return find([=](const T& object) { return &object == handle; }) != nullptr;
  }

  // `visit` may add and retire objects, but not remove them.
  template <class Visitor>
  void forEach(Visitor visit) const {
    for (T* object = first_; object; object = object->next) {
      if (contains(object)) visit(*object);
    }
  }

  T* add(Owned<T> object) {
    object->next = first_;
    return first_ = object.release();
  }

  // The object must be on the list.
  Owned<T> remove(T& object) {
    T** link = &first_;
    while (*link != &object) link = &(*link)->next;
    *link = object.next;
    return Owned<T>(&object);
  }

  // Removes the object but keeps its memory, linked through T::next_retired, for callers further up the stack.
  void retire(T& object) { object.next_retired = std::exchange(retired_, remove(object).release()); }

  void freeRetired() {
    while (retired_) destroy(std::exchange(retired_, retired_->next_retired));
  }

 private:
  T* first_ = nullptr;
  T* retired_ = nullptr;
};

}  // namespace kiv
