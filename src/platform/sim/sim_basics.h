// The small simulated ports: debugger output, error codes and texts, and what
// the system reports about itself.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/system_errors.h"
#include "platform/system_info.h"

namespace quorvel::sim {

class SimDebugOutput final : public DebugOutput {
 public:
  void Write(const std::wstring& text) override;
  std::vector<std::wstring> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

// Last error per thread, as on Windows; message texts from a small table of
// the codes this system meets, worded as Windows words them in English.
class SimSystemErrors final : public SystemErrors {
 public:
  uint32_t LastError() override;
  void SetLastError(uint32_t code) override;
  std::wstring MessageText(uint32_t code) override;
};

class SimSystemInfo final : public SystemInfo {
 public:
  std::optional<std::wstring> ModuleFileName() override;
  std::wstring WindowsFolder() override { return windowsFolder; }
  std::wstring SystemFolder() override { return systemFolder; }
  std::wstring TempFolder() override { return tempFolder; }
  ScreenInfo Screen() override { return screen; }
  std::wstring DecodeAnsi(std::string_view bytes) override;

  // Empty: the module path cannot be read.
  std::wstring moduleFileName = L"D:\\Quorvel.exe";
  std::wstring windowsFolder = L"C:\\Windows";
  std::wstring systemFolder = L"C:\\Windows\\system32";
  std::wstring tempFolder = L"C:\\Windows\\Temp\\";
  ScreenInfo screen{1366, 768, 96, 96};
  SystemErrors* errors = nullptr;
};

}  // namespace quorvel::sim
