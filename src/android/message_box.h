// Message boxes, which the activity shows.
#pragma once

#include "KIV_messagebox.h"

// Blocks until the box is closed, and stores the pressed button's id; -1 is stored when there was none. When Java
// cannot show the box the result is -1, with an error text only if there is no activity.
int Android_JNI_ShowMessageBox(const KIV_MessageBoxData* data, int* button_id);
