#include "shell/process_reset.h"

#include "launch/launchers.h"
#include "probe/device_table.h"
#include "probe/os_info.h"
#include "session/process_globals.h"

namespace quorvel {

void ResetProcessGlobals() {
  g_bIgnoreOSChecking = false;
  g_bIs64BitOS = false;
  g_bContInst = false;
  g_dwContFlag = 0;
  g_nContItemNo = -1;
  g_dwRebootFlag = 0;
  g_DeviceTable.clear();
  g_dwLastExitCode = 0;
}

}  // namespace quorvel
