// What start-up calls in the layers above. A start gives 0, or -1 with the error text set. A stop may run twice, and
// after events have stopped. Video and audio are started and stopped through their public functions.
#pragma once

int KIV_StartEventSubsystem();
void KIV_StopEventSubsystem();

extern "C" {
int KIV_VideoInit(const char* driver_name);
void KIV_VideoQuit(void);

int KIV_AudioInit(const char* driver_name);
void KIV_AudioQuit(void);
}

int KIV_JoystickStartup();
void KIV_JoystickShutdown();

int KIV_GameControllerStartup();
void KIV_GameControllerShutdown();

int KIV_HapticStartup();
void KIV_HapticShutdown();

int KIV_StartSensors();
void KIV_StopSensors();
