#include "probe/software_status.h"

#include "session/message_box.h"

#include <optional>
#include <vector>

#include "catalog/value_rule.h"
#include "launch/process_handle.h"
#include "platform/program_folder.h"
#include "log/log.h"
#include "platform/platform.h"
#include "probe/early_hotfix_check.h"
#include "probe/registry_key.h"
#include "probe/version_compare.h"
#include "probe/version_number_rule.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kHotfixSource[] = L"VerifyItemVersionStatusForOthers - Hotfix";
constexpr wchar_t kHotfixLinePrefix[] = L"[VerifyItemVersionStatusForOthers - Hotfix] ";
constexpr uint32_t kHotfixWaitMs = 600000;
// Text values are read into 80 bytes: at most 39 characters and the terminator.
constexpr size_t kTextValueBytes = 80;
constexpr size_t kSubKeyNameChars = 260;

// Main-log writing for the version report. A report line starts with a time
// prefix and may continue with pieces; lines and pieces that begin with a
// version status or an error are also shown when the window's show options ask.
class StatusLog {
 public:
  explicit StatusLog(const MainWindowState& window) : window_(window) {}
  // Views: most lines are literals, which would each become a string first.
  void Line(std::wstring_view text) const {
    WriteLogLine(MainLogPath(), text);
    Show(text);
  }
  void Piece(std::wstring_view text) const {
    AppendLogText(text);
    Show(text);
  }

 private:
  void Show(std::wstring_view text) const {
    const bool versionStatus = StartsWith(text, L"Version status") || StartsWith(text, L"Version Status");
    const bool error = StartsWith(text, L"Error :");
    if (!(versionStatus && window_.m_bShowItemVersionStatus) && !(error && window_.m_bShowErrorMessage)) return;
    std::wstring shown(text);
    if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, L"\r\n") == 0) shown.resize(shown.size() - 2);
    ShowWindowMessage(shown);
  }

  const MainWindowState& window_;
};

const wchar_t* StatusPiece(int status) {
  switch (status) {
    case VER_COMPARE_SAME: return L", Version Status : Same\r\n";
    case VER_COMPARE_INI_NEWER: return L", Version Status : Ini newer\r\n";
    case VER_COMPARE_REGISTRY_NEWER: return L", Version Status : Registry newer\r\n";
    default: return L", Version Status : Error\r\n";
  }
}

// An item needs installing unless the machine has the same or a newer version.
bool NeedsInstall(int status) { return status == VER_COMPARE_ERROR || status == VER_COMPARE_INI_NEWER; }

void SetFlags(CItem& item, bool installed, bool needed) {
  item.m_bIsInstalledOnMachine = installed;
  item.m_bIsIniNewer = needed;
}

int AsInt(uint32_t value) { return static_cast<int>(value); }

// The text of a finished check-program wait, and whether it is an error trace.
std::wstring HotfixWaitText(const ProcessOutcome& run, const std::wstring& program, const std::wstring& command,
                            bool& errorForm) {
  errorForm = false;
  const int ms = AsInt(run.elapsedMs);
  switch (run.waitResult) {
    case kWaitObject0:
      return FormatW(L"WaitForSingleObject succeed, PID: 0x%.8X, it takes %d ms(%ls%ls), return: 0x%.8X",
                     run.processId, ms, program.c_str(), command.c_str(), run.exitCode);
    case kWaitTimeout:
      return FormatW(L"WaitForSingleObject WAIT_TIMEOUT, PID: 0x%.8X, it takes %d ms (%ls%ls), return: 0x%.8X",
                     run.processId, ms, program.c_str(), command.c_str(), run.exitCode);
    case kWaitAbandoned:
      return FormatW(L"WaitForSingleObject WAIT_ABANDONED, PID: 0x%.8X, it takes %d ms (%ls%ls), return: 0x%.8X",
                     run.processId, ms, program.c_str(), command.c_str(), run.exitCode);
    default:
      errorForm = run.waitResult == kWaitFailed;
      return FormatW(
          L"WaitForSingleObject failed (ErrCode: 0x%08X) - PID: 0x%.8X, it takes %d ms (%ls%ls), return: 0x%.8X",
          run.waitError, run.processId, ms, program.c_str(), command.c_str(), run.exitCode);
  }
}

