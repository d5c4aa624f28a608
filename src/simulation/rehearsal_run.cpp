// One start of the program in a rehearsal: what a new process of it does on
// the machine, with a user who clicks and answers as the options say.
#include <algorithm>

#include "engine/command_preparation.h"
#include "log/log.h"
#include "platform/view.h"
#include "selection/install_trigger.h"
#include "selection/selection_rules.h"
#include "session/control_ids.h"
#include "session/process_globals.h"
#include "shell/pipeline.h"
#include "shell/process_reset.h"
#include "shell/window_construction.h"
#include "shell/window_events.h"
#include "simulation/rehearsal.h"
#include "simulation/rehearsal_registry.h"
#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

constexpr wchar_t kInstalledStatus[] = L"Installed";

const wchar_t* AnswerWord(int answer) {
  return answer == kIdYes ? L"yes" : answer == kIdNo ? L"no" : L"ok";
}

// The user's answer to a box: the two questions of an installation as the
// options say, any other question Yes, any message OK.
int AnswerBox(const SimView::Box& box, const MainWindowState& window, const RehearsalOptions& options) {
  if ((box.type & 0xF) != kMbYesNo) return kIdOk;
  if (box.text == window.m_sTextInstallNow) return options.answerInstall ? kIdYes : kIdNo;
  if (box.text == window.m_sTextReboot || box.text == window.m_sTextReboot + L"?" ||
      box.text == window.m_sTextReboot + L"\xFF1F") {
    return options.answerReboot ? kIdYes : kIdNo;
  }
  return kIdYes;
}

// Answers and records every box of one start; a process's answers end with it.
class ScopedAnswerer {
 public:
  ScopedAnswerer(SimView& view, const MainWindowState& window, const RehearsalOptions& options,
                 std::vector<RehearsalBox>& boxes)
      : view_(view) {
    view_.SetAnswerer([&window, &options, &boxes](const SimView::Box& box) {
      const int answer = AnswerBox(box, window, options);
      boxes.push_back(RehearsalBox{box.text, AnswerWord(answer)});
      return answer;
    });
  }
  ~ScopedAnswerer() { view_.SetAnswerer(nullptr); }
  ScopedAnswerer(const ScopedAnswerer&) = delete;
  ScopedAnswerer& operator=(const ScopedAnswerer&) = delete;

 private:
  SimView& view_;
};

bool QuitPostedSince(const SimView& view, size_t firstCall) {
  const auto calls = view.Calls();
  return std::any_of(calls.begin() + static_cast<std::ptrdiff_t>(std::min(firstCall, calls.size())), calls.end(),
                     [](const std::wstring& call) { return StartsWith(call, L"PostQuitMessage("); });
}

// What the user was told when the gate refused the machine: the last box
// shown before the quit message of this start.
std::wstring GateOutcome(bool served, const SimView& view, size_t firstCall) {
  if (served) return L"pass";
  const auto calls = view.Calls();
  std::wstring told = L"refused";
  for (size_t i = firstCall; i < calls.size(); ++i) {
    if (StartsWith(calls[i], L"PostQuitMessage(")) break;
    if (StartsWith(calls[i], L"MessageBox(")) told = calls[i].substr(11, calls[i].size() - 12);
  }
  return told;
}

// The user's clicks of the first start: the rows of the SELECTALL view (the
// view the window opens with; pressing its button again would untick every
// row), the ticks the options ask for (a disabled row cannot be clicked),
// INSTALL.
void ClickRowsAndInstall(MainWindowState& window, const RehearsalOptions& options, std::vector<int>* unknownItems) {
  if (window.sListMode != L"SelectAll") OnViewButton(window, kIdcSelectAll);
  std::set<int> listed;
  for (size_t r = 0; r < window.m_listctrl.rows.size(); ++r) {
    ListRow& row = window.m_listctrl.rows[r];
    listed.insert(row.itemNo);
    const bool wanted =
        options.tick ? options.tick->count(row.itemNo) > 0 : row.checked && options.untick.count(row.itemNo) == 0;
    if (!row.enabled || wanted == row.checked) continue;
    row.checked = wanted;
    OnListClick(window);
  }
  if (unknownItems != nullptr) {
    std::set<int> asked = options.untick;
    if (options.tick) asked.insert(options.tick->begin(), options.tick->end());
    for (int number : asked) {
      if (listed.count(number) == 0) unknownItems->push_back(number);
    }
  }
  OnBnClickedBtnInstall(window);
}

// The window's message loop: the worker runs, its posted messages are
// handled, until the quit message or a restart (the process ends from
// outside). A window left waiting for the user is closed by the user.
RunEnd PumpMessages(SimMachine& machine, MainWindowState& window, size_t firstCall, int restartsBefore) {
  bool closedByUser = false;
  for (;;) {
    if (machine.shutdown.RestartRequests() > restartsBefore) return RunEnd::Restart;
    if (QuitPostedSince(machine.view, firstCall)) break;
    if (machine.threads.HasPending()) {
      machine.threads.RunPending();
      continue;
    }
    if (const auto wParam = machine.view.TakePostedInternal()) {
      OnInternalMessage(window, *wParam);
      continue;
    }
    if (closedByUser) break;  // the window would stay open; the rehearsal ends it
    OnBnClickedBtnClose(window);
    closedByUser = true;
  }
  return RunEnd::Quit;
}

// A new process finds no messages of the previous one.
void DropStaleMessages(SimView& view) {
  while (view.TakePostedInternal()) {
  }
}

