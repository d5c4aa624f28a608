// The install step of an item: its installer run until the installed version
// verifies, at most a fixed number of times, then a picture of the screen for
// the support engineer. Ends the row's progress with DONE or FAILED.
#pragma once

#include <string>

#include "records/item.h"
#include "session/main_window_state.h"

namespace quorvel {

enum class InstallResult {
  kVerified,
  kFailed,          // every attempt ran and none verified
  kMissingCommand,  // no install command, or its program is not on the medium
};

struct InstallOutcome {
  InstallResult result = InstallResult::kFailed;
  bool bRunCmd = false;  // the installer was started by the last attempt
};

InstallOutcome InstallWithAttempts(MainWindowState& window, const CItem& item, int row, const std::wstring& section,
                                   const std::wstring& installLine);

// Writes the item's first catalog version under its application's uninstall
// key, for the maker's update utility; only for applications with a GUID, and
// only when that key exists. Failures are of no consequence to the install.
void WriteInstalledVersion(const CItem& item);

}  // namespace quorvel
