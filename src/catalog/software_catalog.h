#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// Reads the software catalog names (keys Item1, Item2, ... of section
// "SoftwareCatalog") in display order, up to the first empty one. The catalog
// chain must be empty when called.
void GetCatalogItem(MainWindowState& window);

// One key of the software catalog file under the catalog value rule (the
// catalog view reads Item2..Item7 this way).
std::wstring ReadSoftwareCatalogName(const std::wstring& softwareCatalogPath, int keyNumber);

}  // namespace quorvel
