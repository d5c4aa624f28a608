/*
 * Turns the keys of a program section into a ProgramEffects, and that into a SimProgram which
 * carries the effects out. ReadProgramEffects passes the same lookup to one reader per group of
 * keys and stops at the first that refuses; a missing key leaves its field as it was.
 * ProgramWithEffects counts the runs in its closure and, from the chosen run on, calls
 * ApplyProgramEffects, which changes the registry, then a device's driver, then the files.
 */
#include "simulation/program_effects.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "ini/ini_document.h"
#include "probe/device_table.h"
#include "simulation/profile_fields.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim {
namespace {

bool ReadHostText(const fs::path& path, std::wstring& text) {
  std::error_code ec;
  // With the error code overload, a path that cannot be examined gives false and not an exception.
  if (!fs::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) return false;
  text = DecodeIniBytes(bytes);
  return true;
}

using ValueOf = std::function<std::optional<std::wstring>(const std::wstring&)>;

bool ReadRun(const ValueOf& value, ProgramEffects& effects, EffectsError& error) {
  const auto text = value(L"FromRun");
  if (!text) return true;
  if (EqualsNoCase(*text, L"never")) {
    // An empty fromRun makes the closure in ProgramWithEffects return early on every run.
    effects.fromRun.reset();
    return true;
  }
  uint64_t run = 0;
  if (!ParseNumber(*text, 0xFFFFFFFF, run) || run == 0) {
    error = {L"FromRun", L"\"" + *text + L"\" is neither a run number (1, 2, ...) nor never"};
    return false;
  }
  effects.fromRun = static_cast<uint32_t>(run);
  return true;
}

bool ReadNumbers(const ValueOf& value, ProgramEffects& effects, EffectsError& error) {
  // Exit overwrites a plain number, while ExitBefore is created only once its text has been
  // parsed, so that its absence can still mean "the same as Exit".
  for (const wchar_t* key : {L"Exit", L"ExitBefore"}) {
    const auto text = value(key);
    if (!text) continue;
    uint32_t code = 0;
    if (!ParseExitCode(*text, code)) {
      error = {key, L"exit code \"" + *text + L"\" is not a number"};
      return false;
    }
    (std::wstring(key) == L"Exit" ? effects.exitCode : effects.exitBefore.emplace()) = code;
  }
  if (const auto text = value(L"Ms")) {
    uint64_t ms = 0;
    if (!ParseNumber(*text, 0xFFFFFFFF, ms)) {
      error = {L"Ms", L"milliseconds \"" + *text + L"\" is not a number"};
      return false;
    }
    effects.durationMs = static_cast<uint32_t>(ms);
  }
  return true;
}

bool ReadReg(const ValueOf& value, const fs::path& folder, const SimMachine& machine, ProgramEffects& effects,
             EffectsError& error) {
  auto name = value(L"Reg");
  if (!name) return true;
  if (name->empty()) {
    error = {L"Reg", L"names no file"};
    return false;
  }
  // A host that is not Windows takes a backslash for an ordinary character, so the separators are
  // turned before the path is built.
  std::replace(name->begin(), name->end(), L'\\', L'/');
  fs::path file = fs::path(ToUtf8(*name));
  if (file.is_relative()) file = folder / file;
  if (!ReadHostText(file, effects.regText)) {
    error = {L"Reg", FromUtf8(file.string()) + L" cannot be read"};
    return false;
  }
  // Tried on a scratch registry of the same shape: the file is refused now,
  // not at the run that would apply it.
  SimRegistry scratch;
  scratch.is64BitWindows = machine.registry.is64BitWindows;
  std::wstring why;
  // Only the text outlives this check; the scratch registry goes at the return, and
  // ApplyProgramEffects imports the text again into the machine.
  if (!scratch.ImportRegText(effects.regText, &why)) {
    error = {L"Reg", FromUtf8(file.string()) + L" " + why};
    return false;
  }
  return true;
}

bool ReadDriver(const ValueOf& value, ProgramEffects& effects, EffectsError& error) {
  const auto text = value(L"Driver");
  if (!text) return true;
  const auto fields = SplitFields(*text, L'|');
  // Only the hardware ID must be there. Fields left off the end read as empty, so "ID|1.2" gives
  // version 1.2 and no date, provider or driver key.
  if (fields.size() > 5 || fields[0].empty()) {
    error = {L"Driver", L"expected hardware ID|DriverVersion|DriverDate|ProviderName[|driver key]"};
    return false;
  }
  const auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::wstring(); };
  // Filled by position, so the order must stay that of DriverEffect's members.
  effects.driver = DriverEffect{field(0), field(1), field(2), field(3), field(4)};
  return true;
}