// The program the worker starts for the row's install, as it prepares it.
std::wstring InstallerOfRow(const MainWindowState& window, int row) {
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (item->GetListRow() != row) continue;
    if (TrimWhite(item->GetSlientInstallCmd()).empty()) return std::wstring();
    const PreparedCommands commands =
        PrepareCommands(window.m_szMediaRoot, item->GetSlientInstallCmd(), item->GetSlientUninstallCmd());
    return SplitCommandLine(commands.installLine).path;
  }
  return std::wstring();
}

std::vector<RehearsalRow> SnapshotRows(const MainWindowState& window) {
  std::vector<RehearsalRow> rows;
  for (size_t r = 0; r < window.m_listctrl.rows.size(); ++r) {
    const ListRow& row = window.m_listctrl.rows[r];
    rows.push_back(RehearsalRow{row.itemNo, row.cells[0].text, row.cells[1].text, row.checked, row.enabled,
                                row.cells[kStatusColumn].text, ClassifyRow(row, window),
                                InstallerOfRow(window, static_cast<int>(r))});
  }
  return rows;
}

size_t MainLogBytes(SimMachine& machine) {
  std::string bytes;
  return machine.files.ReadAll(MainLogPath(), bytes) ? bytes.size() : 0;
}

// The items whose verification matched, from the main log's lines written
// since offset: each match line follows the install line of its item.
std::set<int> VerifiedItemsSince(SimMachine& machine, size_t offset) {
  std::set<int> verified;
  std::string bytes;
  if (!machine.files.ReadAll(MainLogPath(), bytes)) return verified;
  if (offset < 2 || offset > bytes.size()) offset = 2;  // a log made anew
  offset &= ~static_cast<size_t>(1);
  const std::wstring text = FromUtf16LE(std::string_view(bytes).substr(offset));
  constexpr std::wstring_view kInstallLine = L"[FirstThreadProc] Item_";
  constexpr std::wstring_view kInstallMark = L" - sSlientInstallCmd: ";
  int current = -1;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lineEnd = text.find(L'\n', lineStart);
    if (lineEnd == std::wstring::npos) lineEnd = text.size();
    const std::wstring_view line = std::wstring_view(text).substr(lineStart, lineEnd - lineStart);
    const size_t install = line.find(kInstallLine);
    if (install != std::wstring_view::npos && line.find(kInstallMark) != std::wstring_view::npos) {
      current = ParseDecimalInt(std::wstring(line.substr(install + kInstallLine.size())));
    } else if (current >= 0 && line.find(L"version match, proceed next action!") != std::wstring_view::npos) {
      verified.insert(current);
    }
    lineStart = lineEnd + 1;
  }
  return verified;
}

}  // namespace

RowOutcome ClassifyRow(const ListRow& row, const MainWindowState& window) {
  const std::wstring& status = row.cells[kStatusColumn].text;
  if (row.progressShown) return RowOutcome::Installing;
  if (row.processed) {
    if (status == window.m_sTextFailed) return RowOutcome::Failed;
    if (status == window.m_sTextReboot) return RowOutcome::Reboot;
    if (status == window.m_sTextDone) return RowOutcome::Done;
  }
  if (status == kInstalledStatus) return RowOutcome::Installed;
  if (!status.empty() && status == window.m_sTextInstalling) return RowOutcome::Installing;
  return RowOutcome::Offered;
}

RehearsalRun StartProgramOnce(SimMachine& machine, const RehearsalOptions& options,
                              const std::vector<std::wstring>& arguments, bool click,
                              std::vector<int>* unknownItems) {
  ResetProcessGlobals();
  ResetLogFacility();
  DropStaleMessages(machine.view);
  RehearsalRun run;
  run.waitingList = PendingWaitingList(machine).value_or(L"");
  const std::optional<uint32_t> keyFlag = PendingRebootFlag(machine);
  const size_t logBefore = MainLogBytes(machine);
  const size_t firstCall = machine.view.Calls().size();
  const int restartsBefore = machine.shutdown.RestartRequests();

  const ScreenInfo screen = machine.system.screen;
  MainWindowState window(ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height));
  ScopedAnswerer answerer(machine.view, window, options, run.messageBoxes);
  ConstructMainWindow(window);
  const bool served = RunInitialisationPipeline(window, arguments);
  run.gate = GateOutcome(served, machine.view, firstCall);
  // What the start read of the resume key; a start with nothing to install
  // has used its resume values up already.
  run.resumed = g_bContInst || (window.m_bResumeKeyRead && !TrimWhite(run.waitingList).empty());
  run.contFlag = g_bContInst ? g_dwContFlag : run.resumed ? keyFlag.value_or(0) : 0;

  const bool quitting = QuitPostedSince(machine.view, firstCall);
  if (click && served && !quitting && !window.m_bIsInstalling) ClickRowsAndInstall(window, options, unknownItems);
  run.end = PumpMessages(machine, window, firstCall, restartsBefore);
  run.rows = SnapshotRows(window);
  if (run.end == RunEnd::Quit) {
    EndOfRun(window);  // what the window's destructor does
  } else if (window.m_hWorkerThread != 0 && machine.threads.HasPending()) {
    machine.threads.Terminate(window.m_hWorkerThread, 0);  // a restart ends every thread
  }
  run.refusedLogWrites = RefusedMainLogWrites();
  run.verifiedItems = VerifiedItemsSince(machine, logBefore);
  return run;
}

}  // namespace quorvel::sim
