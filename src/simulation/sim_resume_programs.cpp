#include "simulation/sim_resume_programs.h"

#include <algorithm>

#include "ini/ini_document.h"
#include "ini/profile.h"
#include "medium/medium_command_line.h"
#include "simulation/medium_programs.h"
#include "simulation/sim_program_log.h"
#include "stub/resume_start.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

const wchar_t kPickup[] = L"Pickup";
const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Omnirun";
constexpr size_t kIniBytes = 1 << 16;
constexpr size_t kRunValueBytes = 260 * 2;
constexpr uint32_t kFileNotFound = 2;

uint64_t AttemptsWithin(uint32_t retryMilliseconds) {
  return std::max<uint64_t>(1, kSimResumeGiveUpMs / std::max<uint32_t>(1, retryMilliseconds));
}

struct PickupSettings {
  uint32_t startDelaySeconds = 0;
  uint32_t retrySeconds = 2;
  bool removeStaleRunValue = true;
};

// GetPrivateProfileInt: the default for a missing key, otherwise the leading
// decimal digits of the value (0 when there are none); then kept in bounds.
uint32_t ReadBounded(const IniDocument& ini, const wchar_t* key, uint32_t fallback, uint32_t low, uint32_t high) {
  const std::wstring missing = L"\x1F";
  const std::wstring text = GetProfileValue(&ini, L"Pickup", key, missing, 64);
  uint64_t value = fallback;
  if (text != missing) {
    value = 0;
    for (size_t i = 0; i < text.size() && text[i] >= L'0' && text[i] <= L'9' && value <= high; ++i) {
      value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
    }
  }
  return static_cast<uint32_t>(std::clamp<uint64_t>(value, low, high));
}

PickupSettings ReadPickupSettings(SimMachine& machine, const std::wstring& iniPath) {
  std::string bytes;
  if (!machine.files.ReadHead(iniPath, kIniBytes, bytes)) bytes.clear();
  const IniDocument ini = IniDocument::ParseBytes(bytes);
  PickupSettings settings;
  settings.startDelaySeconds = ReadBounded(ini, L"StartDelay", 0, 0, 600);
  settings.retrySeconds = ReadBounded(ini, L"RetryInterval", 2, 1, 3600);
  settings.removeStaleRunValue = ReadBounded(ini, L"RemoveStaleRunValue", 1, 0, 1) == 1;
  return settings;
}

bool ResumeKeyIsGone(Registry& registry) {
  RegHandle key = 0;
  const uint32_t result = registry.OpenKey(RegRoot::LocalMachine, stub::kResumeKeyPath, stub::kStubKeyQueryValue, &key);
  if (result == 0) registry.CloseKey(key);
  return result == kFileNotFound;
}

// A Run value that names another program is not Pickup's to remove.
void RemoveOwnRunValue(SimMachine& machine, SimProgramLog& log, const std::wstring& ownPath) {
  Registry& registry = machine.registry;
  RegHandle key = 0;
  const uint32_t opened = registry.OpenKey(RegRoot::LocalMachine, kRunKey, kKeyQueryValue | kKeySetValue, &key);
  if (opened != 0) {
    log.log().Number(kPickup, L"Cannot open the Run key, error", opened);
    return;
  }
  uint32_t type = 0;
  std::string data;
  const uint32_t read = registry.QueryValue(key, kRunValue, kRunValueBytes, &type, &data);
  std::wstring text = FromUtf16LE(data);
  text = text.substr(0, text.find(L'\0'));
  // The full form of the path, as Windows gives the program its own path: a
  // doubled separator in the value still names this copy.
  const std::wstring program = medium::ProgramOfRunValue(text);
  const std::wstring named = machine.files.FullPath(program).value_or(program);
  if (read == 0 && (type == kRegSz || type == kRegExpandSz) && EqualsNoCase(named, ownPath)) {
    const uint32_t deleted = registry.DeleteValue(key, kRunValue);
    log.log().Number(kPickup, L"Nothing left to resume; removed the Run value Omnirun, result", deleted);
  } else {
    log.Text(L"Nothing left to resume; the Run value Omnirun does not name this program, kept");
  }
  registry.CloseKey(key);
}

}  // namespace

uint32_t RunSimResumeStub(SimMachine& machine, const std::wstring& ownPath) {
  stub::PortResumeMachine port(&machine.platform(), ownPath);
  stub::StubLog log(port, machine.system.windowsFolder + L"\\VuDidIvi.log");
  stub::ResumeOptions options;
  options.maxAttempts = AttemptsWithin(options.retryMilliseconds);
  return static_cast<uint32_t>(stub::RunStub(port, log, options));
}

uint32_t RunSimPickup(SimMachine& machine, const std::wstring& ownPath) {
  SimProgramLog log(machine, kPickup);
  const std::wstring ini = ownPath.substr(0, ownPath.find_last_of(L'\\') + 1) + L"Pickup.ini";
  const PickupSettings settings = ReadPickupSettings(machine, ini);
  log.Text(FormatW(L"Settings from %ls: StartDelay %u s, RetryInterval %u s, RemoveStaleRunValue %d", ini.c_str(),
                   settings.startDelaySeconds, settings.retrySeconds, settings.removeStaleRunValue ? 1 : 0));
  if (settings.startDelaySeconds > 0) machine.clock.Sleep(settings.startDelaySeconds * 1000);

  stub::ResumeOptions options;
  options.source = kPickup;
  // A 32-bit program like the installer: its default view is the one the
  // installer wrote the key in.
  options.accessMasks = {stub::kStubKeyQueryValue};
  options.retryMilliseconds = settings.retrySeconds * 1000;
  options.maxAttempts = AttemptsWithin(options.retryMilliseconds);
  const int exitCode = stub::RunResume(log.port(), log.log(), options);
  if (exitCode != 0 && settings.removeStaleRunValue && ResumeKeyIsGone(machine.registry)) {
    RemoveOwnRunValue(machine, log, ownPath);
  }
  return static_cast<uint32_t>(exitCode);
}

}  // namespace quorvel::sim
