// The library holds no lock of its own while it runs application code. Each subsystem tests that as a table: a row is
// one kind of callback calling one thing that its header allows, made to run again and again on a second thread while
// the test's thread keeps taking the paths that would otherwise wait for it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace kiv::test {

struct CallbackRow {
  std::string name;  // What calls what, as a test's name: "WatcherOpensASensor".
  // Sets the library up and installs the callback, on the test's thread.
  std::function<void()> set_up;
  // On the second thread: makes the library run the callback once.
  std::function<void()> provoke;
  // On the test's thread, over and over until the second thread is done.
  std::function<void()> meanwhile;
  // Checks what the calls did, and undoes set_up, on the test's thread.
  std::function<void()> tear_down;
  int rounds = 200;
};

// Runs a row; fails when either thread waits for the other without end.
void runRow(const CallbackRow& row);

// For INSTANTIATE_TEST_SUITE_P(..., testing::ValuesIn(table), rowName).
std::string rowName(const testing::TestParamInfo<CallbackRow>& info);

inline std::ostream& operator<<(std::ostream& out, const CallbackRow& row) { return out << row.name; }

}  // namespace kiv::test
