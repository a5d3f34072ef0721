/*
 * Starts the one Java VM of the test process and lets any native thread call static Java methods
 * by name. `startJvm` has to succeed before anything else here is used, as the other functions
 * rely on the VM pointer it sets. What the VM prints, including the warnings of its JNI checks, is
 * gathered under a lock until `takeJvmOutput` empties it. A `JavaCall` finds the class and method,
 * converts strings both ways, and reports a Java exception as a test failure when it ends.
 */
#include "android/harness/jvm.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "android/glue_package.h"
#include "support/test.h"

// The VM frees nothing at exit, and uses segmentation faults for its own purposes.
extern "C" const char* __asan_default_options() { return "detect_leaks=0:handle_segv=0"; }

// What the thread sanitizer sees the VM do in its own memory, with its own means of ordering that the sanitizer cannot
// see: each name is a function of the VM, or a library of its own, that made the access.
extern "C" const char* __tsan_default_suppressions() {
  return "race:JVM_ArrayCopy\n"
         "race:ObjArrayAllocator::initialize\n"
         "race:ClassAllocator::initialize\n"
         "race:DefNewGeneration::copy_to_survivor_space\n"
         "race:AccessInternal::PostRuntimeDispatch\n"
         "race:FilterQueue\n"
         "race:os::PlatformParker::~PlatformParker\n"
         "race:JavaThread::~JavaThread\n"
         "race:Parker::unpark\n"
         "race:os::PlatformEvent::unpark\n"
         "race:SymbolTable::\n"
         "race:libz.so\n"  // Which the VM reads its class path with.
         "race:listener_cleanup\n";
}

namespace kiv::test {
namespace {

JavaVM* vm = nullptr;
std::mutex output_lock;
// Never destroyed, as the VM's threads may still print while the program exits.
std::string& output = *new std::string;

// Stands in for the VM's vfprintf, so it returns the full length even where the text is cut to
// 2047 characters.
jint keepOutput(FILE*, const char* format, va_list arguments) {
  char text[2048];
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  std::fputs(text, stderr);  // A fatal error leaves no later chance.
  const std::scoped_lock lock(output_lock);
  output += text;
  return length;
}

// Made only on threads that `javaEnv` attached, and detaches them as they end. Threads the VM
// already knew must not be detached here.
struct Attachment {
  ~Attachment() { vm->DetachCurrentThread(); }
};

}  // namespace

bool startJvm(const std::string& storage) {
  // The options point into these strings, which must therefore live until the VM is created.
  // "vfprintf" has to stay first, because `options[0]` is given the output hook.
  std::string words[] = {"vfprintf",
                         "-Xcheck:jni",
                         "-Xrs",
                         "-Xss8m",
                         "-Xmx128m",
                         "-XX:+UseSerialGC",
                         "-Xint",  // Compiler threads hold JNI references, which would blur the count.
                         "-XX:-UsePerfData",
                         "-Djava.class.path=" KIV_TEST_CLASS_PATH,
                         "-Djava.library.path=" KIV_TEST_LIBRARY_PATH,
                         "-Dkiv.host.storage=" + storage};
  std::vector<JavaVMOption> options;
  for (std::string& word : words) options.push_back({word.data(), nullptr});
  options[0].extraInfo = reinterpret_cast<void*>(keepOutput);
  JavaVMInitArgs arguments = {JNI_VERSION_1_8, static_cast<jint>(options.size()), options.data(), JNI_FALSE};
  void* env = nullptr;
  // A second call returns false without trying, as a process cannot have another VM.
  return !vm && JNI_CreateJavaVM(&vm, &env, &arguments) == JNI_OK;
}

std::string takeJvmOutput() {
  const std::scoped_lock lock(output_lock);
  return std::exchange(output, {});
}

JNIEnv* javaEnv() {
  void* env = nullptr;
  if (vm->GetEnv(&env, JNI_VERSION_1_8) != JNI_OK) {
    vm->AttachCurrentThreadAsDaemon(&env, nullptr);
    static thread_local const Attachment attachment;
  }
  return static_cast<JNIEnv*>(env);
}

int countJniReferences() {
  javaEnv();
  jvmtiEnv* tools = nullptr;
  // Each such request makes a new tool environment, so it is disposed of below. Following
  // references needs the tagging capability.
  vm->GetEnv(reinterpret_cast<void**>(&tools), JVMTI_VERSION_1_2);
  jvmtiCapabilities capabilities = {};
  capabilities.can_tag_objects = 1;
  tools->AddCapabilities(&capabilities);

  jvmtiHeapCallbacks callbacks = {};
  // Returning 0 stops the walk from going deeper. JNI references are roots and are reported
  // without that, so the count takes in each global and local one.
  callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong,
                                         jlong, jlong*, jlong*, jint, void* count) -> jint {
    if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL || kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<int*>(count);
    return 0;
  };
  int count = 0;
  EXPECT_EQ(tools->FollowReferences(0, nullptr, nullptr, &callbacks, &count), JVMTI_ERROR_NONE);
  tools->DisposeEnvironment();
  return count;
}

