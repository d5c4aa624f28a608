// What the fuzz targets share: turning the fuzzer's bytes into the texts and
// files a parser reads, and a fresh simulated machine for the parsers that
// read through the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sim/sim_machine.h"

namespace quorvel::fuzz {

// The bytes as UTF-8 (malformed sequences become U+FFFD), cut into fields at
// each line feed; missing fields are empty, so a target always gets count
// fields. Code units stay within 16 bits, as on Windows, so that the targets
// see the texts the program can meet there.
std::vector<std::wstring> WideFields(const uint8_t* data, size_t size, size_t count);

// The bytes cut into files at each line that holds only "####" (the seed
// files show the form); missing files are empty.
std::vector<std::string_view> SplitFiles(const uint8_t* data, size_t size, size_t count);

// Writes the bytes to a host file, replacing what it held.
void WriteHostFile(const std::filesystem::path& path, std::string_view bytes);

// A new simulated machine for one input, installed as the process's platform,
// with the process-wide state of a new process. Its drives live under one
// folder per fuzzing process, which holds exactly the start files (and their
// folders) whenever a machine is made: what an earlier machine created there
// is gone.
class FreshMachine {
 public:
  // A Windows path of the machine and the bytes it starts with.
  using StartFile = std::pair<std::wstring, std::string_view>;

  explicit FreshMachine(const std::vector<StartFile>& startFiles = {});
  ~FreshMachine();
  FreshMachine(const FreshMachine&) = delete;
  FreshMachine& operator=(const FreshMachine&) = delete;

  sim::SimMachine& machine() { return *machine_; }
  const std::filesystem::path& root() const { return root_; }
  // A folder of the host beside the machine's, for files that are not on its
  // drives (a machine profile, say); it outlives the machines of the process.
  static std::filesystem::path HostFolder();

  // Writes the bytes to a Windows path of the machine, creating its folders.
  void WriteFile(const std::wstring& windowsPath, std::string_view bytes);

 private:
  std::filesystem::path root_;
  std::unique_ptr<sim::SimMachine> machine_;
  std::unique_ptr<ScopedPlatform> scope_;
};

}  // namespace quorvel::fuzz
