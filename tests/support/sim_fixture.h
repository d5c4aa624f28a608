// A fresh simulated machine per test, installed as the process's platform,
// with the program's process-wide state as a new process has it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/sim/sim_machine.h"

namespace quorvel::testing {

class SimTest : public ::testing::Test {
 protected:
  SimTest();
  ~SimTest() override;

  // Writes bytes to a Windows path of the machine, creating its folders.
  void WriteFile(const std::wstring& windowsPath, std::string_view bytes);
  // Writes text as UTF-16LE with the byte-order mark.
  void WriteUtf16File(const std::wstring& windowsPath, std::wstring_view text);
  std::string ReadFile(const std::wstring& windowsPath);
  bool FileExists(const std::wstring& windowsPath);

  std::filesystem::path root_;
  std::unique_ptr<sim::SimMachine> machine_;

 private:
  std::unique_ptr<ScopedPlatform> scope_;
};

// Bytes of a UTF-16LE text, for comparing log contents.
std::string U16(std::wstring_view text);

}  // namespace quorvel::testing
