// What the event pump calls in the Android audio drivers, which define it. Each does nothing while its driver has no
// open device.
#pragma once

void androidaudio_PauseDevices();
void androidaudio_ResumeDevices();
void openslES_PauseDevices();
void openslES_ResumeDevices();
void aaudio_PauseDevices();
void aaudio_ResumeDevices();

// Whether the output stream claims to be playing and is not. A pause and a resume set it going again.
bool aaudio_IsPlaybackStalled();
