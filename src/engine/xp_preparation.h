// What Windows XP before Service Pack 3 needs before any item is installed:
// hotfix KB938596 and the new-hardware pop-ups switched off. Either change
// needs a restart first, once per installation.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// The language code of the hotfix's file name: the system UI language's key
// in section "Language" of the hotfix folder's Lang.ini, else its "0x0409"
// key, else "ENU".
std::wstring HotfixLanguageCode(const std::wstring& mediaRoot);

// On Windows XP before SP3, installs or switches what is missing and prepares
// a restart from the first row; true when it did (the worker then ends). A
// hotfix package missing from the medium is skipped, and a resumed run never
// restarts for the preparation: its installation has restarted already.
bool PrepareWindowsXP(MainWindowState& window);

}  // namespace quorvel