// Runs the medium's check program for the hotfix; true when it says the
// hotfix is present (any exit code but 0, also that of a program still running).
bool HotfixPresent(const StatusLog& log, const std::wstring& argument) {
  const auto root = ProgramDriveAndFolder();
  if (!root) {
    DebugTrace(0, L"GetModuleFileName failed", kHotfixSource, false);
    return false;
  }
  const ProcessStart start = HotfixCheckStart(*root, argument);
  // The start-up may have started this very question already.
  std::optional<ProcessOutcome> early = TakeEarlyHotfixCheck(start, kHotfixWaitMs);
  const ProcessOutcome run = early ? *early : StartAndWait(start, kHotfixWaitMs);
  if (!run.started) {
    const std::wstring text = FormatW(L"(%ls%ls) CreateProcess failed (ErrCode: 0x%08X)",
                                      start.applicationName.c_str(), start.commandLine.c_str(), run.startError);
    DebugTrace(run.startError, text, kHotfixSource, false);
    log.Line(kHotfixLinePrefix + text + L"\r\n");
    return false;
  }
  bool errorForm = false;
  const std::wstring text = HotfixWaitText(run, start.applicationName, start.commandLine, errorForm);
  DebugTrace(run.waitError, text, kHotfixSource, !errorForm);
  log.Line(kHotfixLinePrefix + text + L"\r\n");
  return run.exitCode != 0;
}

// An application without a catalog version: only whether its key exists.
void VerifyPresence(CItem& item, const StatusLog& log, const std::wstring& path, bool is64BitOS) {
  RegistryKey key;
  if (key.OpenLocalMachine(path, RegView::Default)) {
    SetFlags(item, true, false);
    log.Line(L"Version status : Application VersionPath found in 32bit OS registry(without version in ini file)\r\n");
  } else if (!is64BitOS) {
    SetFlags(item, false, true);
    log.Line(L"Error : Failed to open VersionPath in 32 bit OS(without version in ini file)\r\n");
  } else if (key.OpenLocalMachine(path, RegView::Wow64_64)) {
    SetFlags(item, true, false);
    log.Line(L"Version status : Application VersionPath found in 64 OS registry(without version in ini file)\r\n");
  } else {
    SetFlags(item, false, true);
    log.Line(L"Error : Failed to open VersionPath in 32 and 64 bit registry(without version in ini file)\r\n");
  }
}

bool AllDigitParts(const std::wstring& name) {
  std::vector<std::wstring> parts;
  SplitByDelimiter(parts, name, L'.');
  for (const auto& part : parts) {
    for (const wchar_t c : part) {
      if (c < L'0' || c > L'9') return false;
    }
  }
  return true;
}

// An application with a catalog version, looked up in the 32-bit view and,
// on 64-bit Windows, in the 64-bit view when the first look does not show it
// at the same or a newer version.
class ApplicationProbe {
 public:
  ApplicationProbe(CItem& item, const StatusLog& log, const std::wstring& version, bool is64BitOS)
      : item_(item), log_(log), version_(version), is64BitOS_(is64BitOS) {}

  void Run(const std::wstring& versionPath);

 private:
  enum class SecondLook { NotTaken, Reopened, Failed };

  bool OpenFirst();
  SecondLook TrySecondLook(bool anyoneIniNewer);
  void ValueMode(const std::wstring& valueName);
  void KeyMode();
  bool DisplayVersionMatches();
  bool VersionDwordMatches();
  bool CheckVersionSubKeys();

  CItem& item_;
  const StatusLog& log_;
  const std::wstring& version_;
  const bool is64BitOS_;
  bool tried64_ = false;
  std::wstring keyPath_;
  RegistryKey key_;
};

