// What the renderer calls in the Android layer. With no Java VM it does nothing.
#pragma once

// Returns true at a moment when the activity runs, as window and context creation wait for it. False, with the error
// set, when that cannot be waited for.
bool Android_AwaitRunning();
