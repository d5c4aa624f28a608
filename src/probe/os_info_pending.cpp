// TEMPORARY: the process-wide 64-bit flag is defined with the OS
// identification; this stand-in lets this branch link until that lands.
#include "probe/os_info.h"

namespace quorvel {

bool g_bIs64BitOS = false;

}  // namespace quorvel
