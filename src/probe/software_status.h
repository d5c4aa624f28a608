#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// Before installation: whether an application or hotfix is installed and
// needed; sets the item's m_bIsInstalledOnMachine and m_bIsIniNewer. An
// application with an empty version path names no place to look: it counts as
// not installed and needed, with or without a catalog version.
void VerifyItemVersionStatusForOthers(CItem& item, MainWindowState& window, const std::wstring& versionPath,
                                      const std::wstring& version, const std::wstring& date);
// After an application's installation: whether the machine reports exactly
// the catalog's version. Null pointers are missing arguments.
bool VerifySoftwareVersion(const wchar_t* versionPath, const wchar_t* version);

}  // namespace quorvel
