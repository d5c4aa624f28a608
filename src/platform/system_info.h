#pragma once

#include <cstdint>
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

// What GetVersionExW fills in; the extended record adds the service pack
// numbers, the suite mask and the product type.
struct OsVersionRecord {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
  uint32_t platformId = 0;  // 2: NT
  std::wstring servicePackText;
  uint16_t servicePackMajor = 0;
  uint16_t servicePackMinor = 0;
  uint16_t suiteMask = 0;
  uint8_t productType = 0;  // 1 workstation, 2 domain controller, 3 server
};

// System metrics the OS identification asks for.
inline constexpr int kSmTabletPc = 86;
inline constexpr int kSmMediaCenter = 87;
inline constexpr int kSmStarter = 88;
inline constexpr int kSmServerR2 = 89;

inline constexpr uint16_t kProcessorArchitectureIntel = 0;
inline constexpr uint16_t kProcessorArchitectureAmd64 = 9;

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
  // GetVersionExW with the extended (284-byte) or the plain (276-byte) record;
  // empty when the call fails.
  virtual std::optional<OsVersionRecord> OsVersion(bool extended) = 0;
  // Functions that older systems lack are looked up by name at run time.
  // Empty when the function is missing; otherwise its answer.
  virtual std::optional<bool> IsWow64Process() = 0;
  // GetProductInfo: empty when the function is missing or returns false.
  virtual std::optional<uint32_t> GetProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor,
                                                 uint32_t spMinor) = 0;
  // wProcessorArchitecture of GetNativeSystemInfo; empty when the function is missing.
  virtual std::optional<uint16_t> NativeProcessorArchitecture() = 0;
  // GetUserDefaultUILanguage; empty when the function is missing.
  virtual std::optional<uint16_t> UserDefaultUILanguage() = 0;
  virtual uint16_t SystemDefaultLangID() = 0;
  // GetSystemDefaultUILanguage: the language the system itself was installed in.
  virtual uint16_t SystemDefaultUILanguage() = 0;
  virtual int GetSystemMetrics(int index) = 0;
  // Text in the system's ANSI code page.
  virtual std::wstring DecodeAnsi(std::string_view bytes) = 0;
};

}  // namespace quorvel
