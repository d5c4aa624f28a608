// The drive and folder of the running program's own file: the media root,
// on which the paths of the medium's sibling programs are built.
#pragma once

#include <optional>
#include <string>

namespace quorvel {

// The module path up to and including its last backslash ("D:\" for
// "D:\Quorvel.exe"); empty text when the path has no backslash. Empty optional,
// with the thread's last error set by the system, when the path cannot be read.
std::optional<std::wstring> ProgramDriveAndFolder();

}  // namespace quorvel
