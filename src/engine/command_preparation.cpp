#include "engine/command_preparation.h"

#include "text/wide_text.h"

namespace quorvel {
namespace {

// Upper case serves for the test because both markers are plain ASCII.
bool IsOutsideMedium(const std::wstring& uninstallCmd) {
  const std::wstring upper = ToUpper(uninstallCmd);
  return upper.find(L"MSIEXEC.EXE") != std::wstring::npos || upper.find(L"C:") != std::wstring::npos;
}

}  // namespace

std::wstring InstallWorkingFolder(const std::wstring& mediaRoot, const std::wstring& installCmd) {
  const size_t separator = installCmd.find(kCommandSeparator);
  std::wstring program = TrimWhite(installCmd.substr(0, separator));
  const size_t lastSlash = program.rfind(L'\\');
  if (lastSlash != std::wstring::npos) program.erase(lastSlash);
  return mediaRoot + program;
}

std::wstring QuoteCommandLine(const std::wstring& line) {
  if (line.find(kCommandSeparator) == std::wstring::npos) return L"\"" + line + L"\"";
  std::wstring quoted = L"\"";
  size_t pos = 0;
  for (size_t found = line.find(kCommandSeparator); found != std::wstring::npos;
       found = line.find(kCommandSeparator, pos)) {
    quoted.append(line, pos, found - pos);
    quoted += L"\" ";
    pos = found + 2;
  }
  quoted.append(line, pos, std::wstring::npos);
  return quoted;
}

PreparedCommands PrepareCommands(const std::wstring& mediaRoot, const std::wstring& installCmd,
                                 const std::wstring& uninstallCmd) {
  PreparedCommands prepared;
  prepared.workingFolder = InstallWorkingFolder(mediaRoot, installCmd);
  std::wstring uninstallLine = mediaRoot + uninstallCmd;
  if (IsOutsideMedium(uninstallCmd)) {
    uninstallLine = uninstallCmd;
    prepared.fUninstIfInCD = false;
  }
  prepared.installLine = QuoteCommandLine(mediaRoot + installCmd);
  prepared.uninstallLine = QuoteCommandLine(uninstallLine);
  return prepared;
}

SplitCommand SplitCommandLine(const std::wstring& quotedLine) {
  SplitCommand split;
  const size_t open = quotedLine.find(L'"');
  if (open == std::wstring::npos) return split;
  const size_t close = quotedLine.find(L'"', open + 1);
  if (close == std::wstring::npos) {
    split.path = quotedLine.substr(open + 1);
    return split;
  }
  split.path = quotedLine.substr(open + 1, close - open - 1);
  if (close + 2 <= quotedLine.size()) split.parameters = quotedLine.substr(close + 2);
  return split;
}

}  // namespace quorvel
