#include "session/process_globals.h"

namespace quorvel {

bool g_bIgnoreOSChecking = false;
bool g_bIs64BitOS = false;
bool g_bContInst = false;
uint32_t g_dwContFlag = 0;
int g_nContItemNo = -1;
uint32_t g_dwRebootFlag = 0;

}  // namespace quorvel
