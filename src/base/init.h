// The process-wide side of start-up.
#pragma once

#include "KIV_init.h"

// Takes one reference on a single subsystem, starting it when it does not run.
bool KIV_RequireSubsystem(KIV_InitFlags flag);

// Sets up what threads share. Runs before every thread creation; only then does KIV_Quit tear that state down.
void KIV_InitMainThreadState();

// Ends the process without running exit handlers.
[[noreturn]] void KIV_ExitProcess(int code);
