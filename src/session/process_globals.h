// Process-wide values of the program that every subsystem may read.
#pragma once

namespace quorvel {

// Set when Lib\IgnoreOS.ini lies on the medium: every item suits the running OS.
extern bool g_bIgnoreOSChecking;

// The running Windows is 64-bit (the 32-bit program runs under WOW64); set by
// the OS identification, read wherever a registry view or starter is chosen.
extern bool g_bIs64BitOS;

}  // namespace quorvel
