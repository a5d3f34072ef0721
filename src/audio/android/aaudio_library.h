// libaaudio.so, which is loaded at run time.
#pragma once

#include <aaudio/AAudio.h>

#include <type_traits>

// X(name, type). The types are spelled out because the NDK hides the declarations from a build for an older Android.
#define KIV_AAUDIO_FUNCTIONS(X)                                                                          \
  X(AAudio_convertResultToText, const char*(aaudio_result_t))                                            \
  X(AAudio_convertStreamStateToText, const char*(aaudio_stream_state_t))                                 \
  X(AAudio_createStreamBuilder, aaudio_result_t(AAudioStreamBuilder**))                                  \
  X(AAudioStreamBuilder_setDeviceId, void(AAudioStreamBuilder*, int32_t))                                \
  X(AAudioStreamBuilder_setSampleRate, void(AAudioStreamBuilder*, int32_t))                              \
  X(AAudioStreamBuilder_setChannelCount, void(AAudioStreamBuilder*, int32_t))                            \
  X(AAudioStreamBuilder_setFormat, void(AAudioStreamBuilder*, aaudio_format_t))                          \
  X(AAudioStreamBuilder_setDirection, void(AAudioStreamBuilder*, aaudio_direction_t))                    \
  X(AAudioStreamBuilder_setErrorCallback, void(AAudioStreamBuilder*, AAudioStream_errorCallback, void*)) \
  X(AAudioStreamBuilder_openStream, aaudio_result_t(AAudioStreamBuilder*, AAudioStream**))               \
  X(AAudioStreamBuilder_delete, aaudio_result_t(AAudioStreamBuilder*))                                   \
  X(AAudioStream_close, aaudio_result_t(AAudioStream*))                                                  \
  X(AAudioStream_requestStart, aaudio_result_t(AAudioStream*))                                           \
  X(AAudioStream_requestPause, aaudio_result_t(AAudioStream*))                                           \
  X(AAudioStream_requestStop, aaudio_result_t(AAudioStream*))                                            \
  X(AAudioStream_getState, aaudio_stream_state_t(AAudioStream*))                                         \
  X(AAudioStream_read, aaudio_result_t(AAudioStream*, void*, int32_t, int64_t))                          \
  X(AAudioStream_write, aaudio_result_t(AAudioStream*, const void*, int32_t, int64_t))                   \
  X(AAudioStream_getXRunCount, int32_t(AAudioStream*))                                                   \
  X(AAudioStream_getSampleRate, int32_t(AAudioStream*))                                                  \
  X(AAudioStream_getChannelCount, int32_t(AAudioStream*))                                                \
  X(AAudioStream_getFormat, aaudio_format_t(AAudioStream*))                                              \
  X(AAudioStream_getTimestamp, aaudio_result_t(AAudioStream*, clockid_t, int64_t*, int64_t*))

namespace kiv::audio {

// Holds the library handle and one pointer for each entry of the list above, under the function's
// own name. After a load() that returned true every pointer is set. Before it, after a load() that
// returned false and after unload(), they are all null. There is no destructor, so the library
// stays open until unload() is called.
struct AAudioLibrary {
  // All or nothing. False comes with the error text set.
  bool load();
  // Assigns a fresh object after closing the library, which nulls the handle and the pointers
  // together. Streams and builders have to be closed before this, because the functions that close
  // them are reached through the same pointers.
  void unload();

  // load() overwrites this, so a loaded library has to be unloaded before the next load().
  void* handle = nullptr;

// An entry gives a plain function type, and add_pointer_t turns it into a pointer: the entry for
// AAudioStream_close becomes a member of that name with the type aaudio_result_t
// (*)(AAudioStream*). load() expands the same list, so a new entry gets both its member and its
// lookup.
#define KIV_AAUDIO_MEMBER(name, ...) std::add_pointer_t<__VA_ARGS__> name = nullptr;
  KIV_AAUDIO_FUNCTIONS(KIV_AAUDIO_MEMBER)
#undef KIV_AAUDIO_MEMBER
};

}  // namespace kiv::audio
