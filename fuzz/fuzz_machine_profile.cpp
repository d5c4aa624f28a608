// The machine-profile reader on any bytes: the profile and two .reg files
// beside it (a.reg, b.reg), split at "####" lines, loaded into a new machine
// whose drive D: is a small medium.
#include "fuzz_support.h"
#include "simulation/machine_profile.h"

#include <fstream>

using namespace quorvel;

namespace {

void WriteHostFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = fuzz::SplitFiles(data, size, 3);
  fuzz::FreshMachine fresh;
  fresh.machine().system.moduleFileName = L"D:\\Quorvel.exe";
  fresh.WriteFile(L"D:\\I386\\MvInsDrv.exe", "");
  const std::filesystem::path profileFolder = fresh.root() / "profile";
  std::filesystem::create_directories(profileFolder);
  WriteHostFile(profileFolder / "machine.ini", files[0]);
  WriteHostFile(profileFolder / "a.reg", files[1]);
  WriteHostFile(profileFolder / "b.reg", files[2]);
  std::wstring error;
  sim::LoadMachineProfile(profileFolder / "machine.ini", fresh.machine(), &error);
  return 0;
}
