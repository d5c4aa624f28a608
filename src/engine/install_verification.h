// Whether an installer did its job: the item's installed version checked
// again on the machine, by item type.
#pragma once

#include <string>

#include "records/item.h"

namespace quorvel {

// Drivers: the device table read again, then each catalog (hardware ID,
// version, date) triple against it by the item's rule (AND: every one, OR:
// one). Applications: the uninstall information against the first catalog
// version. Hotfixes: the medium's Kbprobe.exe asked. Other types never verify.
// Writes the match line of the type when the item verifies.
bool VerifyInstalledItem(const CItem& item, const std::wstring& mediaRoot);

// The line that says an attempt did not verify, for the section name
// ("Item_N") and the attempt; empty for types that have none.
std::wstring MismatchLine(int type, const std::wstring& section, int attempt);

}  // namespace quorvel
