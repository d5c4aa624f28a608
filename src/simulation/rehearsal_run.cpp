// One start of the program in a rehearsal: what a new process of it does on
// the machine, with a user who clicks and answers as the options say.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "engine/command_preparation.h"
#include "engine/install_verification.h"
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

#include <filesystem>
#include <fstream>
#include <iterator>
#include "simulation/rehearsal_registry.h"
#include "simulation/sim_hotfix_probe.h"
#include "session/window_messages.h"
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

// What the user was told when the gate refused the machine: the last box
// shown before the quit message of this start.
std::wstring GateOutcome(bool served, const SimView& view, size_t firstCall) {
  if (served) return L"pass";
  std::wstring told = L"refused";
  for (const std::wstring& call : view.CallsSince(firstCall)) {
    if (StartsWith(call, L"PostQuitMessage(")) break;
    if (StartsWith(call, L"MessageBox(")) told = call.substr(11, call.size() - 12);
  }
  return told;
}

// The user's clicks of the first start: the rows of the SELECTALL view (the
// view the window opens with; pressing its button again would untick every
// row), the ticks the options ask for, INSTALL. A user clicks only what is
// enabled: a disabled row keeps its tick, a disabled INSTALL is not pressed.
// False, with why, when INSTALL could not be pressed.
bool ClickRowsAndInstall(MainWindowState& window, const RehearsalOptions& options, std::vector<int>* unknownItems,
                         std::wstring& why) {
  if (window.sListMode != L"SelectAll" && window.m_controls.Get(kIdcSelectAll).enabled) {
    OnViewButton(window, kIdcSelectAll);
  }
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
  const ControlState install = window.m_controls.Get(kIdcInstall);
  if (!install.enabled || !install.visible) {
    why = L"INSTALL is disabled (the list has no row that can be ticked: everything listed is installed), so it was "
          L"not pressed";
    return false;
  }
  OnBnClickedBtnInstall(window);
  return true;
}

// The window's message loop: the worker runs, its posted messages are
// handled, until the quit message or a restart (the process ends from
// outside). A window left waiting for the user is closed by the user.
RunEnd PumpMessages(SimMachine& machine, MainWindowState& window, size_t firstCall, int restartsBefore,
                    bool& installationComplete) {
  bool closedByUser = false;
  for (;;) {
    if (machine.shutdown.RestartRequests() > restartsBefore) return RunEnd::Restart;
    if (machine.view.QuitPostedSince(firstCall)) break;
    if (machine.threads.HasPending()) {
      machine.threads.RunPending();
      continue;
    }
    if (const auto wParam = machine.view.TakePostedInternal()) {
      if (*wParam == WM_INSTALLATION_COMPLETE) installationComplete = true;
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

// The program the worker starts for the row's install, as it prepares it,
// from the first item that the row shows.
std::wstring InstallerOfItem(const MainWindowState& window, const CItem* item) {
  if (item == nullptr || TrimWhite(item->GetSlientInstallCmd()).empty()) return std::wstring();
  const PreparedCommands commands =
      PrepareCommands(window.m_szMediaRoot, item->GetSlientInstallCmd(), item->GetSlientUninstallCmd());
  return SplitCommandLine(commands.installLine).path;
}

std::vector<RehearsalRow> SnapshotRows(const MainWindowState& window,
                                       const std::optional<std::map<int, WorkerDecision>>& decisions) {
  // Each row's first item, from one walk of the chain: a walk per row would
  // make a list of thousands of rows cost millions of steps.
  std::vector<const CItem*> itemOfRow(window.m_listctrl.rows.size(), nullptr);
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    const int row = item->GetListRow();
    if (row >= 0 && static_cast<size_t>(row) < itemOfRow.size() && itemOfRow[row] == nullptr) itemOfRow[row] = item;
  }
  std::vector<RehearsalRow> rows;
  for (size_t r = 0; r < window.m_listctrl.rows.size(); ++r) {
    const ListRow& row = window.m_listctrl.rows[r];
    RehearsalRow shown{row.itemNo, row.cells[0].text, row.cells[1].text, row.checked, row.enabled,
                       row.cells[kStatusColumn].text, ClassifyRow(row, window, decisions ? &*decisions : nullptr),
                       std::nullopt, InstallerOfItem(window, itemOfRow[r])};
    if (decisions) {
      if (const auto found = decisions->find(row.itemNo); found != decisions->end()) {
        shown.verified = found->second.verified;
      }
    }
    rows.push_back(std::move(shown));
  }
  return rows;
}

// The main log, always at this place, read from a byte offset on.
constexpr wchar_t kMainLogPath[] = L"C:\\Windows\\MvCDProc.log";

uint64_t MainLogBytes(SimMachine& machine) {
  const auto host = machine.files.HostPath(kMainLogPath);
  std::error_code ec;
  const uintmax_t size = host ? std::filesystem::file_size(*host, ec) : 0;
  return ec ? 0 : static_cast<uint64_t>(size);
}

// Hands the main log from offset on to read, a piece of whole lines at a
// time: a start of thousands of items writes tens of megabytes.
bool ReadMainLogLinesFrom(SimMachine& machine, uint64_t offset, const std::function<void(std::wstring_view)>& read) {
  const auto host = machine.files.HostPath(kMainLogPath);
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return false;
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in) return false;
  // An even size (whole UTF-16 units), and no larger than what is left: a
  // start's few lines do not need a megabyte of fresh memory.
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(*host, ec);
  const uintmax_t left = ec || size < offset ? 0 : size - offset;
  std::string piece(static_cast<size_t>(std::clamp<uintmax_t>(left + left % 2, 2, 1 << 20)), '\0');
  std::wstring carried;
  while (in) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (got == 0) break;
    carried += FromUtf16LE(std::string_view(piece).substr(0, got - got % 2));
    const size_t last = carried.rfind(L'\n');
    if (last == std::wstring::npos) continue;
    read(std::wstring_view(carried).substr(0, last + 1));
    carried.erase(0, last + 1);
  }
  if (!carried.empty()) read(carried);
  return true;
}

