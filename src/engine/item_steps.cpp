#include "engine/item_steps.h"

#include <string>

#include "catalog/runtime_keys.h"
#include "engine/command_preparation.h"
#include "engine/install_attempts.h"
#include "engine/row_display.h"
#include "engine/worker_log.h"
#include "launch/launchers.h"
#include "log/log.h"
#include "platform/platform.h"
#include "resume/resume_state.h"
#include "session/process_globals.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// Where an item's processing begins: from the start, or where the run before
// the restart stopped.
enum class Step { kPreCheck, kUninstall, kInstall, kPostCheck };

struct ItemRun {
  MainWindowState& window;
  CItem& item;
  int row;
  std::wstring section;  // "Item_N"
  PreparedCommands commands;
  bool installMissing = false;  // the install step found no program to run
};

std::wstring RuntimeKey(const ItemRun& run, const wchar_t* key) {
  return ReadRuntimeItemKey(run.window.m_szMediaRoot, run.item.m_nItemNo, key);
}

// Only the first item of a resumed run meets a pending resume step, and the
// step belongs to the item that heads the waiting list alone: when that item
// is not listed any more (an unplugged device, a check that now says no), the
// first item processed is another one, whose installer the step would skip.
Step ResumeDispatch(const ItemRun& run) {
  if (!g_bContInst || g_dwContFlag == 0) return Step::kPreCheck;
  const uint32_t flag = g_dwContFlag;
  const int recordedFor = g_nContItemNo;
  g_bContInst = false;
  g_dwContFlag = 0;
  g_nContItemNo = -1;
  if (recordedFor != run.item.m_nItemNo) {
    const std::wstring owner = recordedFor >= 0 ? FormatW(L"Item_%d", recordedFor) : std::wstring(L"no item");
    WorkerEvent(FormatW(L"[FirstThreadProc] %ls - g_dwContFlag [%d] was recorded for %ls, start at PreCheck",
                        run.section.c_str(), static_cast<int>(flag), owner.c_str()));
    return Step::kPreCheck;
  }
  // A step is recorded only at a restart point the item's catalog asks for:
  // a step its catalog never asks for came with another item's list (a key
  // written before the write order made that impossible).
  const wchar_t* const point = flag == 1   ? L"RBTAFTPRE"
                               : flag == 2 ? L"RBTAFTUNINST"
                               : flag == 3 ? L"RBTAFTINST"
                                           : nullptr;
  if (point != nullptr && ParseDecimalInt(RuntimeKey(run, point)) != 1) {
    WorkerEvent(FormatW(L"[FirstThreadProc] %ls - g_dwContFlag [%d] but %ls is not 1, start at PreCheck",
                        run.section.c_str(), static_cast<int>(flag), point));
    return Step::kPreCheck;
  }
  switch (flag) {
    case 1:
      LogLine(L"[FirstThreadProc] g_bContInst && g_dwContFlag = 1, goto ExecUninst");
      return Step::kUninstall;
    case 2:
      LogLine(L"[FirstThreadProc] g_bContInst && g_dwContFlag = 2, goto ExecInst");
      return Step::kInstall;
    case 3:
      LogLine(L"[FirstThreadProc] g_bContInst && g_dwContFlag = 3, goto ExecPost");
      return Step::kPostCheck;
    default:
      WorkerEvent(FormatW(L"[FirstThreadProc] %ls - unknown g_dwContFlag [%d] ", run.section.c_str(),
                          static_cast<int>(flag)));
      return Step::kPreCheck;
  }
}

// Runs a check program of the catalog (PreCheck, PostCheck) from the medium;
// true when it was started.
bool RunCheckProgram(const ItemRun& run, const wchar_t* key) {
  const std::wstring value = RuntimeKey(run, key);
  if (value.empty()) return false;
  WorkerEvent(FormatW(L"[FirstThreadProc] %ls - %ls is %ls", run.section.c_str(), key, value.c_str()));
  const std::wstring path = run.window.m_szMediaRoot + value;
  if (!Sys().files->Exists(path)) {
    WorkerEvent(FormatW(L"[FirstThreadProc] %ls file (%ls) not exist!", key, path.c_str()));
    return false;
  }
  CreateStartsProcess(path.c_str(), L"");
  return true;
}

// Stops the item with REBOOT and hands the remaining ticked rows from
// startRow on to the restart.
void PrepareRestart(const ItemRun& run, uint32_t rebootFlag, int startRow, const std::wstring& logLine) {
  g_dwRebootFlag = rebootFlag;
  EndRow(run.window, run.row, RowOutcome::kReboot);
  LogLine(logLine);
  PreprareForRebootInstall(startRow, run.window);
}

