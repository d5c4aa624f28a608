// A simulated machine whose main log and debug log are both on from the
// start, with the logs read back as texts for exact comparison.
#pragma once

#include <string>
#include <vector>

#include "support/sim_fixture.h"

namespace quorvel::testing {

class LoggedSimTest : public SimTest {
 protected:
  LoggedSimTest();

  // The main log's text split at "\r\n", each line without its time prefix
  // (a write that does not end its line runs into the next one, as in the file).
  std::vector<std::wstring> MainLogLines();
  // Every trace line sent to the debugger output, in order.
  std::vector<std::wstring> Traces() const;
};

}  // namespace quorvel::testing
