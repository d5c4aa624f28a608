// What a described program changes on the machine when it runs, and from
// which of its runs on: a profile's "[Program:<path>]" section. The format is
// documented for authors in docs/machine-profile.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

inline constexpr wchar_t kProgramSectionPrefix[] = L"Program:";

// The driver an installer puts on the first present device whose hardware ID
// matches, as the catalog's hardware IDs match.
struct DriverEffect {
  std::wstring hardwareId;
  std::wstring version;  // DriverVersion; empty: the value cannot be read
  std::wstring date;     // DriverDate, month-day-year
  std::wstring provider;  // ProviderName
  std::wstring driverKey;  // for a device without one; empty: one is made up
};

struct ProgramEffects {
  uint32_t exitCode = 0;
  uint32_t durationMs = 0;
  // The first run that takes effect (1: every run); nullopt: none ever does.
  std::optional<uint32_t> fromRun = 1;
  // Exit code of the runs that take no effect; nullopt: exitCode.
  std::optional<uint32_t> exitBefore;
  std::wstring regText;  // a .reg file's text; empty: no registry change
  std::optional<DriverEffect> driver;
  std::vector<std::wstring> files;  // created empty where missing
};

// The keys a program section may hold, in the order they are documented.
const std::vector<std::wstring>& ProgramEffectKeys();

// Reads a program section through value (a key's text, nullopt when the key
// is missing). Registry files are named relative to folder and checked in
// full, so that a broken one is refused now and not at the run that would
// apply it. False with the key at fault and what is wrong with it.
struct EffectsError {
  std::wstring key;
  std::wstring what;
};
bool ReadProgramEffects(const std::function<std::optional<std::wstring>(const std::wstring&)>& value,
                        const std::filesystem::path& folder, const SimMachine& machine, ProgramEffects& effects,
                        EffectsError& error);

// Makes the changes of one effective run.
void ApplyProgramEffects(SimMachine& machine, const ProgramEffects& effects);

// The program that counts its runs and takes effect from the chosen one on.
SimProgram ProgramWithEffects(SimMachine& machine, ProgramEffects effects);

}  // namespace quorvel::sim
