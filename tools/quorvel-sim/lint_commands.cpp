// The commands of an item and its check programs: the program each names must
// lie on the medium, and a command must split into program and parameters
// where its author meant it to.
#include <algorithm>

#include "catalog/runtime_keys.h"
#include "catalog/value_rule.h"
#include "ini/profile.h"
#include "launch/launchers.h"
#include "lint_context.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

const wchar_t kFile[] = L"Lib\\Omnirun.ini";
const wchar_t kSeparator[] = L"%%";
// The shortest place a medium can have: the root of a drive.
const wchar_t kMediumRoot[] = L"D:\\";

size_t Count(const std::wstring& text, const std::wstring& piece) {
  size_t count = 0;
  for (size_t at = text.find(piece); at != std::wstring::npos; at = text.find(piece, at + piece.size())) ++count;
  return count;
}

// An uninstall command of the system (msiexec, a path on C:) is run as it
// stands, not from the medium.
bool IsSystemCommand(const std::wstring& command) {
  std::wstring lower = ToUpper(command);
  return lower.find(L"MSIEXEC.EXE") != std::wstring::npos || lower.find(L"C:") != std::wstring::npos;
}

class CommandLinter {
 public:
  CommandLinter(LintContext& context, std::wstring section, std::wstring key)
      : context_(context), section_(std::move(section)), key_(std::move(key)) {}

  void Check(const std::wstring& command, bool fromMedium) {
    if (Count(command, kSeparator) > 1) {
      Error("command-quoting", L"\"%%\" stands more than once: each one closes the program's path with a quote, "
                               L"so the parameters after the second are split apart");
    }
    if (command.find(L'"') != std::wstring::npos) {
      Error("command-quoting", L"a double quote in the command ends the program's path or its parameters early: "
                               L"the program adds its own quotes");
    }
    const size_t separator = command.find(kSeparator);
    const std::wstring program = command.substr(0, separator);
    if (separator != std::wstring::npos && !program.empty() && IsWideSpace(program.back())) {
      Error("command-quoting", L"a blank before \"%%\" becomes part of the program's name");
      return;
    }
    CheckLength(command, fromMedium);
    if (!fromMedium) {
      CheckSystemCommand(command);
      return;
    }
    if (!program.starts_with(L"\\")) {
      Error("command-path", L"\"" + program + L"\" does not begin with \\: the medium's root is put in front of it "
                            L"without a separator");
      return;
    }
    if (context_.FileExists(program)) return;
    const size_t blank = program.find(L' ');
    if (separator == std::wstring::npos && blank != std::wstring::npos && context_.FileExists(program.substr(0, blank))) {
      Error("command-quoting", L"without \"%%\" the whole command is quoted as one program path, \"" + program +
                               L"\": write " + program.substr(0, blank) + L"%%" + program.substr(blank + 1));
      return;
    }
    Error("missing-program", L"the program " + program + L" is not on the medium");
  }

 private:
  // The line the starter gets, prepared as the program prepares it on a
  // medium at the root of a drive; anywhere else it is longer still.
  void CheckLength(const std::wstring& command, bool fromMedium) {
    const size_t separator = command.find(kSeparator);
    const std::wstring program = command.substr(0, separator);
    const std::wstring parameters = separator == std::wstring::npos ? L"" : command.substr(separator + 2);
    const std::wstring root = kMediumRoot;
    const std::wstring path = fromMedium ? root.substr(0, root.size() - 1) + program : program;
    const size_t length = StartsCommandLine(root, path, parameters).size();
    if (length <= kMaxStartsCommandChars) return;
    Error("command-too-long",
          L"prepared for the medium's starter the command line is " + std::to_wstring(length) +
              L" characters long (on a medium at D:\\), over the " + std::to_wstring(kMaxStartsCommandChars) +
              L" the program accepts: it refuses to start it" +
              (key_ == L"Slient_Install_Cmd"
                   ? L", so each of the item's five install attempts fails and its row shows FAILED"
                   : L", so the old version is never removed"));
  }

