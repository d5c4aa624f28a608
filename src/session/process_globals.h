// Process-wide values of the program that every subsystem may read.
#pragma once

#include <cstdint>

namespace quorvel {

// Set when Lib\IgnoreOS.ini lies on the medium: every item suits the running OS.
extern bool g_bIgnoreOSChecking;

// The running Windows is 64-bit (the 32-bit program runs under WOW64); set by
// the OS identification, read wherever a registry view or starter is chosen.
extern bool g_bIs64BitOS;

// The resume state of a restarted installation: a waiting list was read at
// start-up, and the step at which its first item goes on (1 uninstall,
// 2 install, 3 post-check). The worker consumes both with its first item.
extern bool g_bContInst;
extern uint32_t g_dwContFlag;
// The item number that heads the waiting list read, -1 when none: the step
// was recorded for that item, and no other item may be sent to it.
extern int g_nContItemNo;

// Where the next run must resume, set by the worker just before it prepares a
// restart: 0 after a finished item, 1 after the pre-check, 2 after the
// uninstall, 3 after the install.
extern uint32_t g_dwRebootFlag;

}  // namespace quorvel