// The restart points between the steps: key is RBTAFTPRE, RBTAFTUNINST or
// RBTAFTINST. A restart is prepared only when the step before actually ran a
// program. True when the worker must end.
bool RestartAfterStep(const ItemRun& run, const wchar_t* key, uint32_t rebootFlag, bool bRunCmd) {
  const std::wstring value = RuntimeKey(run, key);
  WorkerEvent(FormatW(L"[FirstThreadProc] %ls - %ls is %ls", run.section.c_str(), key, value.c_str()));
  if (ParseDecimalInt(value) != 1) return false;
  if (!bRunCmd) {
    LogLine(FormatW(L"[FirstThreadProc] %ls = 1 but !bRunCmd, do nothing !! ", key));
    return false;
  }
  PrepareRestart(run, rebootFlag, run.row, FormatW(L"[FirstThreadProc] %ls = 1 - prepare reboot !! ", key));
  return true;
}

bool RunUninstall(const ItemRun& run) {
  const SplitCommand split = SplitCommandLine(run.commands.uninstallLine);
  WorkerEvent(FormatW(L"[FirstThreadProc] %ls - sSilentUninstallCmd: [%ls], tszPath: [%ls], tszParam: [%ls]",
                      run.section.c_str(), run.commands.uninstallLine.c_str(), split.path.c_str(),
                      split.parameters.c_str()));
  if (TrimWhite(run.item.GetSlientUninstallCmd()).empty()) return false;
  const bool exists = Sys().files->Exists(split.path);
  WorkerEvent(FormatW(L"[FirstThreadProc] Had UninstCmd, check conditions! GetIsInstalledOnMachine: %d, "
                      L"fUninstIfInCD: %d, FileExistence: %d",
                      run.item.GetIsInstalledOnMachine() ? 1 : 0, run.commands.fUninstIfInCD ? 1 : 0,
                      exists ? 1 : 0));
  if (run.commands.fUninstIfInCD && !exists) return false;
  CreateStartsProcess(split.path.c_str(), split.parameters.c_str());
  return true;
}

// The last step of an item that got past its install: DONE, the rescan
// request, and the restart an item may ask for once it is finished. An item
// whose installer was missing keeps FAILED: nothing was installed, and the
// user must not read DONE for it.
ItemEnd FinishItem(const ItemRun& run) {
  EndRow(run.window, run.row, run.installMissing ? RowOutcome::kFailed : RowOutcome::kDone);
  if (run.item.GetIsRescan()) Sys().view->SendToWindow([&] { run.window.m_bIsRescan = true; });
  if (!run.item.GetIsRestart()) return ItemEnd::kNextRow;
  PrepareRestart(run, 0, run.row + 1, L"[FirstThreadProc] Restart = 1 - prepare reboot !! ");
  return ItemEnd::kRestart;
}

}  // namespace

ItemEnd RunItem(MainWindowState& window, CItem& item, int row) {
  ItemRun run{window, item, row, FormatW(L"Item_%d", item.m_nItemNo), {}};
  run.commands = PrepareCommands(window.m_szMediaRoot, item.GetSlientInstallCmd(), item.GetSlientUninstallCmd());
  Sys().files->SetCurrentFolder(run.commands.workingFolder);  // a folder that is missing changes nothing

  const Step start = ResumeDispatch(run);
  if (start <= Step::kPreCheck) {
    const bool ran = RunCheckProgram(run, L"PreCheck");
    if (RestartAfterStep(run, L"RBTAFTPRE", 1, ran)) return ItemEnd::kRestart;
  }
  if (start <= Step::kUninstall) {
    const bool ran = RunUninstall(run);
    if (RestartAfterStep(run, L"RBTAFTUNINST", 2, ran)) return ItemEnd::kRestart;
  }
  if (start <= Step::kInstall) {
    const InstallOutcome installed = InstallWithAttempts(window, item, row, run.section, run.commands.installLine);
    if (installed.result == InstallResult::kFailed) {
      LogLine(L"Version mis-match, directly skip to next one !!!");
      return ItemEnd::kNextRow;
    }
    run.installMissing = installed.result == InstallResult::kMissingCommand;
    if (RestartAfterStep(run, L"RBTAFTINST", 3, installed.bRunCmd)) return ItemEnd::kRestart;
  }
  RunCheckProgram(run, L"PostCheck");
  return FinishItem(run);
}

}  // namespace quorvel
