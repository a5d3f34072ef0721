// The check that every kind of stream makes before it seeks.
#pragma once

#include "KIV_rwops.h"
#include "base/support/failure.h"

namespace kiv {

// Sets the error text when it answers false.
inline bool validateWhence(int whence) {
  if (whence >= KIV_RW_SEEK_SET && whence <= KIV_RW_SEEK_END) return true;
  fail("Unknown value for 'whence'");
  return false;
}

}  // namespace kiv
