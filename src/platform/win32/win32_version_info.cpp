// Version facts of the running Windows. Functions that Windows 2000 or XP lack
// are looked up by name, so the program still starts there.
#include <windows.h>

#include "platform/win32/win32_basics.h"

namespace quorvel::win32 {
namespace {

template <typename Function>
Function Kernel32Function(const char* name) {
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  if (kernel32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(kernel32, name)));
}

}  // namespace

std::optional<OsVersionRecord> Win32SystemInfo::OsVersion(bool extended) {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = extended ? sizeof(OSVERSIONINFOEXW) : sizeof(OSVERSIONINFOW);
  if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return std::nullopt;
  OsVersionRecord record;
  record.major = info.dwMajorVersion;
  record.minor = info.dwMinorVersion;
  record.build = info.dwBuildNumber;
  record.platformId = info.dwPlatformId;
  record.servicePackText = info.szCSDVersion;
  if (extended) {
    record.servicePackMajor = info.wServicePackMajor;
    record.servicePackMinor = info.wServicePackMinor;
    record.suiteMask = info.wSuiteMask;
    record.productType = info.wProductType;
  }
  return record;
}

std::optional<bool> Win32SystemInfo::IsWow64Process() {
  using Fn = BOOL(WINAPI*)(HANDLE, PBOOL);
  const auto isWow64 = Kernel32Function<Fn>("IsWow64Process");
  if (isWow64 == nullptr) return std::nullopt;
  BOOL result = FALSE;
  if (!isWow64(GetCurrentProcess(), &result)) return false;
  return result != FALSE;
}

std::optional<uint32_t> Win32SystemInfo::GetProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor,
                                                        uint32_t spMinor) {
  using Fn = BOOL(WINAPI*)(DWORD, DWORD, DWORD, DWORD, PDWORD);
  const auto productInfo = Kernel32Function<Fn>("GetProductInfo");
  if (productInfo == nullptr) return std::nullopt;
  DWORD type = 0;
  if (!productInfo(major, minor, spMajor, spMinor, &type)) return std::nullopt;
  return type;
}

std::optional<uint16_t> Win32SystemInfo::NativeProcessorArchitecture() {
  using Fn = void(WINAPI*)(LPSYSTEM_INFO);
  const auto nativeInfo = Kernel32Function<Fn>("GetNativeSystemInfo");
  if (nativeInfo == nullptr) return std::nullopt;
  SYSTEM_INFO info{};
  nativeInfo(&info);
  return info.wProcessorArchitecture;
}

std::optional<uint16_t> Win32SystemInfo::UserDefaultUILanguage() {
  using Fn = LANGID(WINAPI*)();
  const auto uiLanguage = Kernel32Function<Fn>("GetUserDefaultUILanguage");
  if (uiLanguage == nullptr) return std::nullopt;
  return uiLanguage();
}

uint16_t Win32SystemInfo::SystemDefaultLangID() { return GetSystemDefaultLangID(); }

uint16_t Win32SystemInfo::SystemDefaultUILanguage() { return GetSystemDefaultUILanguage(); }

int Win32SystemInfo::GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

}  // namespace quorvel::win32
