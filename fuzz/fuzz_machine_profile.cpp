// The machine-profile reader on any bytes: the profile and two .reg files
// beside it (a.reg, b.reg), split at "####" lines, loaded into a new machine
// whose drive D: is a small medium.
#include "fuzz_support.h"
#include "simulation/machine_profile.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = fuzz::SplitFiles(data, size, 3);
  // The medium's program is a start file: the machine's folder is laid out
  // with it once, not written again for every input.
  fuzz::FreshMachine fresh({{L"D:\\I386\\MvInsDrv.exe", ""}});
  fresh.machine().system.moduleFileName = L"D:\\Quorvel.exe";
  // The profile lies outside the machine's drives, as it does on a tester's
  // disk; its three files are all that is written for an input.
  static const std::filesystem::path profileFolder = fuzz::FreshMachine::HostFolder();
  fuzz::WriteHostFile(profileFolder / "machine.ini", files[0]);
  fuzz::WriteHostFile(profileFolder / "a.reg", files[1]);
  fuzz::WriteHostFile(profileFolder / "b.reg", files[2]);
  std::wstring error;
  sim::LoadMachineProfile(profileFolder / "machine.ini", fresh.machine(), &error);
  return 0;
}
