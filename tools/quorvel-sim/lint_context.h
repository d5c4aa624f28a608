// What the checks of quorvel-sim lint share: the medium's files, found as the
// program finds them, and the list of findings they add to.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ini/ini_document.h"
#include "lint_finding.h"
#include "platform/sim/sim_machine.h"

namespace quorvel::sim_tool {

class LintContext {
 public:
  explicit LintContext(const std::filesystem::path& medium);

  // A file of the medium by its path from the medium's root, with or without
  // the leading backslash; names are matched without regard to case.
  bool FileExists(const std::wstring& mediumPath);
  // The file parsed as the program's INI reader parses it; nullptr when the
  // file is missing or cannot be read.
  std::unique_ptr<IniDocument> ReadIni(const std::wstring& mediumPath);
  // The file's bytes as they lie on the medium; false when it is missing.
  bool ReadBytes(const std::wstring& mediumPath, std::string& bytes);

  void Error(const char* kind, const std::wstring& file, const std::wstring& section, const std::wstring& key,
             const std::wstring& message, const std::wstring& suggestion = L"");
  void Warning(const char* kind, const std::wstring& file, const std::wstring& section, const std::wstring& key,
               const std::wstring& message, const std::wstring& suggestion = L"");

  LintFindings findings;

 private:
  std::wstring DrivePath(const std::wstring& mediumPath) const;

  // The files are read through a simulated machine whose drive D: is the
  // medium, so that names and ANSI text are read as the program reads them.
  sim::SimMachine machine_;
  ScopedPlatform scope_;
};

// The checks, one file (or one concern) each.
void LintCatalog(LintContext& context);
// The commands and check programs of one item section of the catalog.
void LintItemCommands(LintContext& context, const IniDocument& catalog, const std::wstring& section);
void LintLanguageTexts(LintContext& context);
// The medium's own programs that every installation needs, and the Windows XP
// update the program installs before any item.
void LintMediumPrograms(LintContext& context);
// The medium's text files saved in an encoding the program reads otherwise.
void LintEncodings(LintContext& context);

}  // namespace quorvel::sim_tool
