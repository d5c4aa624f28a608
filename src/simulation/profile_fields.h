// The small value forms of a machine profile, shared by its sections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::sim {

// Unsigned number, decimal or hexadecimal with "0x", up to max.
bool ParseNumber(const std::wstring& raw, uint64_t max, uint64_t& out);

// An exit code: a number as above, or a negative decimal number, which
// Windows reports as its 32-bit two's complement (-1 is 0xFFFFFFFF).
bool ParseExitCode(const std::wstring& raw, uint32_t& out);

// The fields between separators, each trimmed.
std::vector<std::wstring> SplitFields(const std::wstring& text, wchar_t separator);

// A Windows path that begins with a drive letter ("C:\").
bool HasDrive(const std::wstring& path);

}  // namespace quorvel::sim
