// What the log's two halves, delivery and priorities, share.
#pragma once

#include <array>

#include "KIV_log.h"

namespace kiv::log {

inline constexpr std::array kCategoryNames = {"APP",   "ERROR",  "ASSERT", "SYSTEM", "AUDIO",
                                              "VIDEO", "RENDER", "INPUT",  "TEST"};
inline constexpr std::array kPriorityNames = {"", "VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "CRITICAL"};

// Whether the calling thread is inside a call of the log output.
bool isCallerOutput();

}  // namespace kiv::log

// Forgets the priorities that the application set. The output function stays.
void KIV_LogShutdown();
