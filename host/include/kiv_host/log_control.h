// Lets a test read the Android log.
#pragma once

namespace kiv::host {

// The listener gets every line, on the thread that writes it. Null removes it.
void setLogListener(void (*listener)(int priority, const char* tag, const char* text));

}  // namespace kiv::host
