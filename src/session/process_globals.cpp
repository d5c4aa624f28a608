#include "session/process_globals.h"

namespace quorvel {

bool g_bIgnoreOSChecking = false;
bool g_bIs64BitOS = false;

}  // namespace quorvel
