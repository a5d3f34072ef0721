// The timer service: one thread that runs every timer's callback.
#pragma once

// 0, also when it runs already, or -1.
int KIV_StartTimers();

// Waits for a start under way on another thread, then for the thread's end. From a callback it returns at once: the
// service ends when the callback returns, and the next stop or start on another thread joins the thread.
void KIV_StopTimers();
