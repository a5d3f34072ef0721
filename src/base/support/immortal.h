// Process state that is never destroyed: the library's threads outlive exit().
#pragma once

namespace kiv {
namespace detail {

// The compiler registers no destructor for a constexpr variable, and `mutable` keeps its contents writable.
template <class T>
union Immortal {
  constexpr Immortal() : value() {}
  constexpr ~Immortal() {}
  mutable T value;
};

template <class T>
inline constexpr Immortal<T> kImmortal;

}  // namespace detail

// The one T of the process, initialised at compile time: `constinit State& state = kiv::immortal<State>();`
// T's members need constexpr destructors, as Vector, String and the owning pointers have.
template <class T>
constexpr T& immortal() {
  return detail::kImmortal<T>.value;
}

}  // namespace kiv
