// What OpenGL, Vulkan and Metal have in common: a window flag, and a library of which each such window holds one count.
#pragma once

#include <string_view>

#include "base/support/failure.h"
#include "events/video_records.h"

namespace kiv::video {

constexpr KIV_WindowFlags kGraphicsFlags = KIV_WINDOW_OPENGL | KIV_WINDOW_VULKAN | KIV_WINDOW_METAL;

// Refuses more than one of the flags in `exclusive`. Returns 0 or -1, like the next two.
int checkExclusiveFlags(KIV_WindowFlags flags, KIV_WindowFlags exclusive);

// Refuses graphics flags that conflict, or that the driver cannot serve.
int checkGraphicsFlags(const KIV_VideoDevice& device, KIV_WindowFlags flags);

// Takes a count on the library that the one graphics flag among `flags` needs.
int loadGraphicsLibrary(KIV_WindowFlags flags);

// Gives such counts back, and keeps the error text.
void unloadGraphicsLibraries(KIV_WindowFlags flags);

// Gives back a window's counts together with the flags that stand for them.
void dropGraphicsLibraries(KIV_Window& window);

// Releases the GL context that draws to a window whose surface is about to go.
void releaseContextOf(KIV_VideoDevice& device, KIV_Window& window);

Failure noDynamicSupport(const KIV_VideoDevice& device, const char* api);

// Whether a blank-separated list of extensions has this one. A name that is empty or holds a blank is in no list.
bool listsExtension(const char* list, std::string_view name);

}  // namespace kiv::video
