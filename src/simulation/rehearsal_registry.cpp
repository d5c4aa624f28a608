#include "simulation/rehearsal_registry.h"

#include <algorithm>
#include <cstring>

#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr wchar_t kResumeKey[] = L"SOFTWARE\\Omnirun";
constexpr wchar_t kPolicyKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr wchar_t kSavedUacKey[] = L"SOFTWARE\\Morvant\\InstallationWizard";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kStubFile[] = L"C:\\Windows\\Temp\\VuDidIvi.exe";
constexpr wchar_t kShowDesktopFile[] =
    L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\MvDesktop.scf";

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
                                 L"InstallWaitingList");
  if (!text) return std::nullopt;
  return text->substr(0, text->find(L'\0'));
}

std::optional<uint32_t> PendingRebootFlag(const SimMachine& machine) {
  return DwordAt(machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kResumeKey), L"RebootFlag");
}

bool ResumeKeyExists(const SimMachine& machine) {
  return machine.registry.KeyExists(RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kResumeKey));
}

RehearsalFinal ReadFinalState(SimMachine& machine) {
  RehearsalFinal final;
  final.omnirunKey = ResumeKeyExists(machine);
  final.enableLUA = DwordAt(machine, RegRoot::LocalMachine,
                            Where(machine, RegRoot::LocalMachine, kPolicyKey, kKeyWow64_64Key), L"EnableLUA");
  final.savedEnableLUA = DwordAt(machine, RegRoot::CurrentUser,
                                 Where(machine, RegRoot::CurrentUser, kSavedUacKey, kKeyWow64_64Key), L"EnableLUA");
  final.runValue = ValueExists(machine, RegRoot::CurrentUser,
                               Where(machine, RegRoot::CurrentUser, kRunKey, kKeyWow64_64Key), L"VuDidIvi");
  // The machine-wide value in either view: the program writes its own view,
  // an author may have put one into the other.
  final.pickupRunValue =
      ValueExists(machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kRunKey), L"Omnirun") ||
      ValueExists(machine, RegRoot::LocalMachine, Where(machine, RegRoot::LocalMachine, kRunKey, kKeyWow64_64Key),
                  L"Omnirun");
  final.stubFile = machine.files.Exists(kStubFile);
  final.showDesktopFile = machine.files.Exists(kShowDesktopFile);
  for (const auto& capture : machine.screen.Captures()) {
    const bool listed =
        std::find(final.snapshots.begin(), final.snapshots.end(), capture.path) != final.snapshots.end();
    if (!listed && machine.files.Exists(capture.path)) final.snapshots.push_back(capture.path);
  }
  return final;
}

}  // namespace quorvel::sim
