#include "probe/machine_gate.h"

#include <vector>

#include "catalog/value_rule.h"
#include "ini/ini_cache.h"
#include "ini/profile.h"
#include "log/log.h"
#include "platform/platform.h"
#include "session/message_box.h"
#include "session/process_globals.h"
#include "session/quit.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// WMI is often not ready in the first seconds after logon (the program is
// started from the Run key after a restart): keep asking for about a minute.
constexpr int kModelAttempts = 300;
constexpr uint32_t kModelRetryPauseMs = 200;

constexpr wchar_t kGateSource[] = L"OnInitDialog";
constexpr wchar_t kWmiSource[] = L"GetDMIModelName";
constexpr wchar_t kDriverCd[] = L"Driver_CD";

// The refusal line is composed in a buffer of 1024 characters: at most 1023
// characters, the line end included.
constexpr size_t kRefusalLineChars = 1023;

void TraceWmi(int32_t code, const wchar_t* text) {
  DebugTrace(static_cast<uint32_t>(code), text, kWmiSource, false);
}

std::vector<std::wstring> SplitList(const std::wstring& text) {
  std::vector<std::wstring> entries;
  SplitByDelimiter(entries, text, L',');
  return entries;
}

void LogRefusal(const std::wstring& message) {
  std::wstring line = L"Wrong OS or System, " + message;
  const size_t limit = kRefusalLineChars - 2;  // room for "\r\n"
  if (line.size() > limit) {
    line.resize(limit);
    if constexpr (sizeof(wchar_t) == 2) {
      // Never leave half of a surrogate pair at the cut.
      if (!line.empty() && line.back() >= 0xD800 && line.back() <= 0xDBFF) line.pop_back();
    }
  }
  LogLine(line);
}

}  // namespace

bool IsMorvantMachineAndOSVersion(MainWindowState& window) {
  bool modelRead = false;
  for (int attempt = 0; attempt < kModelAttempts && !modelRead; ++attempt) {
    modelRead = GetDMIModelName(window);
    if (!modelRead) {
      DebugTrace(0, L"GetDMIModelName failed, retry!", kGateSource, true);
      Sys().clock->Sleep(kModelRetryPauseMs);
    }
  }
  if (!modelRead) {
    DebugTrace(0, L"GetDMIModelName all failed even retry!", kGateSource, true);
    ShowWindowMessage(L"Unable to identify Morvant model!");
    MyPostQuitMessage(window);
    return false;
  }
  LogLine(L"[OnInitDialog] GetDMIModelName done!");

  if (!CheckModelName(window)) {
    ShowWindowMessage(window.m_sTextNotSuitable);
    MyPostQuitMessage(window);
    return false;
  }

  // The marker lets a medium be tried on an OS it does not list; the model
  // still has to be one of the medium's.
  if (g_bIgnoreOSChecking) return true;

  std::wstring message;
  CheckOSAndSystemType(window, message);
  const std::wstring osLine = FormatW(L"OS Display Version = \"%ls\"", window.m_szOSTag.c_str());
  LogLine(osLine);
  if (window.m_bShowOS) ShowWindowMessage(osLine);
  if (!message.empty()) {
    ShowWindowMessage(message);
    MyPostQuitMessage(window);
    return false;
  }
  return true;
}

