#include "simulation/machine_profile.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "ini/ini_document.h"
#include "ini/profile.h"
#include "platform/sim/host_file.h"
#include "simulation/fresh_windows.h"
#include "simulation/medium_programs.h"
#include "simulation/profile_fields.h"
#include "simulation/program_effects.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim {
namespace {

constexpr size_t kValueChars = 65536;

// The keys each section may hold: fixed names, and numbered names (a prefix
// followed by 1, 2, ... written without leading zeros).
struct SectionShape {
  const wchar_t* name;
  std::vector<std::wstring> keys;
  const wchar_t* numberedPrefix;
};

const std::vector<SectionShape>& Shapes() {
  static const std::vector<SectionShape> shapes = {
      {L"OS",
       {L"Version", L"ServicePack", L"Platform", L"ProductType", L"Edition", L"Wow64", L"NativeArch", L"UILanguage",
        L"SystemUILanguage", L"SystemLanguage", L"Metrics", L"Without"},
       nullptr},
      {L"Board", {L"Product", L"Failures"}, nullptr},
      {L"Screen", {L"Width", L"Height", L"DpiX", L"DpiY"}, nullptr},
      {L"Devices", {}, L"Device"},
      {L"Registry", {}, L"Import"},
      {L"Files", {}, L"File"},
      {L"Programs", {}, L"Program"},
  };
  return shapes;
}

// The N of a key "<prefix>N", or 0 when the key is not of that form.
int NumberOfKey(const std::wstring& key, const std::wstring& prefix) {
  if (key.size() <= prefix.size() || !EqualsNoCase(key.substr(0, prefix.size()), prefix)) return 0;
  const std::wstring digits = key.substr(prefix.size());
  if (digits[0] == L'0' || digits.size() > 6) return 0;
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return 0;
  }
  return ParseDecimalInt(digits);
}

// Section names in file order, as the profile functions see them: a line
// beginning with "[" up to the first "]".
// The lines are looked at in place: only a name found is copied.
std::vector<std::wstring> SectionNames(std::wstring_view text) {
  std::vector<std::wstring> names;
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find(L'\n', start);
    const size_t end = feed == std::wstring_view::npos ? text.size() : feed;
    std::wstring_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && IsWideSpace(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() != L'[') continue;
    const size_t close = line.find(L']');
    if (close != std::wstring_view::npos) names.push_back(TrimWhite(line.substr(1, close - 1)));
  }
  return names;
}

// A language identifier written as hexadecimal digits, such as 0409 or 0x0c0a.
bool ParseLanguageId(const std::wstring& raw, uint16_t& out) {
  std::wstring text = TrimWhite(raw);
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text.erase(0, 2);
  uint64_t value = 0;
  if (text.empty() || text.size() > 4 || !ParseNumber(L"0x" + text, 0xFFFF, value)) return false;
  out = static_cast<uint16_t>(value);
  return true;
}

class ProfileLoader {
 public:
  ProfileLoader(const fs::path& profile, SimMachine& machine, std::wstring* error)
      : profile_(profile), machine_(machine), error_(error) {}

  bool Run() {
    std::string bytes;
    std::string why;
    if (!ReadHostFile(profile_, bytes, &why)) return Fail(L"cannot be read (" + FromUtf8(why) + L")");
    const std::wstring text = DecodeIniBytes(bytes);
    document_ = IniDocument::Parse(text);
    // Nothing else touches the machine's disks while the profile is applied.
    const SimFileSystem::HeldListings held(machine_.files);
    if (!(CheckShape(text) && ApplyOs() && ApplyFreshWindows() && ApplyBoard() && ApplyScreen() && ApplyDevices() && ApplyRegistry() &&
          ApplyFiles() && ApplyPrograms() && ApplyProgramSections(text))) {
      return false;
    }
    EnableMediumPrograms(machine_);
    return true;
  }

 private:
  bool Fail(const std::wstring& what) {
    if (error_ != nullptr) *error_ = FromUtf8(profile_.string()) + L": " + what;
    return false;
  }
  bool Fail(const std::wstring& section, const std::wstring& key, const std::wstring& what) {
    return Fail(L"[" + section + L"] " + key + L": " + what);
  }

  // The value with one pair of enclosing quotes removed; empty optional when
  // the key is missing.
  std::optional<std::wstring> Value(const std::wstring& section, const std::wstring& key) const {
    if (!document_.Find(section, key)) return std::nullopt;
    return GetProfileValue(&document_, section, key, L"", kValueChars);
  }

