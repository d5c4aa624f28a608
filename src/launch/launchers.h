// The two ways the program starts other programs.
#pragma once

#include <cstdint>

namespace quorvel {

// Exit code of the last program CreateNormalProcess started.
extern uint32_t g_dwLastExitCode;

// Runs a tool hidden and waits at most ten minutes; true when it ran to its
// end, with its exit code in g_dwLastExitCode (259 after a time-out, the tool
// left running). The command text is the whole command line and holds at most
// 259 characters: a longer one is refused, not cut, and nothing is started.
// Null pointers are missing arguments.
bool CreateNormalProcess(const wchar_t* commandText, const wchar_t* programPath);
// Runs an item's program through the medium's starter and shell, waiting
// without limit; true when the starter ran to its end. The command line built
// for the starter holds at most 1023 characters: a longer one is refused (and
// logged), not cut. Null pointers are missing arguments.
bool CreateStartsProcess(const wchar_t* programPath, const wchar_t* parameters);

}  // namespace quorvel
