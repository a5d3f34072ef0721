// The calls that the video core makes into the Android video driver, which defines them.
#pragma once

#include "KIV_messagebox.h"

struct KIV_VideoDevice;

// Null without a Java VM.
KIV_VideoDevice* Android_CreateDevice();

// Without a Java VM, -1 and no error text.
int Android_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id);

// True without a Java VM.
bool Android_JNI_ShouldMinimizeOnFocusLoss();

// Reports the native-window format that an EGL surface was wanted in, and the one that it got.
void Android_NativeWindowFormat(int wanted, int granted);
