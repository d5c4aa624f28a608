#include "engine/install_attempts.h"

#include "engine/command_preparation.h"
#include "engine/engine_settings.h"
#include "engine/install_verification.h"
#include "engine/row_display.h"
#include "engine/snapshot.h"
#include "engine/worker_log.h"
#include "launch/launchers.h"
#include "log/log.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kUninstallKeyPrefix[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// One run of the installer and the check of its result.
bool AttemptVerifies(MainWindowState& window, const CItem& item, const SplitCommand& split) {
  CreateStartsProcess(split.path.c_str(), split.parameters.c_str());  // judged by the check below only
  const uint32_t waitTime = item.GetWaitTime();
  if (waitTime > 0) {
    AppendLogText(L"[FirstThreadProc] Sleep wait time!\r\n");
    Sys().clock->Sleep(waitTime);
  }
  WriteInstalledVersion(item);
  Sys().clock->Sleep(kSettleBeforeVerifyMs);
  return VerifyInstalledItem(item, window.m_szMediaRoot);
}

}  // namespace

void WriteInstalledVersion(const CItem& item) {
  const int type = item.m_nType;
  if (type != kTypeRecommendedApplication && type != kTypeOptionalApplication) return;
  const std::wstring guid = item.GetGUID();
  const CVersion* version = item.GetVersionList();
  if (guid.empty() || version == nullptr) return;
  Registry& registry = *Sys().registry;
  RegHandle key = 0;
  if (registry.OpenKey(RegRoot::LocalMachine, kUninstallKeyPrefix + guid, kKeyAllAccess, &key) != kErrorSuccess) {
    return;
  }
  std::string data = ToUtf16LE(version->m_sVersion.str().substr(0, kInstalledVersionMaxChars));
  data.append(2, '\0');  // the terminating null is part of the value
  registry.SetValue(key, kInstalledVersionValueName, kRegExpandSz, data);
  registry.CloseKey(key);
}

InstallOutcome InstallWithAttempts(MainWindowState& window, const CItem& item, int row, const std::wstring& section,
                                   const std::wstring& installLine) {
  InstallOutcome outcome;
  bool verified = false;
  for (int count = 1; !verified; ++count) {
    outcome.bRunCmd = false;
    const SplitCommand split = SplitCommandLine(installLine);
    WorkerEvent(FormatW(L"[FirstThreadProc] %ls - sSlientInstallCmd: [%ls], tszPath: [%ls], tszParam: [%ls]",
                        section.c_str(), installLine.c_str(), split.path.c_str(), split.parameters.c_str()));
    if (TrimWhite(item.GetSlientInstallCmd()).empty() || !Sys().files->Exists(split.path)) {
      LogLine(L"[FirstThreadProc] Install cmd not have or not exist! ");
      EndRow(window, row, RowOutcome::kFailed);
      outcome.result = InstallResult::kMissingCommand;
      return outcome;
    }
    outcome.bRunCmd = true;
    verified = AttemptVerifies(window, item, split);
    if (verified) break;
    const std::wstring mismatch = MismatchLine(item.m_nType, section, count);
    if (!mismatch.empty()) WorkerEvent(mismatch);
    if (count >= kMaxInstallAttempts) {
      SnapshotDesktop(item.m_nItemNo);  // its result changes nothing here
      break;
    }
  }
  EndRow(window, row, verified ? RowOutcome::kDone : RowOutcome::kFailed);
  outcome.result = verified ? InstallResult::kVerified : InstallResult::kFailed;
  return outcome;
}

}  // namespace quorvel
