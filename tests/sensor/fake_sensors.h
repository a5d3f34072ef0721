// Two sensors in the place of the platform's: an accelerometer with instance id 5 and a gyroscope with 6.
#pragma once

#include <string>
#include <vector>

namespace kiv::test {

struct FakeSensors {
  bool broken = false;         // Init and Open fail with "broken".
  std::vector<float> reading;  // What every update reports, unless empty.
  std::string calls;           // Such as "update5 close5 ".
};

extern FakeSensors fake;

}  // namespace kiv::test
