// What the default assertion handler calls in the video subsystem, beside its public functions.
#pragma once

#include "KIV_messagebox.h"
#include "KIV_window.h"

// Null when there is none, or no video.
KIV_Window* KIV_WindowWithInputFocus();