void ApplicationProbe::Run(const std::wstring& versionPath) {
  const bool keyMode = versionPath.back() == L'\\';
  log_.Line(L"Version_Path is: " + versionPath + (keyMode ? L", Check KEY!\r\n" : L", Check VALUE!\r\n"));
  std::wstring valueName;
  if (keyMode) {
    keyPath_ = versionPath.substr(0, versionPath.size() - 1);
  } else {
    std::vector<std::wstring> parts;
    SplitByDelimiter(parts, versionPath, L'\\');
    if (!parts.empty()) {
      valueName = parts.back();
      parts.pop_back();
    }
    for (const auto& part : parts) keyPath_ += (keyPath_.empty() ? L"" : L"\\") + part;
    log_.Line(L"sKeyPath is: [" + keyPath_ + L"]!\r\n");
    log_.Line(L"sValueName is: [" + valueName + L"]!\r\n");
  }
  if (!OpenFirst()) return;
  if (keyMode) {
    KeyMode();
  } else {
    ValueMode(valueName);
  }
}

bool ApplicationProbe::OpenFirst() {
  if (key_.OpenLocalMachine(keyPath_, RegView::Default)) {
    item_.m_bIsInstalledOnMachine = true;
    log_.Line(L"Version status : Application VersionPath found in 32 OS registry\r\n");
    return true;
  }
  if (!is64BitOS_) {
    SetFlags(item_, false, true);
    log_.Line(L"Error : Failed to open VersionPath in 32 bit registry\r\n");
    return false;
  }
  tried64_ = true;
  if (key_.OpenLocalMachine(keyPath_, RegView::Wow64_64)) {
    item_.m_bIsInstalledOnMachine = true;
    log_.Line(L"Version status : Application VersionPath found in 64 OS registry\r\n");
    return true;
  }
  SetFlags(item_, false, true);
  log_.Line(L"Error : Failed to open VersionPath in 32 and 64 bit registry\r\n");
  return false;
}

ApplicationProbe::SecondLook ApplicationProbe::TrySecondLook(bool anyoneIniNewer) {
  if (!anyoneIniNewer || !is64BitOS_ || tried64_) return SecondLook::NotTaken;
  tried64_ = true;
  if (key_.OpenLocalMachine(keyPath_, RegView::Wow64_64)) {
    item_.m_bIsInstalledOnMachine = true;
    log_.Line(L"Version status : Application VersionPath found in 64 OS registry (try again case)\r\n");
    return SecondLook::Reopened;
  }
  item_.m_bIsIniNewer = true;
  log_.Line(L"Error : Failed to open VersionPath in 64 bit registry (try again case)\r\n");
  return SecondLook::Failed;
}

void ApplicationProbe::ValueMode(const std::wstring& valueName) {
  for (;;) {
    const auto text = key_.ReadText(valueName, kTextValueBytes);
    key_.Close();
    int status = VER_COMPARE_ERROR;
    bool anyoneIniNewer = true;
    if (!text) {
      log_.Line(L"RegQueryValueEx failed! Set ini newer!\r\n");
    } else {
      log_.Line(L"sRegistryVersion: " + *text);
      status = CompareIniVersionOrDateNewer(version_, L"", *text, L"");
      log_.Piece(StatusPiece(status));
      anyoneIniNewer = NeedsInstall(status);
    }
    const SecondLook look = TrySecondLook(anyoneIniNewer);
    if (look == SecondLook::Reopened) continue;
    if (look == SecondLook::Failed) return;
    if (item_.m_bIsIgnoreVersionChecking && status != VER_COMPARE_SAME) {
      log_.Line(L"Version Status : Ini newer (because of IsIgnoreVersionChecking = true)\r\n");
      anyoneIniNewer = true;
    }
    SetFlags(item_, true, anyoneIniNewer);
    return;
  }
}

void ApplicationProbe::KeyMode() {
  for (;;) {
    if (DisplayVersionMatches() || VersionDwordMatches()) {
      key_.Close();
      item_.m_bIsIniNewer = false;
      return;
    }
    const bool anyoneIniNewer = CheckVersionSubKeys();
    const SecondLook look = TrySecondLook(anyoneIniNewer);
    if (look == SecondLook::Reopened) continue;
    if (look == SecondLook::Failed) return;
    SetFlags(item_, true, anyoneIniNewer);
    return;
  }
}

