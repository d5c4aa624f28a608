// The files that Windows starts at the next logon, before the installation
// goes on: the resume stub and the copy of Pickup.exe. Whoever logs on runs
// them with that user's full rights (UAC is off by then), so they are written
// only into a folder that administrators and the system alone can change, made
// new for them, and are named in a Run key only once they hold what was meant.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Removes whatever the folder's path names (a link as itself, never what it
// leads to), then creates the folder new with a DACL that lets only
// administrators and the system change it; its parent is created first when
// it is missing. False, with a line of source in the main log, when the
// removal or the creation fails: an existing folder is never reused.
bool MakeHookFolder(const std::wstring& source, const std::wstring& folder);

// Writes the bytes as a new file at path (a file of the name is deleted
// first), reads them back and compares. False, with a line of source in the
// main log, when any of it fails; a file that does not hold the bytes is
// deleted again.
bool WriteHookFile(const std::wstring& source, const std::wstring& path, std::string_view bytes);

// A Run value's command for the program at path: the path in quotes, so that
// Windows does not take a blank in it for the end of the program's name.
std::wstring QuotedCommand(const std::wstring& path);

}  // namespace quorvel
