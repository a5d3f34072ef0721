/*
 * Carries samples between a JavaStream and KIVAudioManager through one Java array per stream.
 * Opening sends the wanted spec to Java, adopts the spec that comes back and allocates the array
 * to match. The table entry chosen then supplies the typed calls, so the code that reads, writes
 * and closes need not know the element type. Output elements stay pinned from open to close and
 * are committed before each write, while captured elements are copied out of the array piece by
 * piece.
 */
#include "audio/android/java_stream.h"

#include <algorithm>
#include <array>
#include <utility>

#include "android/glue.h"
#include "android/system_log.h"
#include "audio/android_calls.h"
#include "audio/format.h"

using kiv::android::audio_manager;
using kiv::jni::Frame;

namespace kiv::audio {

// A sample format as Java knows it, with the calls for its type of array.
struct JavaEncoding {
  jint number;
  KIV_AudioFormat format;
  jarray (*make)(JNIEnv*, jsize length);
  void* (*pin)(JNIEnv*, jarray);
  // JNI_COMMIT writes the elements back and keeps them usable, while JNI_ABORT frees them without
  // writing back.
  void (*unpin)(JNIEnv*, jarray, void* elements, jint mode);
  void (*copy)(JNIEnv*, jarray, jsize start, jsize count, void* to);
  void (*write)(Frame&, jarray);
  // The result counts elements, not bytes.
  int (*read)(Frame&, jarray, bool blocking);
};

namespace {

// The JNI and Java calls are template arguments rather than parameters, so the lambdas capture
// nothing and convert to the plain function pointers of JavaEncoding. Array is whatever kNew
// returns, such as jshortArray for NewShortArray.
template <class Element, auto kNew, auto kPin, auto kUnpin, auto kCopy, auto kWrite, auto kRead>
constexpr JavaEncoding describe(jint number, KIV_AudioFormat format) {
  using Array = std::invoke_result_t<decltype(kNew), JNIEnv*, jsize>;
  return {
      number,
      format,
      [](JNIEnv* env, jsize length) -> jarray { return (env->*kNew)(length); },
      [](JNIEnv* env, jarray array) -> void* { return (env->*kPin)(static_cast<Array>(array), nullptr); },
      [](JNIEnv* env, jarray array, void* elements, jint mode) {
        (env->*kUnpin)(static_cast<Array>(array), static_cast<Element*>(elements), mode);
      },
      [](JNIEnv* env, jarray array, jsize start, jsize count, void* to) {
        (env->*kCopy)(static_cast<Array>(array), start, count, static_cast<Element*>(to));
      },
      [](Frame& frame, jarray array) { (audio_manager.*kWrite)(frame, static_cast<Array>(array)); },
      [](Frame& frame, jarray array, bool blocking) {
        return (audio_manager.*kRead)(frame, static_cast<Array>(array), blocking);
      },
  };
}

#define KIV_JAVA_ENCODING(element, Name)                                           \
  describe<element, &JNIEnv::New##Name##Array, &JNIEnv::Get##Name##ArrayElements,  \
           &JNIEnv::Release##Name##ArrayElements, &JNIEnv::Get##Name##ArrayRegion, \
           &android::AudioManagerClass::audioWrite##Name##Buffer,                  \
           &android::AudioManagerClass::captureRead##Name##Buffer>

// Neither the numbers nor the formats repeat, so findEncoding can search by either: a wish for
// KIV_AUDIO_F32LSB is sent as 4, and an answer of 2 means KIV_AUDIO_S16LSB.
constexpr JavaEncoding kEncodings[] = {
    KIV_JAVA_ENCODING(jshort, Short)(2, KIV_AUDIO_S16LSB),
    KIV_JAVA_ENCODING(jbyte, Byte)(3, KIV_AUDIO_U8),
    KIV_JAVA_ENCODING(jfloat, Float)(4, KIV_AUDIO_F32LSB),
};

const JavaEncoding* findEncoding(auto key, auto field) {
  const JavaEncoding* found = std::ranges::find(kEncodings, key, field);
  return found != std::end(kEncodings) ? found : nullptr;
}

// Checks the whole answer before changing the spec, so a refused answer leaves the spec as it was.
int adoptAnswer(Frame& frame, jintArray answer, JavaStream& stream, KIV_AudioSpec& spec) {
  constexpr char kRefused[] = "Java-side initialization failed";
  if (!answer) return fail(kRefused);
  std::array<jint, 4> values;
  if (const size_t count = frame.load(answer, values); count != values.size()) {
    return fail("Unexpected results from Java, expected 4, got %d", static_cast<int>(count));
  }
  const auto [rate, encoding, channels, frames] = values;
  stream.encoding = findEncoding(encoding, &JavaEncoding::number);
  if (!stream.encoding) return fail("Unexpected audio format from Java: %d\n", encoding);
  // The upper limits are those of the spec's narrower fields, so the casts below lose nothing.
  // They also keep the length in range, as 255 * 65535 is 16711425.
  if (rate < 1 || channels < 1 || channels > UINT8_MAX || frames < 1 || frames > UINT16_MAX) return fail(kRefused);

  spec.frequency = rate;
  spec.format = stream.encoding->format;
  spec.channels = static_cast<uint8_t>(channels);
  spec.samples = static_cast<uint16_t>(frames);
  // Counts elements: 2 channels of 1024 frames give 2048, whatever the format.
  stream.length = channels * frames;
  return 0;
}

// The critical variant of pinning is no choice here, as Java blocks while the elements are out.
bool makeArray(JNIEnv* env, JavaStream& stream) {
  jarray local = stream.encoding->make(env, stream.length);
  // A local reference is good only for this thread and call, but the array is used until the
  // close.
  if (local) stream.samples = static_cast<jarray>(env->NewGlobalRef(local));
  // Capture needs no pinned elements, since copy() takes them out of the array.
  if (!stream.samples || stream.iscapture) return stream.samples != nullptr;
  stream.pinned = static_cast<uint8_t*>(stream.encoding->pin(env, stream.samples));
  return stream.pinned != nullptr;
}

// False for a stream that is not open.
bool hasEncoding(const JavaStream& stream, const char* complaint) {
  if (!stream.encoding) KIV_ANDROID_LOG(WARN, "%s", complaint);
  return stream.encoding != nullptr;
}

}  // namespace

bool hasJavaEncoding(KIV_AudioFormat format) { return findEncoding(format, &JavaEncoding::format) != nullptr; }

}  // namespace kiv::audio

