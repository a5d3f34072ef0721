// What the renderer calls in the Android layer. With no Java VM both do nothing.
#pragma once

// Takes the activity's mutex, which is recursive, at a moment when the activity is not paused. False, with the error
// set, when that cannot be waited for; the mutex is then not taken.
bool Android_LockActivityMutexOnceRunning();
void Android_UnlockActivityMutex();
