#include "simulation/resume_diagnosis.h"

#include "resume/logon_hooks.h"
#include "resume/restart.h"
#include "resume/resume_state.h"
#include "simulation/logon.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

std::wstring RootName(RegRoot root) {
  return root == RegRoot::LocalMachine ? L"HKEY_LOCAL_MACHINE\\" : L"HKEY_CURRENT_USER\\";
}

std::optional<std::wstring> Text(const SimMachine& machine, RegRoot root, const std::wstring& path,
                                 const std::wstring& name) {
  const auto text = machine.registry.GetString(root, path, name);
  if (!text) return std::nullopt;
  return text->substr(0, text->find(L'\0'));
}

}  // namespace

LogonHookState ReadLogonHook(SimMachine& machine) {
  LogonHookState state;
  // The program registers the stub from Vista on, Pickup.exe before; each
  // in the view the 32-bit program writes.
  const bool vista = machine.system.version.major >= 6;
  const RegRoot root = vista ? RegRoot::CurrentUser : RegRoot::LocalMachine;
  const std::wstring path = machine.registry.PhysicalPath(root, vista ? kUserRunKey : kMachineRunKey, kKeyRead);
  state.key = RootName(root) + path;
  state.keyExists = machine.registry.KeyExists(root, path);
  state.valueName = vista ? kStubRunValue : kPickupRunValue;
  state.command = Text(machine, root, path, state.valueName);
  if (state.command) {
    state.program = ProgramOfCommandLine(machine, *state.command);
    state.programExists = machine.files.Exists(state.program);
    // An unquoted path with blanks names no program when none of its words
    // does; the author wants to see the whole of it.
    const std::wstring written = TrimWhite(*state.command);
    if (!state.programExists && !written.empty() && written[0] != L'"') state.program = written;
  }
  return state;
}

std::wstring WhyNothingCameBack(SimMachine& machine, const LogonHookState& before) {
  // The hooks read the resume key during the logon and leave it as it is, so
  // it is read now: what else ran at the logon may have changed it.
  const std::wstring resume = machine.registry.PhysicalPath(RegRoot::LocalMachine, kResumeKey, kKeyRead);
  const bool resumeKey = machine.registry.KeyExists(RegRoot::LocalMachine, resume);
  const auto fullPathName = Text(machine, RegRoot::LocalMachine, resume, kFullPathNameValue);
  if (!before.keyExists) {
    return L"no logon hook was registered: the key " + before.key +
           L" is missing, and the program only opens it (add it to the profile, or leave it out of Without)";
  }
  if (!before.command) {
    return L"no logon hook was registered: " + before.key + L" has no value " + before.valueName +
           L" (see the main log's [RestartAndContinueLater] and [SetRun] lines)";
  }
  // The hooks leave their files in place; what else ran at the logon may not have.
  if (!before.programExists || !machine.files.Exists(before.program)) {
    return L"the logon hook's file is missing: " + before.key + L" " + before.valueName + L" names " +
           before.program + L", which is not on the machine";
  }
  if (!resumeKey) {
    return L"the resume key HKEY_LOCAL_MACHINE\\SOFTWARE\\Omnirun is gone: the logon hook " + before.program +
           L" found nothing to start";
  }
  if (!fullPathName || fullPathName->empty()) {
    return L"the resume key HKEY_LOCAL_MACHINE\\SOFTWARE\\Omnirun has no FullPathName: the logon hook " +
           before.program + L" found nothing to start";
  }
  const auto self = machine.files.FullPath(machine.system.moduleFileName).value_or(machine.system.moduleFileName);
  if (!EqualsNoCase(machine.files.FullPath(*fullPathName).value_or(*fullPathName), self) &&
      !machine.files.Exists(*fullPathName)) {
    return L"the program the resume key names is not there: FullPathName is " + *fullPathName;
  }
  return L"the logon hook " + before.program + L" ran, but nothing it started brought the program back";
}

}  // namespace quorvel::sim
