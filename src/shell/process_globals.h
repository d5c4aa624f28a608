// Process-wide values of the program.
#pragma once

namespace quorvel {

// Set when Lib\IgnoreOS.ini lies on the medium: every item suits the running OS.
extern bool g_bIgnoreOSChecking;

// Back to the values a new process starts with: the flags, the device table
// and the last exit code.
void ResetProcessGlobals();

}  // namespace quorvel
