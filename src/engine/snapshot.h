// A picture of the desktop when an item keeps failing, saved in the Windows
// folder as MvCD_Item_<N>.jpg for a support engineer.
#pragma once

#include <string>

namespace quorvel {

// The picture's path for item N, in the given Windows folder.
std::wstring SnapshotPath(const std::wstring& windowsFolder, int itemNo);

// True when the file was saved; every failure is a trace only.
bool SnapshotDesktop(int itemNo);

}  // namespace quorvel
