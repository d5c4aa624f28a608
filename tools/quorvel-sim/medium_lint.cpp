/*
 * Collects a medium's mistakes by passing one LintContext through four checks. The context maps
 * the folder as drive D: of a simulated machine, serves files by their path on the medium, and
 * gathers the findings in the order in which they are reported.
 */
#include "medium_lint.h"

#include "lint_context.h"
#include "platform/sim/host_file.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {

// scope_ is built from machine_, so machine_ must be declared before it: members are initialised
// in the order of their declaration, not of this list.
LintContext::LintContext(const std::filesystem::path& medium) : machine_(medium), scope_(machine_.platform()) {
  machine_.files.MapDrive(L'D', std::filesystem::absolute(medium));
}

std::wstring LintContext::DrivePath(const std::wstring& mediumPath) const {
  // Both Lib\Omnirun.ini and \Lib\Omnirun.ini give D:\Lib\Omnirun.ini.
  return mediumPath.starts_with(L"\\") ? L"D:" + mediumPath : L"D:\\" + mediumPath;
}

bool LintContext::FileExists(const std::wstring& mediumPath) { return machine_.files.Exists(DrivePath(mediumPath)); }

bool LintContext::ReadBytes(const std::wstring& mediumPath, std::string& bytes) {
  const auto host = machine_.files.HostPath(DrivePath(mediumPath));
  return host && sim::ReadHostFile(*host, bytes);
}

std::unique_ptr<IniDocument> LintContext::ReadIni(const std::wstring& mediumPath) {
  std::string bytes;
  // Null tells the caller that the file could not be read, which is different from a document
  // without keys.
  if (!ReadBytes(mediumPath, bytes)) return nullptr;
  return std::make_unique<IniDocument>(IniDocument::ParseBytes(bytes));
}

void LintContext::Error(const char* kind, const std::wstring& file, const std::wstring& section,
                        const std::wstring& key, const std::wstring& message, const std::wstring& suggestion) {
  findings.push_back({LintSeverity::kError, kind, file, section, key, message, suggestion});
}

void LintContext::Warning(const char* kind, const std::wstring& file, const std::wstring& section,
                          const std::wstring& key, const std::wstring& message, const std::wstring& suggestion) {
  findings.push_back({LintSeverity::kWarning, kind, file, section, key, message, suggestion});
}

LintFindings LintMedium(const std::filesystem::path& medium) {
  LintContext context(medium);
  LintEncodings(context);
  LintCatalog(context);
  LintLanguageTexts(context);
  LintMediumPrograms(context);
  // findings is a member of the local context, so without the move the return would copy it.
  return std::move(context.findings);
}

}  // namespace quorvel::sim_tool
