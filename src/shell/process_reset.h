// A new process of the program, as far as process-wide values go.
#pragma once

namespace quorvel {

// Back to the values a new process starts with: the flags, the device table
// and the last exit code.
void ResetProcessGlobals();

}  // namespace quorvel