  // A command of the system is quoted as a whole unless "%%" ends its
  // program's path.
  void CheckSystemCommand(const std::wstring& command) {
    if (command.find(kSeparator) != std::wstring::npos) return;
    const std::wstring upper = ToUpper(command);
    for (size_t at = upper.find(L".EXE"); at != std::wstring::npos; at = upper.find(L".EXE", at + 1)) {
      const size_t end = at + 4;
      if (end >= command.size() || !IsWideSpace(command[end])) continue;
      const std::wstring parameters = TrimWhite(command.substr(end));
      if (parameters.empty()) return;
      Error("command-quoting", L"without \"%%\" the whole command is quoted as one program path, \"" + command +
                               L"\", which does not exist, so the uninstaller never runs: write " +
                               command.substr(0, end) + L"%%" + parameters);
      return;
    }
  }

  void Error(const char* kind, const std::wstring& message) {
    context_.Error(kind, kFile, section_, key_, message);
  }

  LintContext& context_;
  std::wstring section_;
  std::wstring key_;
};

// A ";" ends a catalog value. Written after a blank it reads as a comment
// (the sample catalogs do so); glued to the command it was meant as part of it.
void CheckSemicolon(LintContext& context, const IniDocument& catalog, const std::wstring& section,
                    const wchar_t* key) {
  const auto raw = catalog.Find(section, key);
  if (!raw) return;
  const std::wstring value(*raw);
  const size_t semicolon = value.find(L';');
  if (semicolon == std::wstring::npos || semicolon == 0 || IsWideSpace(value[semicolon - 1])) return;
  const std::wstring dropped = TrimWhite(value.substr(semicolon));
  if (dropped.size() <= 1) return;
  context.Warning("command-semicolon", kFile, section, key,
                  L"everything from the \";\" on is dropped: the program runs \"" + ApplyCatalogValueRule(value) +
                      L"\" without \"" + dropped + L"\" (a comment after a command needs a blank before its \";\")");
}

}  // namespace

void LintItemCommands(LintContext& context, const IniDocument& catalog, const std::wstring& section) {
  CheckSemicolon(context, catalog, section, L"Slient_Install_Cmd");
  CheckSemicolon(context, catalog, section, L"Slient_Uninstall_Cmd");
  const std::wstring install = ReadCatalogValue(&catalog, section, L"Slient_Install_Cmd");
  if (!install.empty()) CommandLinter(context, section, L"Slient_Install_Cmd").Check(install, true);
  const std::wstring uninstall = ReadCatalogValue(&catalog, section, L"Slient_Uninstall_Cmd");
  if (!uninstall.empty()) {
    CommandLinter(context, section, L"Slient_Uninstall_Cmd").Check(uninstall, !IsSystemCommand(uninstall));
  }
  // Check programs are read whole (no ";" rule) into a buffer of 254
  // characters and put after the medium's root as they stand.
  for (const wchar_t* key : {L"MoreCheckIfRun", L"PreCheck", L"PostCheck"}) {
    const auto raw = catalog.Find(section, key);
    if (!raw || raw->empty()) continue;
    const std::wstring path = GetProfileValue(&catalog, section, key, L"", kRuntimeKeyBufferChars);
    if (path.size() < GetProfileValue(&catalog, section, key, L"", kCatalogValueBufferChars).size()) {
      context.Error("check-program", kFile, section, key,
                    L"longer than " + std::to_wstring(kRuntimeKeyBufferChars - 1) + L" characters: the path is cut");
    } else if (!path.starts_with(L"\\")) {
      context.Error("check-program", kFile, section, key,
                    L"\"" + path + L"\" does not begin with \\: the medium's root is put in front of it without a "
                    L"separator");
    } else if (!context.FileExists(path)) {
      context.Error("missing-check-program", kFile, section, key, L"the check program " + path +
                                                                      L" is not on the medium");
    }
  }
}

}  // namespace quorvel::sim_tool
