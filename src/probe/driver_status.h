#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// Version status of every item: drivers here, applications and hotfixes
// through VerifyItemVersionStatusForOthers.
void VerifyAllItemsVersionStatus(MainWindowState& window);
int VerifyItemVersionStatusForDriver(CItem& item, MainWindowState& window, const std::wstring& version,
                                     const std::wstring& date, const std::wstring& hwid);
// After a driver's installation: whether the first matching device runs exactly
// that version and date. Null pointers are missing arguments.
bool VerifyDriverVersion(const wchar_t* version, const wchar_t* date, const wchar_t* hwid);

}  // namespace quorvel
