// What the port tests share: where this program and its helper lie, a
// unique name per test, and registry keys removed after a test.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"

namespace quorvel::wine_tests {

// The folder of this test program, without a trailing backslash; the child
// program is built beside it.
std::wstring ProgramFolder();
std::wstring ChildProgramPath();

// A name no other test (of this or a parallel run) uses: process id and test name.
std::wstring UniqueName(const wchar_t* prefix);

// A file path in the system's temp folder under a unique name; the file is
// deleted when the object goes.
class TempFile {
 public:
  explicit TempFile(const wchar_t* extension);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::wstring& Path() const { return path_; }

 private:
  std::wstring path_;
};

// Whether Wine has an X display to draw on (DISPLAY set), and whether the run
// insists on one (QUORVEL_REQUIRE_DISPLAY set, see run_with_display.sh).
bool HasDisplay();
bool DisplayRequired();

// Skips the test without a display, or fails it when one is required.
#define QUORVEL_NEEDS_DISPLAY(what)                                                              \
  do {                                                                                           \
    if (!::quorvel::wine_tests::HasDisplay()) {                                                  \
      if (::quorvel::wine_tests::DisplayRequired()) FAIL() << "no X display for " what;          \
      GTEST_SKIP() << "no X display (DISPLAY is not set): " what " needs one, run under xvfb-run"; \
    }                                                                                            \
  } while (false)

// Bytes of a file, read around the ports.
std::string ReadFileBytes(const std::wstring& path);

// Registry keys under one root and view, deleted deepest first (with their
// values) when the object goes, so a failed test leaves nothing behind.
class RegistryCleanup {
 public:
  RegistryCleanup(Registry& registry, RegRoot root, uint32_t view) : registry_(registry), root_(root), view_(view) {}
  ~RegistryCleanup();
  RegistryCleanup(const RegistryCleanup&) = delete;
  RegistryCleanup& operator=(const RegistryCleanup&) = delete;
  // Remembers a key to delete; keys are deleted in the reverse order of Add.
  void Add(const std::wstring& subKey) { keys_.push_back(subKey); }

 private:
  Registry& registry_;
  RegRoot root_;
  uint32_t view_;
  std::vector<std::wstring> keys_;
};

}  // namespace quorvel::wine_tests
