#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

struct ScreenInfo {
  int width = 0;   // primary display, pixels
  int height = 0;
  int dpiX = 96;   // logical dots per inch
  int dpiY = 96;
};

// Facts the system reports about itself and the running program.
class SystemInfo {
 public:
  virtual ~SystemInfo() = default;
  // Full path of the program's own file; empty optional (with the last error
  // set) when it cannot be read.
  virtual std::optional<std::wstring> ModuleFileName() = 0;
  virtual std::wstring WindowsFolder() = 0;
  virtual std::wstring SystemFolder() = 0;
  // With a trailing backslash, as GetTempPath gives it.
  virtual std::wstring TempFolder() = 0;
  virtual ScreenInfo Screen() = 0;
  // Text in the system's ANSI code page.
  virtual std::wstring DecodeAnsi(std::string_view bytes) = 0;
};

}  // namespace quorvel
