// Lets a test watch native windows (libandroid.so) and upset EGL (libEGL.so).
#pragma once

namespace kiv::host {

// How many native windows somebody still holds a reference to.
int liveWindowCount();

// Loses every context that exists now, as a device may while it sleeps: none can be made current again.
void loseGlContexts();

}  // namespace kiv::host