  // Numbered keys of a section, ordered by their number.
  std::vector<std::pair<int, std::wstring>> Numbered(const std::wstring& section, const std::wstring& prefix) const {
    std::vector<std::pair<int, std::wstring>> keys;
    for (const auto& key : document_.KeyNames(section)) {
      const int n = NumberOfKey(key, prefix);
      if (n > 0) keys.emplace_back(n, key);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  bool CheckShape(const std::wstring& text) {
    for (const auto& section : SectionNames(text)) {
      if (IsProgramSection(section)) {
        if (!CheckProgramSection(section)) return false;
        continue;
      }
      const auto shape = std::find_if(Shapes().begin(), Shapes().end(),
                                      [&](const SectionShape& s) { return EqualsNoCase(s.name, section); });
      if (shape == Shapes().end()) {
        return Fail(L"unknown section [" + section +
                    L"] (known: OS, Board, Screen, Devices, Registry, Files, Programs, Program:<path>)");
      }
      std::map<int, std::wstring> seen;
      for (const auto& key : document_.KeyNames(section)) {
        const bool fixed = std::any_of(shape->keys.begin(), shape->keys.end(),
                                       [&](const std::wstring& k) { return EqualsNoCase(k, key); });
        if (fixed) continue;
        if (shape->numberedPrefix != nullptr && NumberOfKey(key, shape->numberedPrefix) > 0) continue;
        if (shape->numberedPrefix != nullptr) {
          return Fail(shape->name, key, FormatW(L"unknown key (expected %ls1, %ls2, ...)", shape->numberedPrefix,
                                                shape->numberedPrefix));
        }
        return Fail(shape->name, key, L"unknown key");
      }
    }
    return true;
  }

  bool Number(const std::wstring& section, const std::wstring& key, uint64_t max, uint64_t& out) {
    const auto value = Value(section, key);
    if (!value) return true;
    if (!ParseNumber(*value, max, out)) return Fail(section, key, L"\"" + *value + L"\" is not a number that fits");
    return true;
  }

  // A value that may be written empty to say that the system function is
  // missing (or fails).
  template <typename T>
  bool OptionalNumber(const std::wstring& key, uint64_t max, std::optional<T>& out) {
    const auto value = Value(L"OS", key);
    if (!value) return true;
    if (value->empty()) {
      out.reset();
      return true;
    }
    uint64_t number = 0;
    if (!ParseNumber(*value, max, number)) return Fail(L"OS", key, L"\"" + *value + L"\" is not a number that fits");
    out = static_cast<T>(number);
    return true;
  }

  bool ApplyVersion(bool& versionGiven) {
    SimSystemInfo& system = machine_.system;
    const auto version = Value(L"OS", L"Version");
    versionGiven = version.has_value();
    if (version) {
      const auto parts = SplitFields(*version, L'.');
      uint64_t numbers[3] = {0, 0, 0};
      if (parts.size() < 2 || parts.size() > 3) return Fail(L"OS", L"Version", L"expected major.minor.build");
      for (size_t i = 0; i < parts.size(); ++i) {
        if (!ParseNumber(parts[i], 0xFFFFFFFF, numbers[i])) return Fail(L"OS", L"Version", L"expected major.minor.build");
      }
      system.version.major = static_cast<uint32_t>(numbers[0]);
      system.version.minor = static_cast<uint32_t>(numbers[1]);
      system.version.build = static_cast<uint32_t>(numbers[2]);
    }
    const auto servicePack = Value(L"OS", L"ServicePack");
    if (servicePack || versionGiven) {
      // A machine described by its version has no service pack unless one is named.
      uint64_t spMajor = 0;
      uint64_t spMinor = 0;
      if (servicePack && !servicePack->empty()) {
        const auto parts = SplitFields(*servicePack, L'.');
        if (parts.size() > 2 || !ParseNumber(parts[0], 0xFFFF, spMajor) ||
            (parts.size() == 2 && !ParseNumber(parts[1], 0xFFFF, spMinor))) {
          return Fail(L"OS", L"ServicePack", L"expected major.minor, such as 3.0");
        }
      }
      system.version.servicePackMajor = static_cast<uint16_t>(spMajor);
      system.version.servicePackMinor = static_cast<uint16_t>(spMinor);
      system.version.servicePackText = spMajor > 0 ? FormatW(L"Service Pack %u", static_cast<unsigned>(spMajor)) : L"";
    }
    return true;
  }

  bool ApplyLanguages() {
    SimSystemInfo& system = machine_.system;
    if (const auto ui = Value(L"OS", L"UILanguage")) {
      uint16_t id = 0;
      if (ui->empty()) {
        system.uiLanguage.reset();
      } else if (!ParseLanguageId(*ui, id)) {
        return Fail(L"OS", L"UILanguage", L"expected four hexadecimal digits, such as 0409");
      } else {
        system.uiLanguage = id;
      }
    }
    for (const wchar_t* key : {L"SystemUILanguage", L"SystemLanguage"}) {
      const auto value = Value(L"OS", key);
      if (!value) continue;
      uint16_t id = 0;
      if (!ParseLanguageId(*value, id)) return Fail(L"OS", key, L"expected four hexadecimal digits, such as 0409");
      (std::wstring(key) == L"SystemLanguage" ? system.systemLanguage : system.systemUiLanguage) = id;
    }
    return true;
  }

  bool ApplyMetrics() {
    const auto metrics = Value(L"OS", L"Metrics");
    if (!metrics) return true;
    static const std::map<std::wstring, int> kNames = {
        {L"SERVERR2", kSmServerR2}, {L"TABLETPC", kSmTabletPc}, {L"MEDIACENTER", kSmMediaCenter}, {L"STARTER", kSmStarter}};
    std::set<int> set;
    for (const auto& name : SplitFields(*metrics, L',')) {
      if (name.empty()) continue;
      const auto found = kNames.find(ToUpper(name));
      if (found == kNames.end()) {
        return Fail(L"OS", L"Metrics", L"unknown metric " + name + L" (known: SERVERR2, TABLETPC, MEDIACENTER, STARTER)");
      }
      set.insert(found->second);
    }
    machine_.system.metrics = set;
    return true;
  }

  bool ApplyOs() {
    SimSystemInfo& system = machine_.system;
    bool versionGiven = false;
    if (!ApplyVersion(versionGiven)) return false;
    uint64_t number = system.version.platformId;
    if (!Number(L"OS", L"Platform", 0xFFFFFFFF, number)) return false;
    system.version.platformId = static_cast<uint32_t>(number);
    number = system.version.productType;
    if (!Number(L"OS", L"ProductType", 0xFF, number)) return false;
    system.version.productType = static_cast<uint8_t>(number);
    // GetProductInfo exists from Vista on: a machine described by its version
    // has no edition unless one is named.
    if (versionGiven) system.edition.reset();
    if (!OptionalNumber(L"Edition", 0xFFFFFFFF, system.edition)) return false;
    if (const auto wow64 = Value(L"OS", L"Wow64")) {
      if (wow64->empty()) {
        system.wow64.reset();
      } else if (*wow64 == L"0" || *wow64 == L"1") {
        system.wow64 = *wow64 == L"1";
      } else {
        return Fail(L"OS", L"Wow64", L"expected 1, 0, or nothing (IsWow64Process missing)");
      }
    }
    // A 32-bit Windows has an x86 processor unless the profile says otherwise.
    system.nativeArchitecture = system.wow64.value_or(false) ? kProcessorArchitectureAmd64 : kProcessorArchitectureIntel;
    if (!OptionalNumber(L"NativeArch", 0xFFFF, system.nativeArchitecture)) return false;
    machine_.registry.is64BitWindows = system.wow64.value_or(false);
    return ApplyLanguages() && ApplyMetrics();
  }

  // What a fresh installation of this Windows has, less what the profile
  // takes away; before the imports and files, which may change it further.
  bool ApplyFreshWindows() {
    std::set<std::wstring> without;
    for (const auto& name : SplitFields(Value(L"OS", L"Without").value_or(L""), L',')) {
      if (name.empty()) continue;
      const auto& known = FreshWindowsPartNames();
      if (std::none_of(known.begin(), known.end(), [&](const std::wstring& k) { return EqualsNoCase(k, name); })) {
        std::wstring list;
        for (const auto& k : known) list += (list.empty() ? L"" : L", ") + k;
        return Fail(L"OS", L"Without", L"unknown part " + name + L" (known: " + list + L")");
      }
      without.insert(ToUpper(name));
    }
    InstallFreshWindows(machine_, without);
    return true;
  }

  bool ApplyBoard() {
    if (const auto product = Value(L"Board", L"Product")) machine_.wmi.product = *product;
    uint64_t failures = static_cast<uint64_t>(machine_.wmi.failuresBeforeSuccess);
    if (!Number(L"Board", L"Failures", 0x7FFFFFFF, failures)) return false;
    machine_.wmi.failuresBeforeSuccess = static_cast<int>(failures);
    return true;
  }

  bool ApplyScreen() {
    ScreenInfo& screen = machine_.system.screen;
    int* fields[] = {&screen.width, &screen.height, &screen.dpiX, &screen.dpiY};
    const wchar_t* keys[] = {L"Width", L"Height", L"DpiX", L"DpiY"};
    for (size_t i = 0; i < 4; ++i) {
      uint64_t value = static_cast<uint64_t>(*fields[i]);
      if (!Number(L"Screen", keys[i], 0x7FFFFFFF, value)) return false;
      if (value == 0) return Fail(L"Screen", keys[i], L"must be greater than 0");
      *fields[i] = static_cast<int>(value);
    }
    return true;
  }

  bool ApplyDevices() {
    std::vector<PresentDevice> devices;
    const auto keys = Numbered(L"Devices", L"Device");
    if (keys.empty()) return true;
    for (const auto& [n, key] : keys) {
      const auto fields = SplitFields(Value(L"Devices", key).value_or(L""), L'|');
      if (fields.size() > 5) {
        return Fail(L"Devices", key, L"expected hardware ID|driver key|DriverVersion|DriverDate|ProviderName");
      }
      const auto field = [&](size_t i) -> std::optional<std::wstring> {
        if (i >= fields.size() || fields[i].empty()) return std::nullopt;
        return fields[i];
      };
      PresentDevice device;
      device.hardwareId = field(0);
      device.driverKey = field(1);
      device.driverKeyOpened = device.driverKey.has_value();
      if (device.driverKeyOpened) {
        device.driverVersion = field(2);
        device.driverDate = field(3);
        device.providerName = field(4);
      }
      devices.push_back(std::move(device));
    }
    machine_.devices.Set(std::move(devices));
    return true;
  }

  bool ApplyRegistry() {
    for (const auto& [n, key] : Numbered(L"Registry", L"Import")) {
      std::wstring name = Value(L"Registry", key).value_or(L"");
      if (name.empty()) return Fail(L"Registry", key, L"names no file");
      std::replace(name.begin(), name.end(), L'\\', L'/');
      fs::path file = fs::path(ToUtf8(name));
      if (file.is_relative()) file = profile_.parent_path() / file;
      std::string bytes;
      std::string unreadable;
      if (!ReadHostFile(file, bytes, &unreadable)) {
        return Fail(L"Registry", key, FromUtf8(file.string()) + L" cannot be read (" + FromUtf8(unreadable) + L")");
      }
      std::wstring why;
      if (!machine_.registry.ImportRegText(DecodeIniBytes(bytes), &why)) {
        return Fail(L"Registry", key, FromUtf8(file.string()) + L" " + why);
      }
    }
    return true;
  }

  // The medium lies on a drive mapped to a host folder; the profile never
  // writes there, it only describes the machine's own disks.
  bool OnMappedDrive(const std::wstring& windowsPath) const {
    return machine_.files.IsMappedDrive(windowsPath[0]);
  }

  bool MakeExist(const std::wstring& section, const std::wstring& key, const std::wstring& path) {
    if (!machine_.files.EnsureFile(path)) return Fail(section, key, path + L" cannot be created");
    return true;
  }

  bool ApplyFiles() {
    for (const auto& [n, key] : Numbered(L"Files", L"File")) {
      const std::wstring path = Value(L"Files", key).value_or(L"");
      if (!HasDrive(path)) return Fail(L"Files", key, L"\"" + path + L"\" is not a Windows path such as C:\\Folder\\File.exe");
      if (OnMappedDrive(path)) {
        return Fail(L"Files", key, path + L" is on the medium's drive; put the file on the medium itself");
      }
      if (!MakeExist(L"Files", key, path)) return false;
    }
    return true;
  }

  // Catalog commands name medium programs from the medium's root, with a
  // leading backslash.
  std::wstring ProgramPath(const std::wstring& written) const {
    if (HasDrive(written)) return written;
    if (written.empty() || written[0] != L'\\' || (written.size() > 1 && written[1] == L'\\')) return std::wstring();
    const std::wstring& module = machine_.system.moduleFileName;
    const size_t slash = module.find_last_of(L'\\');
    if (slash == std::wstring::npos) return std::wstring();
    return module.substr(0, slash) + written;
  }

  bool ApplyPrograms() {
    for (const auto& [n, key] : Numbered(L"Programs", L"Program")) {
      const auto fields = SplitFields(Value(L"Programs", key).value_or(L""), L'|');
      if (fields.size() > 3) return Fail(L"Programs", key, L"expected path|exit code|milliseconds");
      const std::wstring path = ProgramPath(fields[0]);
      if (path.empty()) {
        return Fail(L"Programs", key,
                    L"\"" + fields[0] + L"\" is neither a Windows path (C:\\...) nor a medium path (\\I386\\...)");
      }
      uint32_t exitCode = 0;
      uint64_t milliseconds = 0;
      if (fields.size() > 1 && !fields[1].empty() && !ParseExitCode(fields[1], exitCode)) {
        return Fail(L"Programs", key, L"exit code \"" + fields[1] + L"\" is not a number");
      }
      if (fields.size() > 2 && !fields[2].empty() && !ParseNumber(fields[2], 0xFFFFFFFF, milliseconds)) {
        return Fail(L"Programs", key, L"milliseconds \"" + fields[2] + L"\" is not a number");
      }
      SimProgram program;
      program.exitCode = exitCode;
      program.durationMs = static_cast<uint32_t>(milliseconds);
      machine_.processes.SetProgram(path, program);
      listed_.insert(ToUpper(path));
      // A program on the machine's own disks is there once described.
      if (!OnMappedDrive(path) && !MakeExist(L"Programs", key, path)) return false;
    }
    return true;
  }

  static bool IsProgramSection(const std::wstring& section) {
    const std::wstring prefix = kProgramSectionPrefix;
    return section.size() >= prefix.size() && EqualsNoCase(section.substr(0, prefix.size()), prefix);
  }

  bool CheckProgramSection(const std::wstring& section) {
    for (const auto& key : document_.KeyNames(section)) {
      const auto& known = ProgramEffectKeys();
      if (std::none_of(known.begin(), known.end(), [&](const std::wstring& k) { return EqualsNoCase(k, key); })) {
        return Fail(section, key, L"unknown key (known: Exit, Ms, FromRun, ExitBefore, Reg, Driver, Files)");
      }
    }
    return true;
  }

  // "[Program:<path>]" sections: a program with what it changes when it runs.
  bool ApplyProgramSections(const std::wstring& text) {
    std::set<std::wstring> seen;
    for (const auto& section : SectionNames(text)) {
      if (!IsProgramSection(section) || !seen.insert(ToUpper(section)).second) continue;
      const std::wstring written = TrimWhite(section.substr(std::wstring(kProgramSectionPrefix).size()));
      const std::wstring path = ProgramPath(written);
      if (path.empty()) {
        return Fail(L"[" + section + L"]: \"" + written +
                    L"\" is neither a Windows path (C:\\...) nor a medium path (\\I386\\...)");
      }
      if (listed_.count(ToUpper(path)) != 0) {
        return Fail(L"[" + section + L"]: the program is also described in [Programs]; describe it once");
      }
      ProgramEffects effects;
      EffectsError error;
      const auto value = [&](const std::wstring& key) { return Value(section, key); };
      if (!ReadProgramEffects(value, profile_.parent_path(), machine_, effects, error)) {
        return Fail(section, error.key, error.what);
      }
      machine_.processes.SetProgram(path, ProgramWithEffects(machine_, std::move(effects)));
      if (!OnMappedDrive(path) && !MakeExist(section, L"(path)", path)) return false;
    }
    return true;
  }

  fs::path profile_;
  SimMachine& machine_;
  std::set<std::wstring> listed_;  // upper-cased paths described in [Programs]
  std::wstring* error_;
  IniDocument document_;
};

}  // namespace

bool LoadMachineProfile(const fs::path& profile, SimMachine& machine, std::wstring* error) {
  return ProfileLoader(profile, machine, error).Run();
}

}  // namespace quorvel::sim