// The worker's decisions of this start, from the lines the start added to the
// main log; nothing when the log did not take them all.
std::optional<std::map<int, WorkerDecision>> DecisionsOfStart(SimMachine& machine, uint64_t offset,
                                                              const MainWindowState& window) {
  if (RefusedMainLogWrites() > 0) return std::nullopt;
  // After the byte-order mark, on a whole UTF-16 unit.
  uint64_t from = offset < 2 ? 2 : offset;
  if (from % 2 != 0) ++from;
  if (MainLogBytes(machine) < from) return std::nullopt;
  int firstItem = 0;
  for (const ListRow& row : window.m_listctrl.rows) {
    if (row.checked) {
      firstItem = row.itemNo;
      break;
    }
  }
  std::map<int, WorkerDecision> decisions;
  int current = firstItem;
  const bool read = ReadMainLogLinesFrom(machine, from, [&](std::wstring_view lines) {
    ReadWorkerDecisionLines(lines, current, decisions);
  });
  if (!read) return std::nullopt;
  return decisions;
}

// Whether the machine has the item now, as the worker's verification checks
// it; a hotfix is looked up where Kbprobe looks, without running it. The
// check's own log lines are not part of the program's log.
class DiscardedLog final : public LogDiversion {
 public:
  void Written(const std::wstring&, std::string_view) override {}
};

bool InstalledNow(SimMachine& machine, const CItem& item, const std::wstring& mediaRoot) {
  if (item.GetType() == kTypeHotfix) {
    const std::wstring path = item.GetVersionPath();
    const size_t digits = path.find_first_of(L"0123456789");
    const uint32_t number =
        digits == std::wstring::npos ? 0 : static_cast<uint32_t>(ParseDecimalInt(path.substr(digits)));
    return number != 0 && !FindSimHotfix(machine, number).empty();
  }
  DiscardedLog discarded;
  DivertLogWrites(&discarded);
  const bool installed = VerifyInstalledItem(item, mediaRoot);
  DivertLogWrites(nullptr);
  return installed;
}

std::map<int, bool> ItemsOnMachine(SimMachine& machine, const MainWindowState& window, std::set<int> numbers) {
  for (const ListRow& row : window.m_listctrl.rows) {
    if (row.checked) numbers.insert(row.itemNo);
  }
  // The look is the rehearsal's, not the program's: it goes to the machine
  // itself, past any ports a caller put around it (a failing call counted
  // for the program must not land here).
  const ScopedPlatform own(machine.platform());
  std::map<int, bool> found;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (numbers.count(item->GetItemNo()) != 0) found[item->GetItemNo()] = InstalledNow(machine, *item, window.m_szMediaRoot);
  }
  return found;
}

}  // namespace