using namespace kiv::audio;

int Android_JNI_OpenAudioDevice(JavaStream& stream, int device_id, KIV_AudioSpec& spec) {
  const JavaEncoding* wanted = findEncoding(spec.format, &JavaEncoding::format);
  if (!wanted) return kiv::fail("Unsupported audio format: 0x%x", spec.format);
  KIV_ANDROID_LOG(VERBOSE, "KIV audio: opening device for %s", stream.iscapture ? "capture" : "output");

  Frame frame;
  const auto& open = stream.iscapture ? audio_manager.captureOpen : audio_manager.audioOpen;
  jintArray answer = open(frame, spec.frequency, wanted->number, spec.channels, spec.samples, device_id);
  if (adoptAnswer(frame, answer, stream, spec) < 0) return kiv::failed();
  if (makeArray(frame.env(), stream)) return 0;

  // A failed array allocation leaves a Java exception pending, which has to be cleared before
  // further JNI calls.
  kiv::jni::discardException(frame.env());
  KIV_ANDROID_LOG(WARN, "KIV audio: could not allocate an audio buffer");
  return kiv::outOfMemory();
}

void Android_JNI_CloseAudioDevice(JavaStream& stream) {
  Frame frame;
  (stream.iscapture ? audio_manager.captureClose : audio_manager.audioClose)(frame);
  // This resets iscapture too, so the Java call that is chosen by it has to come first.
  const JavaStream closed = std::exchange(stream, {});
  if (!frame.env()) return;
  // Nothing will play the elements any more, so they are not copied back. Unpinning needs the
  // array, so the global reference goes after it.
  if (closed.pinned) closed.encoding->unpin(frame.env(), closed.samples, closed.pinned, JNI_ABORT);
  if (closed.samples) frame.env()->DeleteGlobalRef(closed.samples);
}

bool Android_JNI_WriteAudioBuffer(const JavaStream& stream) {
  if (!hasEncoding(stream, "KIV audio: unhandled audio buffer format")) return false;
  Frame frame;
  // Puts the samples where Java can see them, even if the VM gave out a copy. The elements stay
  // valid for the next buffer.
  if (frame) stream.encoding->unpin(frame.env(), stream.samples, stream.pinned, JNI_COMMIT);
  stream.encoding->write(frame, stream.samples);
  return static_cast<bool>(frame);
}

int Android_JNI_CaptureAudioBuffer(JavaStream& stream, void* buffer, int length) {
  if (!hasEncoding(stream, "KIV audio: unhandled capture buffer format")) return -1;
  Frame frame;
  if (!frame) return kiv::failed();
  // Java is asked again only when the last delivery is used up, so a small buffer loses nothing.
  // If 1000 elements of 2 bytes arrive and length is 512, three calls take 256 each and the fourth
  // takes 232.
  if (stream.unread_begin == stream.unread_end) {
    const int delivered = stream.encoding->read(frame, stream.samples, true);
    if (delivered <= 0) return delivered;
    stream.unread_begin = 0;
    // The cap keeps the later copies inside the array.
    stream.unread_end = std::min(delivered, stream.length);
  }
  const int element_bytes = sampleBytes(stream.encoding->format);
  const jsize count = std::min(stream.unread_end - stream.unread_begin, length / element_bytes);
  stream.encoding->copy(frame.env(), stream.samples, stream.unread_begin, count, buffer);
  stream.unread_begin += count;
  return count * element_bytes;
}

void Android_JNI_FlushCapturedAudio(JavaStream& stream) {
  if (!hasEncoding(stream, "KIV audio: flushing unhandled capture buffer format")) return;
  // Drops the rest of the last delivery. The read below then takes what Java has waiting, without
  // blocking, and its result is ignored: the unread range stays empty, so the next capture reads
  // anew.
  stream.unread_begin = stream.unread_end;
  Frame frame;
  stream.encoding->read(frame, stream.samples, false);
}

void Android_JNI_AudioSetThreadPriority(bool iscapture, int device_id) {
  audio_manager.audioSetThreadPriority(iscapture, device_id);
}
