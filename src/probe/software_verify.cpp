// The check after an application's installation: only the catalog's exact
// version, or a subkey named exactly like it, verifies.
#include <string>

#include "log/log.h"
#include "probe/os_info.h"
#include "probe/registry_key.h"
#include "probe/software_status.h"
#include "probe/version_compare.h"
#include "probe/version_number_rule.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kSource[] = L"VerifySoftwareVersion";
constexpr size_t kTextValueBytes = 80;

void Log(const std::wstring& text) { WriteLogLine(MainLogPath(), text); }

struct OpenFailureTexts {
  const wchar_t* in32BitRegistry;
  const wchar_t* in32And64BitRegistry;
};

// Opens the key in the 32-bit view, or on 64-bit Windows in the 64-bit view,
// which then counts as tried.
bool OpenInEitherView(RegistryKey& key, const std::wstring& path, bool is64BitOS, const OpenFailureTexts& texts,
                      bool& tried64) {
  if (key.OpenLocalMachine(path, RegView::Default)) return true;
  if (!is64BitOS) {
    Log(texts.in32BitRegistry);
    return false;
  }
  tried64 = true;
  if (!key.OpenLocalMachine(path, RegView::Wow64_64)) {
    Log(texts.in32And64BitRegistry);
    return false;
  }
  DebugTrace(0, L"VersionPath found in 64 OS registry", kSource, true);
  return true;
}

bool ExactlyEqual(const std::wstring& catalogVersion, const std::wstring& text) {
  return CompareVerAndDate(catalogVersion.c_str(), text.c_str(), nullptr, nullptr);
}

bool VersionSubKeyExists(const std::wstring& keyPath, const std::wstring& version, bool is64BitOS) {
  const std::wstring subKey = FormatW(L"%ls\\%ls", keyPath.c_str(), version.c_str());
  DebugTrace(0, subKey, L"tszSubKeyRegPath @ VerifySoftwareVersion", true);
  RegistryKey key;
  if (key.OpenLocalMachine(subKey, RegView::Default)) {
    Log(L"Get in 32 bit registry @ VerifySoftwareVersion!\r\n");
    return true;
  }
  if (!is64BitOS) {
    Log(L"Error : Failed to open VersionPath in 32 bit registry @ VerifySoftwareVersion!\r\n");
    return false;
  }
  if (key.OpenLocalMachine(subKey, RegView::Wow64_64)) {
    Log(L"Get in 64 bit registry @ VerifySoftwareVersion!\r\n");
    return true;
  }
  Log(L"Error : Failed to open VersionPath in 32 and 64 bit registry @ VerifySoftwareVersion!\r\n");
  return false;
}

bool VerifyKey(const std::wstring& path, const std::wstring& version, bool is64BitOS) {
  const std::wstring keyPath = path.substr(0, path.size() - 1);
  DebugTrace(0, keyPath, L"tszKey @ VerifySoftwareVersion (check key)", true);
  RegistryKey key;
  bool tried64 = false;
  if (!OpenInEitherView(key, keyPath, is64BitOS,
                        {L"Error : Failed to open VersionPath in 32 bit registry\r\n",
                         L"Error : Failed to open VersionPath in 32 and 64 bit registry\r\n"},
                        tried64)) {
    return false;
  }
  for (;;) {
    if (const auto text = key.ReadText(L"DisplayVersion", kTextValueBytes)) {
      DebugTrace(0, *text, L"DisplayVersion @ VerifySoftwareVersion", true);
      if (ExactlyEqual(version, *text)) return true;
    }
    Log(L"DisplayVersion value check not pass!\r\n");
    if (const auto value = key.ReadDword(L"Version")) {
      DebugTrace(*value, L"Version get is..", kSource, false);
      if (MatchesVersionNumberRule(version, *value)) return true;
    }
    Log(L"Version value check not pass!\r\n");
    key.Close();
    if (!is64BitOS || tried64) break;
    tried64 = true;
    if (!key.OpenLocalMachine(keyPath, RegView::Wow64_64)) {
      Log(L"Error : Failed to open VersionPath in 64 bit registry (try again case)\r\n");
      break;
    }
    DebugTrace(0, L"VersionPath found in 64 OS registry (try again case)", kSource, true);
  }
  return VersionSubKeyExists(keyPath, version, is64BitOS);
}

bool VerifyValue(const std::wstring& path, const std::wstring& version, bool is64BitOS) {
  DebugTrace(0, path, L"lpctszPath @ VerifySoftwareVersion (check value)", true);
  const size_t slash = path.rfind(L'\\');
  if (slash == std::wstring::npos) {
    DebugTrace(0, path, L"_tcsrchr NULL - lpctszPath @ VerifySoftwareVersion!", true);
    Log(L"_tcsrchr NULL - lpctszPath @ VerifySoftwareVersion!\r\n");
    return false;
  }
  const std::wstring keyPath = path.substr(0, slash);
  const std::wstring valueName = path.substr(slash + 1);
  DebugTrace(0, keyPath, L"tszKey @ VerifySoftwareVersion", true);
  DebugTrace(0, valueName, L"tszValue @ VerifySoftwareVersion", true);
  Log(L"tszKey is: [" + keyPath + L"], tszValue is: [" + valueName + L"] @ VerifySoftwareVersion!\r\n");
  RegistryKey key;
  bool tried64 = false;
  if (!OpenInEitherView(key, keyPath, is64BitOS,
                        {L"Failed to open VersionPath in 32 bit registry @ VerifySoftwareVersion!\r\n",
                         L"Failed to open VersionPath in 32 and 64 bit registry @ VerifySoftwareVersion!\r\n"},
                        tried64)) {
    return false;
  }
  for (;;) {
    const auto text = key.ReadText(valueName, kTextValueBytes);
    if (text) DebugTrace(0, *text, L"szVersion @ VerifySoftwareVersion", true);
    key.Close();
    if (text && ExactlyEqual(version, *text)) return true;
    if (!is64BitOS || tried64) return false;
    tried64 = true;
    if (!key.OpenLocalMachine(keyPath, RegView::Wow64_64)) {
      Log(L"Failed to open VersionPath in 64 bit registry (try again case)  @ VerifySoftwareVersion!\r\n");
      return false;
    }
  }
}

}  // namespace

bool VerifySoftwareVersion(const wchar_t* versionPath, const wchar_t* version) {
  if (versionPath == nullptr || version == nullptr) {
    DebugTrace(0, L"!lpctszPath || !lpctszVer @ VerifySoftwareVersion", kSource, true);
    return false;
  }
  Log(FormatW(L"[VerifySoftwareVersion] Path: %ls, Version: %ls\r\n", versionPath, version));
  const std::wstring path(versionPath);
  if (!path.empty() && path.back() == L'\\') return VerifyKey(path, version, g_bIs64BitOS);
  return VerifyValue(path, version, g_bIs64BitOS);
}

}  // namespace quorvel
