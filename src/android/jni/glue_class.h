// A class of the glue, with the static methods that the library calls on it.
#pragma once

#include <jni.h>

#include <atomic>
#include <type_traits>
#include <utility>

#include "android/jni/frame.h"
#include "android/jni/types.h"

namespace kiv::jni {

// Derive from it, with one StaticMethod member for each method.
class GlueClass {
 public:
  constexpr GlueClass() = default;
  GlueClass(const GlueClass&) = delete;

  // Keeps the class, in place of any before it, and looks its methods up. False when one is missing.
  bool bind(JNIEnv* env, jclass type);
  bool isBound() const { return type_ != nullptr; }

 protected:
  class Member {
   public:
    constexpr Member(GlueClass* owner, const char* name, const char* signature)
        : owner_(owner), next_(std::exchange(owner->members_, this)), name_(name), signature_(signature) {}

    bool exists() const { return id_ != nullptr; }

   protected:
    friend GlueClass;

    GlueClass* owner_;
    Member* next_;
    const char* name_;
    const char* signature_;
    std::atomic<jmethodID> id_ = nullptr;
  };

  template <class Signature>
  class StaticMethod;

  // With no VM, no environment or no such method, no call is made and no error text set; an exception is cleared and
  // becomes the text. Either way the result is false, 0 or null.
  template <class Result, class... Arguments>
  class StaticMethod<Result(Arguments...)> : public Member {
   public:
    constexpr StaticMethod(GlueClass* owner, const char* name)
        : Member(owner, name, kSignature<Result, Arguments...>.chars) {}

    // A reference that is returned belongs to the frame.
    Result operator()(Frame& frame, Arguments... arguments) const {
      return frame.callStatic<Result>(this->owner_->type_.load(), this->id_.load(), arguments...);
    }

    Result operator()(Arguments... arguments) const
      requires(!std::is_pointer_v<Result>)
    {
      Frame frame;
      return (*this)(frame, arguments...);
    }

    // For a method whose failure value is not 0.
    template <class Fallback>
    Result resultOr(Fallback fallback, Arguments... arguments) const {
      Frame frame;
      const Result result = (*this)(frame, arguments...);
      return frame ? result : fallback;
    }
  };

 private:
  std::atomic<jclass> type_ = nullptr;
  Member* members_ = nullptr;
};

}  // namespace kiv::jni
