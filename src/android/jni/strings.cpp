/*
 * Converts text between Java's UTF-16 and standard UTF-8, character by character, through one loop
 * for both directions. transcode() doesn't check the output's size, so each caller must first
 * allocate for the worst case.
 */
#include "android/jni/strings.h"

#include <algorithm>
#include <cstring>

#include "base/libc/encodings.h"
#include "base/support/owned.h"
#include "base/support/saturate.h"

namespace kiv::jni {
namespace {

constexpr text::Encoding kUtf8{text::Form::kUtf8};
constexpr text::Encoding kUtf16{text::Form::kUtf16, std::endian::native};
// A unit outside a surrogate pair needs at most 3 bytes. A pair needs 4 for its two units, within
// the 6 reserved.
constexpr size_t kMostBytesPerUnit = 3;

// Returns the number of bytes written.
size_t transcode(text::Encoding from, ByteView input, text::Encoding to, void* output) {
  const bool wide = from.form == text::Form::kUtf16;
  auto* next = static_cast<uint8_t*>(output);
  while (!input.empty()) {
    text::Decoded character = text::decode(from, input);
    // What follows a lone surrogate or a cut sequence is a character of its own.
    if (character.size == 0 || (wide && character.code_point == text::kReplacement)) {
      // Stepping over at least one byte or unit guarantees that the loop ends on bad input.
      character = {text::kReplacement, wide ? sizeof(jchar) : 1};
    }
    const text::Encoded encoded = text::encode(to, character.code_point);
    next = std::copy_n(encoded.bytes, encoded.size, next);
    input = input.sub(character.size);
  }
  return next - static_cast<uint8_t*>(output);
}

}  // namespace

String toUtf8(JNIEnv* env, jstring string) {
  if (!string) return {};
  const jsize length = env->GetStringLength(string);
  const Buffer<jchar> units = allocate<jchar>(length);
  Buffer<char> utf8 = allocate<char>(length * kMostBytesPerUnit + 1);
  if (!units || !utf8) return {};
  env->GetStringRegion(string, 0, length, units.get());
  const ByteView input(reinterpret_cast<const uint8_t*>(units.get()), length * sizeof(jchar));
  utf8[transcode(kUtf16, input, kUtf8, utf8.get())] = '\0';
  return String::adopt(utf8.release());
}

jstring toJava(JNIEnv* env, const char* utf8) {
  if (!utf8) return nullptr;
  const ByteView input(reinterpret_cast<const uint8_t*>(utf8), std::strlen(utf8));
  // UTF-8 never has fewer bytes than UTF-16 has units: one byte gives one unit, four bytes give
  // two, and a bad byte gives a single U+FFFD.
  const Buffer<jchar> units = allocate<jchar>(input.size());
  if (!units) return nullptr;
  // transcode() counts bytes, while NewString() wants units and needs no terminator.
  const size_t length = transcode(kUtf8, input, kUtf16, units.get()) / sizeof(jchar);
  return env->NewString(units.get(), saturate<jsize>(length));
}

}  // namespace kiv::jni
