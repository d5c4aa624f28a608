#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// The program file's folder: the path cut at its last backslash (kept
// unchanged when it has none).
std::wstring MediaRootOf(const std::wstring& moduleFileName);

// The catalog file of the medium at mediaRoot.
std::wstring CatalogFilePathOf(const std::wstring& mediaRoot);

// Media root, Windows and system folders, the catalog paths; makes the media
// root the current folder.
void GetAllNeedingPath(MainWindowState& window);

}  // namespace quorvel
