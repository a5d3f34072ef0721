#include "android/jni/glue_class.h"

namespace kiv::jni {

bool GlueClass::bind(JNIEnv* env, jclass type) {
  // A second activity brings the same class again, and other threads may be using the reference that is kept.
  if (!env->IsSameObject(type_, type)) {
    if (jclass previous = type_.exchange(static_cast<jclass>(env->NewGlobalRef(type)))) env->DeleteGlobalRef(previous);
  }
  bool complete = true;
  for (Member* member = members_; member; member = member->next_) {
    member->id_ = env->GetStaticMethodID(type, member->name_, member->signature_);
    if (discardException(env)) complete = false;
  }
  return complete;
}

}  // namespace kiv::jni