bool GetDMIModelName(MainWindowState& window) {
  const BaseBoardQuery query = Sys().wmi->QueryBaseBoardProduct();
  // S_FALSE is the usual answer (the program has COM up already) and is traced
  // like any other result but S_OK; so is the expected refusal of a second
  // CoInitializeSecurity. Neither stops the attempt.
  if (query.coInitialize != 0) TraceWmi(query.coInitialize, L"CoInitialize failed, return code is ");
  if (query.coInitializeSecurity < 0) {
    TraceWmi(query.coInitializeSecurity, L"CoInitializeSecurity failed, return code is ");
  }

  bool failed = false;
  switch (query.failedStep) {
    case WmiStep::kCreateLocator:
      TraceWmi(query.failure, L"CoCreateInstance");
      return false;
    case WmiStep::kConnectServer:
      TraceWmi(query.failure, L"pLoc->ConnectServer");
      return false;
    case WmiStep::kSetProxyBlanket:
      TraceWmi(query.failure, L"CoSetProxyBlanket");
      return false;
    case WmiStep::kExecQuery:
      TraceWmi(query.failure, L"ExecQuery (Win32_BaseBoard)");
      return false;
    case WmiStep::kNext:
      TraceWmi(query.failure, L"Next error (empty) (Win32_BaseBoard)");
      failed = true;
      break;
    case WmiStep::kGetProduct:
      TraceWmi(query.failure, L"Get Product @ Win32_BaseBoard");
      failed = true;
      break;
    case WmiStep::kNone:
      window.m_strDMIModel = query.product;
      break;
  }

  LogLine(FormatW(L"[GetDMIModelName] Model = \"%ls\"", window.m_strDMIModel.c_str()));
  window.m_strDMIModel = ToUpper(TrimWhite(window.m_strDMIModel));
  return !failed;
}

bool CheckModelName(MainWindowState& window) {
  const auto catalog = LoadIniFile(window.m_szCatalogFilePath);
  const std::wstring raw = GetProfileValue(catalog.get(), kDriverCd, L"Model", L"", kCatalogValueBufferChars);
  LogLine(FormatW(L"[CheckModelName] Model in Driver_CD = \"%ls\" @ CheckModelName", raw.c_str()));
  const std::wstring models = ApplyCatalogValueRule(raw);
  LogLine(FormatW(L"[CheckModelName] After trim: \"%ls\" @ CheckModelName", models.c_str()));
  if (models.empty()) {
    // Ended like every other line, so that the next line does not run on after it.
    LogLine(L"ModelNameFromIni.IsEmpty()!");
    return true;
  }
  // Whole names only: "MV-50" must not admit an "MV-5000".
  for (const auto& model : SplitList(models)) {
    if (EqualsNoCase(model, window.m_strDMIModel)) return true;
  }
  return false;
}

void CheckOSAndSystemType(MainWindowState& window, std::wstring& message) {
  message.clear();
  const auto catalog = LoadIniFile(window.m_szCatalogFilePath);
  window.m_szOSTag = ReadCatalogValue(catalog.get(), L"OS_Language_Tag", window.m_szOSVersion);

  bool systemPasses = true;
  std::wstring systemText;
  const std::wstring systemTypes = ReadCatalogValue(catalog.get(), kDriverCd, L"System_Type");
  if (!systemTypes.empty()) {
    systemPasses = false;
    for (const auto& entry : SplitList(systemTypes)) {
      if (EqualsNoCase(entry, L"32BIT")) {
        systemText += systemText.empty() ? L"32" : L", 32";
        if (!window.m_bIs64BitOS) systemPasses = true;
      } else if (EqualsNoCase(entry, L"64BIT")) {
        systemText += systemText.empty() ? L"64" : L", 64";
        if (window.m_bIs64BitOS) systemPasses = true;
      }
    }
    systemText += L" bit\n";
  }

  bool osPasses = true;
  std::wstring osText;
  const std::wstring osTags = ReadCatalogValue(catalog.get(), kDriverCd, L"OS_VERSION");
  if (!osTags.empty()) {
    osPasses = false;
    for (const auto& entry : SplitList(osTags)) {
      if (EqualsNoCase(entry, window.m_szOSTag)) osPasses = true;
      osText += entry + L"\n";
    }
  }

  if (systemPasses && osPasses) return;
  if (window.m_bShowErrorMessage) {
    if (!systemPasses) ShowWindowMessage(L"Wrong system");
    if (!osPasses) ShowWindowMessage(L"Wrong OS");
  }
  message = window.m_sTextWrongType + L"\n" + systemText + osText;
  LogRefusal(message);
}

}  // namespace quorvel
