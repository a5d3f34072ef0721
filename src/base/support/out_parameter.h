// Results that the caller may not have asked for.
#pragma once

#include <type_traits>

namespace kiv {

template <class T>
void storeIfWanted(T* out, const std::type_identity_t<T>& value) {
  if (out) *out = value;
}

}  // namespace kiv
