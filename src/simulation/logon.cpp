#include "simulation/logon.h"

#include "simulation/medium_programs.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

const wchar_t kCurrentVersion[] = L"Microsoft\\Windows\\CurrentVersion\\";

struct LogonKey {
  RegRoot root;
  std::wstring path;
  bool once;
};

std::vector<LogonKey> LogonKeys(const SimMachine& machine) {
  const bool wow = machine.registry.is64BitWindows;
  const std::wstring machine64 = std::wstring(L"SOFTWARE\\") + kCurrentVersion;
  const std::wstring machine32 = std::wstring(L"SOFTWARE\\Wow6432Node\\") + kCurrentVersion;
  const std::wstring user = std::wstring(L"Software\\") + kCurrentVersion;
  std::vector<LogonKey> keys;
  for (const bool once : {true, false}) {
    const std::wstring name = once ? L"RunOnce" : L"Run";
    keys.push_back({RegRoot::LocalMachine, machine64 + name, once});
    if (wow) keys.push_back({RegRoot::LocalMachine, machine32 + name, once});
  }
  keys.push_back({RegRoot::CurrentUser, user + L"Run", false});
  keys.push_back({RegRoot::CurrentUser, user + L"RunOnce", true});
  return keys;
}

std::wstring ReplaceNoCase(std::wstring text, const std::wstring& from, const std::wstring& to) {
  for (size_t at = ToUpper(text).find(ToUpper(from)); at != std::wstring::npos;
       at = ToUpper(text).find(ToUpper(from), at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The environment variables a Run value names in practice.
std::wstring ExpandVariables(const SimMachine& machine, std::wstring text) {
  std::wstring temp = machine.system.tempFolder;
  while (temp.size() > 3 && temp.back() == L'\\') temp.pop_back();
  text = ReplaceNoCase(text, L"%SystemRoot%", machine.system.windowsFolder);
  text = ReplaceNoCase(text, L"%windir%", machine.system.windowsFolder);
  text = ReplaceNoCase(text, L"%TEMP%", temp);
  return ReplaceNoCase(text, L"%TMP%", temp);
}

bool ReadCommand(const SimMachine& machine, const LogonKey& key, const std::wstring& name, std::wstring& text) {
  const auto value = machine.registry.GetValue(key.root, key.path, name);
  if (!value || (value->type != kRegSz && value->type != kRegExpandSz)) return false;
  text = FromUtf16LE(value->data);
  text = text.substr(0, text.find(L'\0'));
  if (value->type == kRegExpandSz) text = ExpandVariables(machine, text);
  return true;
}

void Start(SimMachine& machine, LogonStart& start) {
  start.program = ProgramOfCommandLine(machine, start.commandLine);
  ProcessStart process;
  process.applicationName = start.program;
  process.commandLine = start.commandLine;
  ProcessHandle handle = 0;
  uint32_t processId = 0;
  start.started = !start.program.empty() && machine.processes.Create(process, &handle, &processId);
  if (start.started) {
    machine.processes.Close(handle);
  } else {
    start.error = start.program.empty() ? kErrorFileNotFound : machine.errors.LastError();
  }
}

void RunKey(SimMachine& machine, const LogonKey& key, LogonReport& report) {
  for (const auto& name : machine.registry.ValueNames(key.root, key.path)) {
    LogonStart start{key.root, key.path, name, L"", L"", false, 0};
    if (!ReadCommand(machine, key, name, start.commandLine)) continue;
    bool deleteAfter = false;
    if (key.once) {
      const std::wstring trimmed = TrimWhite(start.commandLine);
      deleteAfter = !trimmed.empty() && trimmed[0] == L'!';
      if (!trimmed.empty() && (trimmed[0] == L'!' || trimmed[0] == L'*')) start.commandLine = trimmed.substr(1);
      if (!deleteAfter) machine.registry.RemoveValue(key.root, key.path, name);
    }
    Start(machine, start);
    if (deleteAfter) machine.registry.RemoveValue(key.root, key.path, name);
    report.values.push_back(std::move(start));
  }
}

}  // namespace

std::wstring ProgramOfCommandLine(SimMachine& machine, const std::wstring& commandLine) {
  // Windows' logon starts them from the Windows folder.
  return machine.processes.ProgramOfCommandLine(commandLine, machine.system.windowsFolder);
}

LogonReport RunLogon(SimMachine& machine) {
  EnableMediumPrograms(machine);
  LogonReport report;
  report.firstRun = machine.processes.RunCount();
  for (const LogonKey& key : LogonKeys(machine)) RunKey(machine, key, report);
  const auto runs = machine.processes.RunsSince(report.firstRun);
  report.endRun = report.firstRun + runs.size();
  const auto self = machine.files.FullPath(machine.system.moduleFileName).value_or(machine.system.moduleFileName);
  for (const auto& run : runs) {
    if (EqualsNoCase(run.program, self)) report.installerStarts.push_back(run.commandLine);
  }
  return report;
}

}  // namespace quorvel::sim
