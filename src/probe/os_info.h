// Which Windows this is: the OS version string and its release class.
#pragma once

#include "session/main_window_state.h"
#include "session/process_globals.h"

namespace quorvel {

enum WinOSVersion : int { kWinUnknown = 0, kWin2K = 1, kWinXP = 2, kWinXPSP3 = 3, kWinVista = 4, kWin7 = 5, kWin8 = 6 };

// Fills m_szOSVersion, m_bIs64BitOS (and g_bIs64BitOS), m_szUILanguageCode.
void GetOSPlatformInfo(MainWindowState& window);

// The release class of the running Windows; false when the version cannot be read.
bool GetWinOSVerion(int& winOSVersion);

}  // namespace quorvel
