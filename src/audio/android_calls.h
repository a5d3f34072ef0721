// What the audio core asks of Android, whichever driver runs.
#pragma once

// Raises the priority of the calling device thread. Does nothing without a Java VM.
void Android_JNI_AudioSetThreadPriority(bool iscapture, int device_id);
