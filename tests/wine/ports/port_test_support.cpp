#include "port_test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvel::wine_tests {

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring module(path, length);
  return module.substr(0, module.find_last_of(L'\\'));
}

std::wstring ChildProgramPath() { return ProgramFolder() + L"\\quorvel_child_program.exe"; }

std::wstring UniqueName(const wchar_t* prefix) {
  std::wstring name = std::wstring(prefix) + L"-" + std::to_wstring(::GetCurrentProcessId());
  if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name += L"-";
    for (const char* c = test->name(); *c != '\0'; ++c) {
      name += std::isalnum(static_cast<unsigned char>(*c)) ? static_cast<wchar_t>(*c) : L'_';
    }
  }
  return name;
}

TempFile::TempFile(const wchar_t* extension) {
  wchar_t temp[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  path_ = std::wstring(temp, length) + UniqueName(L"quorvel") + extension;
  ::DeleteFileW(path_.c_str());
}

TempFile::~TempFile() { ::DeleteFileW(path_.c_str()); }

bool HasDisplay() {
  // Wine takes the X display from the environment it was started in.
  const char* display = std::getenv("DISPLAY");
  return display != nullptr && *display != '\0';
}

bool DisplayRequired() { return std::getenv("QUORVEL_REQUIRE_DISPLAY") != nullptr; }

std::string ReadFileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

RegistryCleanup::~RegistryCleanup() {
  for (auto key = keys_.rbegin(); key != keys_.rend(); ++key) registry_.DeleteKey(root_, *key, view_);
}

}  // namespace quorvel::wine_tests