RowOutcome ClassifyRow(const ListRow& row, const MainWindowState& window,
                       const std::map<int, WorkerDecision>* decisions) {
  const std::wstring& status = row.cells[kStatusColumn].text;
  if (row.progressShown) return RowOutcome::Installing;
  if (row.processed && decisions != nullptr) {
    const auto found = decisions->find(row.itemNo);
    const WorkerEnd end = found == decisions->end() ? WorkerEnd::kNone : found->second.end;
    if (end == WorkerEnd::kRestart) return RowOutcome::Reboot;
    if (end == WorkerEnd::kFailed) return RowOutcome::Failed;
    return RowOutcome::Done;
  }
  if (row.processed) {
    // The texts tell only when they differ (a missing language section
    // leaves them all empty).
    const std::wstring& done = window.m_sTextDone;
    const std::wstring& failed = window.m_sTextFailed;
    const std::wstring& reboot = window.m_sTextReboot;
    const bool distinct = !done.empty() && !failed.empty() && !reboot.empty() && done != failed && done != reboot &&
                          failed != reboot;
    if (!distinct) return RowOutcome::Unknown;
    if (status == failed) return RowOutcome::Failed;
    if (status == reboot) return RowOutcome::Reboot;
    if (status == done) return RowOutcome::Done;
  }
  if (status == kInstalledStatus) return RowOutcome::Installed;
  if (!status.empty() && status == window.m_sTextInstalling) return RowOutcome::Installing;
  return RowOutcome::Offered;
}

RehearsalRun StartProgramOnce(SimMachine& machine, const RehearsalOptions& options,
                              const std::vector<std::wstring>& arguments, bool click,
                              std::vector<int>* unknownItems, const std::set<int>& checkItems) {
  ResetProcessGlobals();
  ResetLogFacility();
  DropStaleMessages(machine.view);
  RehearsalRun run;
  run.waitingList = PendingWaitingList(machine).value_or(L"");
  const std::optional<uint32_t> keyFlag = PendingRebootFlag(machine);
  const size_t firstCall = machine.view.CallCount();
  const int restartsBefore = machine.shutdown.RestartRequests();
  const uint64_t logBefore = MainLogBytes(machine);

  const ScreenInfo screen = machine.system.screen;
  MainWindowState window(ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height));
  ScopedAnswerer answerer(machine.view, window, options, run.messageBoxes);
  ConstructMainWindow(window);
  const bool served = RunInitialisationPipeline(window, arguments);
  run.gate = GateOutcome(served, machine.view, firstCall);
  // What the start read of the resume key; a start with nothing to install
  // has used its resume values up already, and its list waits for the user.
  const bool resumePending = g_bContInst;
  run.resumed = resumePending || (window.m_bResumeKeyRead && !TrimWhite(run.waitingList).empty());
  run.contFlag = resumePending ? g_dwContFlag : run.resumed ? keyFlag.value_or(0) : 0;

  const bool quitting = machine.view.QuitPostedSince(firstCall);
  // A start that resumed presses INSTALL by itself; the user does not click in it.
  if (click && served && !quitting && !window.m_bIsInstalling && !resumePending) {
    run.installPressed = ClickRowsAndInstall(window, options, unknownItems, run.why);
  }
  run.end = PumpMessages(machine, window, firstCall, restartsBefore, run.installationComplete);
  run.rows = SnapshotRows(window, DecisionsOfStart(machine, logBefore, window));
  run.onMachine = ItemsOnMachine(machine, window, checkItems);
  if (run.end == RunEnd::Quit) {
    EndOfRun(window);  // what the window's destructor does
  } else if (window.m_hWorkerThread != 0 && machine.threads.HasPending()) {
    machine.threads.Terminate(window.m_hWorkerThread, 0);  // a restart ends every thread
  }
  run.refusedLogWrites = RefusedMainLogWrites();
  return run;
}

}  // namespace quorvel::sim
