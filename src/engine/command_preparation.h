// Turning an item's catalog commands into what the launcher is given: the
// working folder, the full command lines with the program quoted, and the
// program path and parameters cut from such a line. Pure text work.
#pragma once

#include <string>

namespace quorvel {

// Catalog commands separate the program from its parameters by this marker.
inline constexpr wchar_t kCommandSeparator[] = L"%%";

struct PreparedCommands {
  std::wstring workingFolder;  // media root and the install program's folder
  std::wstring installLine;    // quoted program, a blank, the parameters
  std::wstring uninstallLine;
  // The uninstaller lies on the medium (it is then run only when it exists);
  // false for a system uninstaller (msiexec.exe) or one on drive C:.
  bool fUninstIfInCD = true;
};

// The folder of the install program: the first "%%" piece of the command,
// trimmed, without its file name, after the media root.
std::wstring InstallWorkingFolder(const std::wstring& mediaRoot, const std::wstring& installCmd);

// Quotes the program of a command line: with "%%", a quote in front and every
// "%%" turned into a quote and a blank; without, the whole line in quotes.
std::wstring QuoteCommandLine(const std::wstring& line);

PreparedCommands PrepareCommands(const std::wstring& mediaRoot, const std::wstring& installCmd,
                                 const std::wstring& uninstallCmd);

struct SplitCommand {
  std::wstring path;        // between the first quote and the next
  std::wstring parameters;  // after the closing quote and the blank that follows it
};

SplitCommand SplitCommandLine(const std::wstring& quotedLine);

}  // namespace quorvel
