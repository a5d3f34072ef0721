// The mappings that the library knows without being told.
#pragma once

#include <span>

namespace kiv::controller {

// The pieces of one mapping line.
struct BuiltInMapping {
  const char* guid;
  const char* name;
  const char* layout;
  const char* hint_condition = "";
  const char* sdk_condition = "";
};

std::span<const BuiltInMapping> builtInMappings();

}  // namespace kiv::controller
