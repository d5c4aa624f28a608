// The two ways the program starts other programs.
#pragma once

#include <cstdint>

namespace quorvel {

// Exit code of the last program CreateNormalProcess started.
extern uint32_t g_dwLastExitCode;

// Runs a tool hidden and waits at most ten minutes. Null pointers are missing arguments.
bool CreateNormalProcess(const wchar_t* commandText, const wchar_t* programPath);
// Runs an item's program through the medium's starter and shell, waiting without limit.
bool CreateStartsProcess(const wchar_t* programPath, const wchar_t* parameters);

}  // namespace quorvel