bool ApplicationProbe::DisplayVersionMatches() {
  const auto text = key_.ReadText(L"DisplayVersion", kTextValueBytes);
  if (!text) {
    log_.Line(L"Failed to get DisplayVersion value under the key!\r\n");
    return false;
  }
  log_.Line(L"DisplayVersion get is: " + *text);
  if (EqualsNoCase(*text, version_)) {
    log_.Piece(L", _tcsicmp match!\r\n");
    return true;
  }
  const int status = CompareIniVersionOrDateNewer(version_, L"", *text, L"");
  if (status == VER_COMPARE_SAME || status == VER_COMPARE_REGISTRY_NEWER) {
    log_.Piece(L", CompareIniVersionOrDateNewer result is same or ini older!\r\n");
    return true;
  }
  log_.Piece(L", DisplayVersion value check not pass!\r\n");
  return false;
}

bool ApplicationProbe::VersionDwordMatches() {
  const auto value = key_.ReadDword(L"Version");
  if (!value) {
    log_.Line(L"Failed to get Version value under the key!\r\n");
    return false;
  }
  log_.Line(L"Version get is: " + FormatW(L"0x%08X(%d)", *value, AsInt(*value)));
  if (MatchesVersionNumberRule(version_, *value)) {
    key_.Close();
    log_.Piece(L", match ini version (Hex or Dec)!\r\n");
    return true;
  }
  log_.Piece(L", Version value check not pass!\r\n");
  return false;
}

// Compares the catalog version with every subkey named like a version; the
// last one decides. True when the item needs installing.
bool ApplicationProbe::CheckVersionSubKeys() {
  const std::vector<std::wstring> names = key_.SubKeyNames(kSubKeyNameChars);
  key_.Close();
  std::vector<std::wstring> versions;
  for (const auto& raw : names) {
    const std::wstring name = TrimWhite(raw);
    if (name.empty()) continue;
    if (!AllDigitParts(name)) {
      log_.Line(L"skip check subkey: " + name + L", not all digit format!(X.X.X)\r\n");
      continue;
    }
    versions.push_back(name);
  }
  if (versions.empty()) {
    log_.Line(L"No subkey exist (or skip to check all subkey) !\r\n");
    item_.m_bIsIniNewer = true;
    return true;
  }
  bool anyoneIniNewer = false;
  for (const auto& name : versions) {
    log_.Line(L"subkey: " + name);
    const int status = CompareIniVersionOrDateNewer(version_, L"", name, L"");
    log_.Piece(StatusPiece(status));
    anyoneIniNewer = NeedsInstall(status);
    if (item_.m_bIsIgnoreVersionChecking && status != VER_COMPARE_SAME) {
      log_.Line(L"pTempItem->GetIsIgnoreVersionChecking() -> bIsAnyoneIniNewer!\r\n");
      anyoneIniNewer = true;
    }
  }
  log_.Line(L"subkey (version value) check done!\r\n");
  return anyoneIniNewer;
}

}  // namespace

void VerifyItemVersionStatusForOthers(CItem& item, MainWindowState& window, const std::wstring& versionPath,
                                      const std::wstring& version, const std::wstring& date) {
  const StatusLog log(window);
  AppendLogText(L"\r\n");
  log.Line(JoinText({L"[VerifyItemVersionStatusForOthers] sIniVersion_Path: ", versionPath, L", sIniVersion: ", version,
                     L", sIniDate: ", date, L"\r\n"}));

  if (item.m_nType == kTypeHotfix) {
    const bool present = HotfixPresent(log, versionPath);
    SetFlags(item, present, !present);
    return;
  }
  if (versionPath.empty()) {
    // Nothing names a place to look: opening an empty path would open
    // HKEY_LOCAL_MACHINE itself and take any application as installed. The
    // item is offered, as one whose key is missing would be.
    SetFlags(item, false, true);
    log.Line(L"Error : Version_Path is empty, nothing to check! Set ini newer!\r\n");
    return;
  }
  if (version.empty()) {
    VerifyPresence(item, log, versionPath, window.m_bIs64BitOS);
    return;
  }
  ApplicationProbe(item, log, version, window.m_bIs64BitOS).Run(versionPath);
}

}  // namespace quorvel
