// Turns SIGINT and SIGTERM into a quit event.
#pragma once

// Both leave alone a signal that somebody else handles or ignores.
void KIV_InstallQuitSignalHandlers();
void KIV_RemoveQuitSignalHandlers();

// Posts the quit event if a signal has been caught since the last call, even before a restart of events.
void KIV_CheckPendingQuitSignal();
