// The small real ports: debugger output, error codes and texts, and what the
// system reports about itself.
#pragma once

#include "platform/debug_output.h"
#include "platform/system_errors.h"
#include "platform/system_info.h"

namespace quorvel::win32 {

class Win32DebugOutput final : public DebugOutput {
 public:
  void Write(const std::wstring& text) override;
};

class Win32SystemErrors final : public SystemErrors {
 public:
  uint32_t LastError() override;
  void SetLastError(uint32_t code) override;
  std::wstring MessageText(uint32_t code) override;
};

class Win32SystemInfo final : public SystemInfo {
 public:
  std::optional<std::wstring> ModuleFileName() override;
  std::wstring WindowsFolder() override;
  std::wstring SystemFolder() override;
  std::wstring TempFolder() override;
  ScreenInfo Screen() override;
  std::wstring DecodeAnsi(std::string_view bytes) override;
  std::optional<OsVersionRecord> OsVersion(bool extended) override;
  std::optional<bool> IsWow64Process() override;
  std::optional<uint32_t> GetProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor, uint32_t spMinor) override;
  std::optional<uint16_t> NativeProcessorArchitecture() override;
  std::optional<uint16_t> UserDefaultUILanguage() override;
  uint16_t SystemDefaultLangID() override;
  uint16_t SystemDefaultUILanguage() override;
  int GetSystemMetrics(int index) override;
};

}  // namespace quorvel::win32
