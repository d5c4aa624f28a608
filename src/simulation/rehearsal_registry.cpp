#include "simulation/rehearsal_registry.h"

#include <algorithm>
#include <cstring>

#include "resume/logon_hooks.h"
#include "resume/restart.h"
#include "resume/resume_state.h"
#include "session/policy_switches.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {


// Where a key lies for the 32-bit program (0) or in the 64-bit view.
std::wstring Where(const SimMachine& machine, RegRoot root, const std::wstring& key, uint32_t view = 0) {
  return machine.registry.PhysicalPath(root, key, kKeyRead | view);
}

std::optional<uint32_t> DwordAt(const SimMachine& machine, RegRoot root, const std::wstring& path,
                                const std::wstring& name) {
  const auto value = machine.registry.GetValue(root, path, name);
  if (!value || value->type != kRegDword || value->data.size() != sizeof(uint32_t)) return std::nullopt;
  uint32_t number = 0;
  std::memcpy(&number, value->data.data(), sizeof number);  // little-endian, as the machine stores it
  return number;
}

bool ValueExists(const SimMachine& machine, RegRoot root, const std::wstring& path, const std::wstring& name) {
  return machine.registry.GetValue(root, path, name).has_value();
}

}  // namespace

std::optional<std::wstring> PendingWaitingList(const SimMachine& machine) {
  const auto text =
      machine.registry.GetString(RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kResumeKey),
                                 kWaitingListValue);
  if (!text) return std::nullopt;
  return text->substr(0, text->find(L'\0'));
}

std::set<int> PendingWaitingItems(const SimMachine& machine) {
  const std::wstring list = PendingWaitingList(machine).value_or(L"");
  std::set<int> numbers;
  size_t start = 0;
  for (;;) {
    const size_t at = list.find(L'@', start);
    const std::wstring part = TrimWhite(list.substr(start, at == std::wstring::npos ? at : at - start));
    if (!part.empty()) numbers.insert(ParseDecimalInt(part));
    if (at == std::wstring::npos) return numbers;
    start = at + 1;
  }
}

std::optional<uint32_t> PendingRebootFlag(const SimMachine& machine) {
  return DwordAt(machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kResumeKey), kRebootFlagValue);
}

bool ResumeKeyExists(const SimMachine& machine) {
  return machine.registry.KeyExists(RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kResumeKey));
}

RehearsalFinal ReadFinalState(SimMachine& machine) {
  RehearsalFinal final;
  final.omnirunKey = ResumeKeyExists(machine);
  final.enableLUA = DwordAt(machine, RegRoot::LocalMachine,
                            Where(machine, RegRoot::LocalMachine, kSystemPolicyKey, kKeyWow64_64Key), kEnableLua);
  final.savedEnableLUA = DwordAt(machine, RegRoot::LocalMachine,
                                 Where(machine, RegRoot::LocalMachine, kSavedUacKey, kKeyWow64_64Key), kEnableLua);
  final.savedEnableLUAMissing = ValueExists(
      machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kSavedUacKey, kKeyWow64_64Key),
      kEnableLuaMissing);
  final.runValue = ValueExists(machine, RegRoot::CurrentUser,
                               Where(machine, RegRoot::CurrentUser, kUserRunKey, kKeyWow64_64Key), kStubRunValue);
  // The machine-wide value in either view: the program writes its own view,
  // an author may have put one into the other.
  final.pickupRunValue =
      ValueExists(machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kMachineRunKey), kPickupRunValue) ||
      ValueExists(machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kMachineRunKey, kKeyWow64_64Key),
                  kPickupRunValue);
  final.stubFile = machine.files.Exists(kStubPath);
  final.showDesktopFile = machine.files.Exists(kShowDesktopPath);
  for (const auto& capture : machine.screen.Captures()) {
    const bool listed =
        std::find(final.snapshots.begin(), final.snapshots.end(), capture.path) != final.snapshots.end();
    if (!listed && machine.files.Exists(capture.path)) final.snapshots.push_back(capture.path);
  }
  return final;
}

}  // namespace quorvel::sim