bool jniReferencesComeDownTo(int count) {
  return waitUntil([count] { return countJniReferences() <= count; });
}

jclass findJavaClass(std::string_view name) {
  // A name with a slash is taken as it is, like java/lang/Thread. Otherwise the prefix decides:
  // KIVControllerManager is looked up in the glue's package, and Gamepad in org/kiv/host.
  const bool glue = name.starts_with("KIV") || name.starts_with("HID") || name.starts_with("Test");
  const char* package = name.find('/') != name.npos ? "" : glue ? KIV_GLUE_PATH : "org/kiv/host/";
  return javaEnv()->FindClass((package + std::string(name)).c_str());
}

namespace detail {

JavaCall::JavaCall(std::string_view name, const char* signature) : name_(name) {
  // An attached native thread does not return to Java, which would free its local references. The
  // frame does this instead, and the destructor pops it.
  env->PushLocalFrame(32);
  const size_t dot = name.find('.');
  type = findJavaClass(name.substr(0, dot));
  // The name is split at its first dot. If the class is not found, `method` stays null and the
  // pending exception is left for the destructor to report.
  method = type ? env->GetStaticMethodID(type, std::string(name.substr(dot + 1)).c_str(), signature) : nullptr;
}

JavaCall::~JavaCall() {
  if (env->ExceptionCheck()) {
    // Prints the exception and clears it as well, so the thread's next call starts without one.
    env->ExceptionDescribe();
    ADD_FAILURE() << name_ << " threw";
  }
  env->PopLocalFrame(nullptr);
}

jvalue JavaCall::toValue(const char* utf8) const {
  // Goes through bytes and a String constructor because `NewStringUTF` expects modified UTF-8,
  // which encodes characters beyond the basic plane differently.
  if (!utf8) return {.l = nullptr};
  const auto size = static_cast<jsize>(std::strlen(utf8));
  jbyteArray bytes = env->NewByteArray(size);
  env->SetByteArrayRegion(bytes, 0, size, reinterpret_cast<const jbyte*>(utf8));
  jclass strings = env->FindClass("java/lang/String");
  jmethodID decode = env->GetMethodID(strings, "<init>", "([BLjava/lang/String;)V");
  return {.l = env->NewObject(strings, decode, bytes, env->NewStringUTF("UTF-8"))};
}

std::string JavaCall::textOf(jobject string) const {
  // The exception is checked first, since few JNI functions may be called while one is pending.
  // Null and failure both give an empty string.
  if (env->ExceptionCheck() || !string) return {};
  jmethodID encode = env->GetMethodID(env->GetObjectClass(string), "getBytes", "(Ljava/lang/String;)[B");
  auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(string, encode, env->NewStringUTF("UTF-8")));
  if (env->ExceptionCheck()) return {};
  std::string text(env->GetArrayLength(bytes), '\0');
  env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
  return text;
}

}  // namespace detail
}  // namespace kiv::test
