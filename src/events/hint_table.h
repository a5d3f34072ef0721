// Follows a fixed list of hints, each with a function that takes its new value.
#pragma once

#include <span>

#include "KIV_hints.h"

namespace kiv::events {

struct HintRow {
  const char* name;
  void (*apply)(const char* value);  // Null for a hint that is not set.

  static void forward(void* row, const char* /*name*/, const char* /*old_value*/, const char* value) {
    static_cast<const HintRow*>(row)->apply(value);
  }
};

// Applies each hint now and at every change. The rows must be static.
inline void follow(std::span<const HintRow> rows) {
  for (const HintRow& row : rows) KIV_AddHintCallback(row.name, HintRow::forward, const_cast<HintRow*>(&row));
}

inline void unfollow(std::span<const HintRow> rows) {
  for (const HintRow& row : rows) KIV_DelHintCallback(row.name, HintRow::forward, const_cast<HintRow*>(&row));
}

}  // namespace kiv::events
