#include "shell/process_globals.h"

namespace quorvel {

bool g_bIgnoreOSChecking = false;

void ResetProcessGlobals() { g_bIgnoreOSChecking = false; }

}  // namespace quorvel
