// Assertions, as the rest of base sees them.
#pragma once

#include "KIV_assert.h"

KIV_AssertState KIV_DefaultAssertionPrompt(const KIV_AssertData* data, void* userdata);

// Logs in the assertion category.
void KIV_AssertionPrint(const char* format, ...) KIV_PRINTF(1, 2);

// With a handler of the application's own, logs the report and resets it.
void KIV_EndAssertions();
