// Run-time permissions.
#pragma once

// Blocks until the user has answered, and returns whether the permission is granted. False at once without a VM.
bool Android_JNI_RequestPermission(const char* permission);
