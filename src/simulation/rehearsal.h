// A rehearsed installation on a simulated machine: the program is started as
// a user would start it, the rows are ticked, INSTALL is pressed, the
// questions are answered; when the program restarts the machine, the logon
// brings it back and the next start goes on by itself, until a start ends
// without a restart (or too many restarts happened).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"
#include "session/main_window_state.h"
#include "simulation/worker_decisions.h"

namespace quorvel::sim {

struct RehearsalOptions {
  // The words after the program's own path on its command line at the first start.
  std::vector<std::wstring> programWords;
  // Item numbers: with tick set, the SELECTALL view ends with exactly these
  // ticked; untick removes these from the default selection.
  std::optional<std::set<int>> tick;
  std::set<int> untick;
  bool answerInstall = true;  // the question before the installation starts
  bool answerReboot = false;  // the restart question at the end
  int maxRestarts = 20;
  // What the machine runs at a logon after a restart (Run and RunOnce keys);
  // nothing when empty. A start of the machine's program file during the
  // logon is the next start of the program.
  std::function<void(SimMachine&)> logon;
  // The machine has just been switched on: the rehearsal begins with the
  // logon, and the start it brings is not clicked (nothing runs when it
  // brings none).
  bool beginAtLogon = false;
};

// How a row ended: for a row the worker finished, what the worker decided;
// otherwise what it shows. Unknown: the worker finished the row, but neither
// its log nor the row's text tells how.
enum class RowOutcome { Offered, Installed, Installing, Done, Failed, Reboot, Unknown };
const wchar_t* RowOutcomeWord(RowOutcome outcome);

struct RehearsalRow {
  int number = 0;
  std::wstring title;
  std::wstring version;
  bool checked = false;
  bool enabled = true;
  std::wstring status;
  RowOutcome outcome = RowOutcome::Offered;
  // What the worker's last verification of the item in this start found;
  // none when it verified nothing.
  std::optional<bool> verified;
  // The program the item's install command starts (empty when the row has no
  // item of the waiting list).
  std::wstring installer;
};

struct RehearsalBox {
  std::wstring text;
  std::wstring answer;  // "yes", "no" or "ok"
};

// NotResumed: the program restarted the machine to go on, and the logon
// brought nothing back (RehearsalRun::why says why).
enum class RunEnd { Restart, Quit, RestartLimit, NotResumed };
const wchar_t* RunEndWord(RunEnd end);

struct RehearsalRun {
  bool resumed = false;
  std::wstring waitingList;
  uint32_t contFlag = 0;
  std::wstring gate;  // "pass", or what the user was told when refused
  std::vector<RehearsalRow> rows;
  std::vector<RehearsalBox> messageBoxes;
  RunEnd end = RunEnd::Quit;
  // The resume key as the run left it, when it wrote one before restarting.
  std::optional<std::wstring> restartList;
  std::optional<uint32_t> rebootFlag;
  // Main-log writes the log refused during the start.
  uint64_t refusedLogWrites = 0;
  // The user pressed INSTALL (a start that resumes presses it by itself).
  bool installPressed = false;
  // The worker posted the end of the installation.
  bool installationComplete = false;
  // What the user could not do, or why the logon brought nothing back.
  std::wstring why;
  // For each item asked about (RehearsalOptions-independent: the items ticked
  // so far), whether the machine has it installed when the start ends, as
  // the worker's verification checks it.
  std::map<int, bool> onMachine;
};

struct RehearsalProgram {
  std::optional<int> run;  // index into the runs; none when started at a logon
  std::wstring path;
  std::wstring commandLine;
};

// The machine after the last run: whether everything the installation
// switched or placed for a restart is back to normal.
struct RehearsalFinal {
  bool omnirunKey = false;
  std::optional<uint32_t> enableLUA;
  std::optional<uint32_t> savedEnableLUA;
  // The saved state says the system had no EnableLUA before.
  bool savedEnableLUAMissing = false;
  bool runValue = false;
  bool pickupRunValue = false;
  bool stubFile = false;
  bool showDesktopFile = false;
  std::vector<std::wstring> snapshots;
  // Each item ticked in any start: its last outcome and whether the machine
  // has it installed at the end.
  struct Item {
    int number = 0;
    RowOutcome outcome = RowOutcome::Offered;
    bool installed = false;
  };
  std::vector<Item> items;
};

struct RehearsalReport {
  std::vector<RehearsalRun> runs;
  std::vector<RehearsalProgram> programs;
  RehearsalFinal final;
  // Item numbers of the options that no row of the first start shows.
  std::vector<int> unknownItems;
  // The installation ran to its end (the worker posted its end in the last
  // start); otherwise incomplete says why not.
  bool complete = false;
  std::wstring incomplete;
};

// The whole rehearsal. The machine must be the process's platform, with the
// medium mapped and its program file named (system.moduleFileName).
RehearsalReport RunRehearsal(SimMachine& machine, const RehearsalOptions& options);

// One start of the program, as a new process: construction, start-up, (when
// clicking) the user's clicks, then the window's message loop until the quit
// message or a restart request. The gate and the resume values are read from
// the start; end is Restart or Quit.
// A start that resumes by itself (the resume key was there) is not clicked.
// checkItems: items whose presence on the machine the start notes at its end
// (with the rows ticked in it).
RehearsalRun StartProgramOnce(SimMachine& machine, const RehearsalOptions& options,
                              const std::vector<std::wstring>& arguments, bool click,
                              std::vector<int>* unknownItems, const std::set<int>& checkItems = {});

// How a row ended: a row the worker finished by the worker's decisions when
// they could be read (decisions not null), else by its status compared with
// the window's interface texts, which only tells when those differ.
RowOutcome ClassifyRow(const ListRow& row, const MainWindowState& window,
                       const std::map<int, WorkerDecision>* decisions = nullptr);

RehearsalFinal ReadFinalState(SimMachine& machine);

}  // namespace quorvel::sim
