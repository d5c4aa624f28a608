// Synthetic media and machine profiles of any size, for measuring how the
// program's start-up grows with the catalog. Everything is derived from the
// sizes alone, so the same sizes always give the same files.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel::generator {

struct SyntheticSizes {
  int items = 2000;
  int devices = 500;        // present devices of the machine
  int uninstallKeys = 2000; // entries under the machine's Uninstall key
};

// What was written: the medium's root (its Lib\Omnirun.ini is the catalog)
// and the machine profile beside it.
struct SyntheticFiles {
  std::filesystem::path medium;
  std::filesystem::path catalog;
  std::filesystem::path profile;
};

// The catalog of a medium that serves the M-540 (Windows XP to 8, both word
// sizes): drivers with one to three hardware IDs, of which about half name a
// present device; applications found by an uninstall key or a value, some
// with dependences, visibility rules, OS and language lists; a few items for
// another model or word size.
std::string SyntheticCatalog(const SyntheticSizes& sizes);

// The machine profile: an M-540 with Windows 7 Professional 64-bit, English,
// with its devices and drivers. The registry it imports is SyntheticRegistry.
std::string SyntheticProfile(const SyntheticSizes& sizes, const std::string& registryFileName);
std::string SyntheticRegistry(const SyntheticSizes& sizes);

// Writes folder/medium (Lib\Omnirun.ini, Lib\SoftwareCatalog.ini and an empty
// I386\MvInsDrv.exe, which the simulated machine runs with its own logic) and
// folder/machine.ini with folder/machine.reg. False with a reason when a file
// cannot be written.
bool WriteSyntheticMedium(const std::filesystem::path& folder, const SyntheticSizes& sizes, SyntheticFiles& files,
                          std::string& reason);

}  // namespace quorvel::generator
