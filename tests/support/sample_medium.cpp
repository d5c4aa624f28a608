#include "support/sample_medium.h"

#include <fstream>
#include <unistd.h>

namespace quorvel::testing {
namespace {

const std::filesystem::path& SourceFolder() {
  static const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
  return source;
}

std::filesystem::path AssembleSampleMedium() {
  const auto folder =
      std::filesystem::temp_directory_path() / ("quorvel-sample-medium-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::copy(SourceFolder() / "media", folder, std::filesystem::copy_options::recursive);
  for (const char* program : {"I386/MvInsDrv.exe", "I386/MvStart.exe", "I386/MvStar64.exe", "I386/MvShell.exe",
                              "I386/Kbprobe.exe", "I386/DVD/HasDrive.exe", "Lib/Pickup.exe", "Lib/Pickup.ini"}) {
    std::ofstream(folder / program, std::ios::binary) << "MZ";
  }
  // The sample installer is built beside every INI file with a [Setup]
  // section (X.exe beside X.ini).
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "I386")) {
    if (entry.path().extension() != ".ini") continue;
    std::ifstream ini(entry.path());
    std::string line;
    while (std::getline(ini, line)) {
      if (line.rfind("[Setup]", 0) == 0) {
        std::ofstream(std::filesystem::path(entry.path()).replace_extension(".exe"), std::ios::binary) << "MZ";
        break;
      }
    }
  }
  return folder;
}

// Removes the assembled medium when the test program ends.
struct AssembledMedium {
  std::filesystem::path folder = AssembleSampleMedium();
  ~AssembledMedium() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

}  // namespace

const std::filesystem::path& SampleMediumFolder() {
  static const AssembledMedium medium;
  return medium.folder;
}

std::filesystem::path DocumentedProfile(const char* fileName) { return SourceFolder() / "docs" / "profiles" / fileName; }

}  // namespace quorvel::testing
