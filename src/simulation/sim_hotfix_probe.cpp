#include "simulation/sim_hotfix_probe.h"

#include <functional>
#include <vector>

#include "medium/medium_command_line.h"
#include "simulation/sim_program_log.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr uint32_t kEnumerate = kKeyEnumerateSubKeys | kKeyQueryValue;
constexpr uint32_t kPackageInstalled = 0x70;
constexpr size_t kNameChars = 256;

const wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kUpdates[] = L"SOFTWARE\\Microsoft\\Updates";
const wchar_t kPackages[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages";

// The subkey names of a key in one view; empty when it does not open.
std::vector<std::wstring> SubKeys(Registry& registry, const std::wstring& path, uint32_t view) {
  std::vector<std::wstring> names;
  RegHandle key = 0;
  if (registry.OpenKey(RegRoot::LocalMachine, path, kEnumerate | view, &key) != 0) return names;
  std::wstring name;
  for (uint32_t index = 0;; ++index) {
    const uint32_t result = registry.EnumSubKey(key, index, kNameChars, &name);
    if (result == kErrorNoMoreItems) break;
    if (result == 0) names.push_back(name);
  }
  registry.CloseKey(key);
  return names;
}

bool PackageInstalled(Registry& registry, const std::wstring& path, uint32_t view) {
  RegHandle key = 0;
  if (registry.OpenKey(RegRoot::LocalMachine, path, kKeyQueryValue | view, &key) != 0) return false;
  uint32_t type = 0;
  std::string data;
  const uint32_t read = registry.QueryValue(key, L"CurrentState", 4, &type, &data);
  registry.CloseKey(key);
  if (read != 0 || type != kRegDword || data.size() != 4) return false;
  uint32_t state = 0;
  for (size_t i = 0; i < 4; ++i) state |= static_cast<uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
  return state == kPackageInstalled;
}

std::wstring FindInView(Registry& registry, uint32_t number, uint32_t view) {
  const std::wstring viewName = view == kKeyWow64_64Key ? L"64-bit view" : L"default view";
  const auto where = [&](const std::wstring& place) { return L"registry, " + viewName + L": " + place; };
  for (const auto& name : SubKeys(registry, kUninstall, view)) {
    if (medium::IsHotfixIdentifier(name, number)) return where(std::wstring(kUninstall) + L"\\" + name);
  }
  for (const auto& product : SubKeys(registry, kUpdates, view)) {
    const std::wstring productPath = std::wstring(kUpdates) + L"\\" + product;
    for (const auto& level : SubKeys(registry, productPath, view)) {
      const std::wstring levelPath = productPath + L"\\" + level;
      for (const auto& name : SubKeys(registry, levelPath, view)) {
        if (medium::IsHotfixIdentifier(name, number)) return where(levelPath + L"\\" + name);
      }
    }
  }
  for (const auto& name : SubKeys(registry, kPackages, view)) {
    const std::wstring path = std::wstring(kPackages) + L"\\" + name;
    if (medium::IsServicingPackageOf(name, number) && PackageInstalled(registry, path, view)) return where(path);
  }
  return std::wstring();
}

}  // namespace

std::wstring FindSimHotfix(SimMachine& machine, uint32_t number) {
  for (const uint32_t view : {0u, kKeyWow64_64Key}) {
    std::wstring found = FindInView(machine.registry, number, view);
    if (!found.empty()) return found;
  }
  return std::wstring();
}

uint32_t RunSimKbprobe(SimMachine& machine, const std::wstring& commandLine) {
  SimProgramLog log(machine, L"Kbprobe");
  log.Text(L"Command line: " + commandLine);
  const medium::CheckRequest request = medium::ParseCheckArguments(medium::ArgumentsOf(commandLine, L"Kbprobe.exe"));
  if (!request.error.empty()) {
    log.Text(L"Error: " + request.error);
    log.Text(L"Exit code 0 (not installed): an update that cannot be named is never reported as installed");
    return 0;
  }
  const std::wstring where = FindSimHotfix(machine, request.number);
  if (!where.empty()) {
    log.Text(FormatW(L"KB%u is installed (%ls); exit code 1", request.number, where.c_str()));
    return 1;
  }
  log.Text(FormatW(L"KB%u is not installed; exit code 0", request.number));
  return 0;
}

}  // namespace quorvel::sim