bool ReadFiles(const ValueOf& value, const SimMachine& machine, ProgramEffects& effects, EffectsError& error) {
  const auto text = value(L"Files");
  if (!text) return true;
  for (const auto& path : SplitFields(*text, L'|')) {
    // An empty field fails here too, so an empty value or a trailing bar is refused, and path[0]
    // below exists.
    if (!HasDrive(path)) {
      error = {L"Files", L"\"" + path + L"\" is not a Windows path such as C:\\Folder\\File.exe"};
      return false;
    }
    if (machine.files.IsMappedDrive(path[0])) {
      error = {L"Files", path + L" is on the medium's drive, which no program writes to"};
      return false;
    }
    effects.files.push_back(path);
  }
  return true;
}

std::optional<std::wstring> Field(const std::wstring& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// Changes a local list of the devices and hands the whole list back with Set. Only the first match
// gets the driver; without a match Set is not called and the machine stays as it was.
void InstallDriver(SimMachine& machine, const DriverEffect& driver) {
  std::vector<PresentDevice> devices;
  machine.devices.EnumeratePresent(devices);
  for (size_t i = 0; i < devices.size(); ++i) {
    PresentDevice& device = devices[i];
    if (!device.hardwareId || !MatchHWID(driver.hardwareId, *device.hardwareId)) continue;
    // A device that has a driver key keeps it, even when the effect names another. A made-up key
    // takes its number from the device's place in the list: index 3 gives 0103.
    if (!device.driverKey) {
      device.driverKey = !driver.driverKey.empty()
                             ? driver.driverKey
                             : FormatW(L"{4d36e97d-e325-11ce-bfc1-08002be10318}\\%04zu", 100 + i);
    }
    device.driverKeyOpened = true;
    device.driverVersion = Field(driver.version);
    device.driverDate = Field(driver.date);
    device.providerName = Field(driver.provider);
    machine.devices.Set(std::move(devices));
    return;
  }
}

}  // namespace

const std::vector<std::wstring>& ProgramEffectKeys() {
  static const std::vector<std::wstring> keys = {L"Exit",  L"Ms",     L"FromRun", L"ExitBefore",
                                                 L"Reg",   L"Driver", L"Files"};
  return keys;
}

bool ReadProgramEffects(const ValueOf& value, const fs::path& folder, const SimMachine& machine,
                        ProgramEffects& effects, EffectsError& error) {
  // The order decides which key is reported when several are wrong. After a refusal effects may
  // already be partly filled.
  return ReadNumbers(value, effects, error) && ReadRun(value, effects, error) &&
         ReadReg(value, folder, machine, effects, error) && ReadDriver(value, effects, error) &&
         ReadFiles(value, machine, effects, error);
}

void ApplyProgramEffects(SimMachine& machine, const ProgramEffects& effects) {
  // Checked when the profile was read: the import cannot fail here.
  if (!effects.regText.empty()) machine.registry.ImportRegText(effects.regText, nullptr);
  if (effects.driver) InstallDriver(machine, *effects.driver);
  for (const auto& path : effects.files) {
    // A file already there keeps its content, so repeated runs do not empty it.
    if (!machine.files.Exists(path)) machine.files.CreateEmpty(path);
  }
}

SimProgram ProgramWithEffects(SimMachine& machine, ProgramEffects effects) {
  SimProgram program;
  // Both values are copied out here, before effects is moved into the closure.
  program.exitCode = effects.exitCode;
  program.durationMs = effects.durationMs;
  // Shared, because copying a SimProgram copies its closure: all copies then count the same runs
  // and do not each begin at zero.
  auto runs = std::make_shared<uint32_t>(0);
  program.run = [&machine, effects = std::move(effects), runs](const std::wstring&) {
    ++*runs;
    // With FromRun 2, Exit 0 and ExitBefore 5, the first run changes nothing and returns 5; the
    // second and later ones make the changes and return 0.
    if (!effects.fromRun || *runs < *effects.fromRun) return effects.exitBefore.value_or(effects.exitCode);
    ApplyProgramEffects(machine, effects);
    return effects.exitCode;
  };
  return program;
}

}  // namespace quorvel::sim
