// A simulated pad of every kind. Each goes through all of sample_test.cpp and serves the fuzz target, so a new driver
// needs only a file in samples/ and its row in samples.cpp.
#pragma once

#include <set>
#include <string_view>
#include <vector>

#include "joystick/hidapi/rig/rig.h"

namespace kiv::test {

// The buttons that one byte's bits work, lowest bit first, with "-" for none and "?" for a bit that is not a button's.
struct ButtonByte {
  size_t byte;
  const char* buttons;
};

struct Sample {
  const char* label;  // Letters and digits.
  PadScript script;

  const char* name;
  KIV_GameControllerType type;
  int button_count;

  // Reports of the pad at rest, the state first, and of the pad in use. The latter should leave no field at zero, so
  // that a field taken from beyond the end of a cut report shows.
  std::vector<Bytes> resting;
  std::vector<Bytes> active;
  Inputs inputs;                         // After `active`, with all sensors on.
  std::vector<ButtonByte> button_bytes;  // Of the resting state.

  std::set<size_t> other_layouts;         // Lengths at which a cut report is a whole one of another kind.
  Bytes (*seal)(Bytes report) = nullptr;  // Renews the checksum of a changed report.

  Bytes sealed(const Bytes& report) const { return seal ? seal(report) : report; }
};

const std::vector<Sample>& samples();
const Sample& sample(std::string_view label);

std::vector<Sample> gameCubeSamples();
std::vector<Sample> playStationSamples();
std::vector<Sample> streamingSamples();
std::vector<Sample> switchSamples();
std::vector<Sample> valveSamples();
std::vector<Sample> wiiSamples();
std::vector<Sample> xboxSamples();

// With its last four bytes made the CRC of a PlayStation pad's Bluetooth input or output.
Bytes withInputCrc(Bytes report);
Bytes withOutputCrc(Bytes report);

}  // namespace kiv::test
