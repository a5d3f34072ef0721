// What the renderer calls in the Android layer. With no Java VM both do nothing.
#pragma once

// Takes the activity's mutex, which is recursive, at a moment when the activity is not paused.
void Android_LockActivityMutexOnceRunning();
void Android_UnlockActivityMutex();
