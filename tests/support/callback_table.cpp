/*
 * Runs one row on two threads until the second has done its rounds.
 */
#include "support/callback_table.h"

#include <atomic>
#include <thread>

#include "support/test.h"

namespace kiv::test {

void runRow(const CallbackRow& row) {
  if (row.set_up) row.set_up();
  std::atomic<bool> done = false;
  std::thread second([&] {
    for (int round = 0; round < row.rounds; ++round) row.provoke();
    done = true;
  });
  EXPECT_TRUE(waitUntil([&] {
    // Comes before the look at done, so it runs at least once however quick the second thread is.
    if (row.meanwhile) row.meanwhile();
    return done.load();
  })) << row.name
      << " still runs";
  second.join();
  if (row.tear_down) row.tear_down();
}

std::string rowName(const testing::TestParamInfo<CallbackRow>& info) { return info.param.name; }

}  // namespace kiv::test
