#include "shell/process_globals.h"

#include "engine/launchers.h"
#include "probe/device_table.h"
#include "probe/os_info.h"

namespace quorvel {

bool g_bIgnoreOSChecking = false;

void ResetProcessGlobals() {
  g_bIgnoreOSChecking = false;
  g_bIs64BitOS = false;
  g_DeviceTable.clear();
  g_dwLastExitCode = 0;
}

}  // namespace quorvel
