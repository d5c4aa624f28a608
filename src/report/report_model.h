// What a support engineer's report knows about one machine, rebuilt from the
// logs the program, its resume stub and the medium's programs left in the
// Windows folder. Every field may be unknown: the logs can be cut, partial or
// missing, and the report says so instead of guessing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel::report {

// A moment in local time. The main log's line prefix has no year; the year
// comes from the start banner of the run the line belongs to, and stays
// unknown (-1) when no banner was read.
struct Stamp {
  int year = -1;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool known() const { return month != 0; }
  // Seconds since an arbitrary origin, for differences; only meaningful
  // between stamps of the same year or both with a year.
  long long Seconds() const;
  // "2027/01/02 07:52:12", or "01/02 07:52:12" without a year, or "".
  std::wstring Text() const;
};

// A line the report could not place, kept as it was.
struct UnknownLine {
  std::wstring file;
  size_t lineNumber = 0;
  std::wstring text;
};

// What was found of one log file.
struct LogFileInfo {
  std::wstring name;     // "MvCDProc.log"
  std::wstring path;     // as given
  bool found = false;
  bool hasMark = false;  // began with the byte-order mark FF FE
  bool utf16 = false;    // read as UTF-16LE (else as 8-bit text)
  size_t lines = 0;      // lines with text
  size_t blankLines = 0;
  size_t longLines = 0;  // lines at the program's limit of one write, cut by it
  bool cutAtEnd = false; // the last line has no line end: the file stops mid-line
  size_t unknownLines = 0;
};

// A program run by the medium's starter and shell, as their logs tell it.
struct ToolRun {
  std::wstring tool;         // "MvShell", "MvStart", "MvStar64"
  Stamp time;                // its "Command line:" line
  std::wstring commandLine;  // as it received it
  bool ended = false;
  long long exitCode = 0;
  std::wstring error;        // "Cannot start ...", "Error: ..."
  bool matched = false;      // given to a step already
};

// A logon's run of the resume stub or of Pickup.exe.
struct ResumeRun {
  std::wstring tool;     // "VuDidIvi", "Pickup"
  Stamp time;
  bool started = false;  // it started the program ("Return : 0")
  bool ended = false;    // its "Return" line is there
  std::wstring program;  // the path it read, when logged
  bool used = false;
};

// One step of an item: pre-check, uninstall, install attempt, post-check.
struct StepRecord {
  std::wstring kind;          // "pre-check", "uninstall", "install", "post-check"
  int attempt = 0;            // install attempts count from 1
  std::wstring program;       // path of the program run
  std::wstring parameters;
  Stamp started;              // the line that names the step
  Stamp ended;                // the starter's wait line
  long long durationMs = -1;  // from the starter's wait line
  bool ran = false;           // the program was started
  bool waitEnded = false;     // the starter's wait ended (the program ended)
  std::wstring note;          // why it did not run, a time-out, a missing file
  // Exit codes from the medium's programs' logs; -1 unknown.
  bool shellExitKnown = false;
  long long shellExitCode = 0;
  bool starterExitKnown = false;
  long long starterExitCode = 0;
  std::wstring exitNote;      // why the exit code is unknown
  // The verification after an install attempt.
  std::wstring finding;       // what was looked for and found
  std::wstring verification;  // "match", "mismatch", "" (not verified)
};

// One item as one start of the program processed it; an item that restarts the
// machine continues in the next start as a record of its own.
struct ItemRecord {
  int number = 0;             // N of "Item_N"; 0 when the log does not say
  std::wstring title;         // from the start's probing lines, when found
  std::wstring type;          // "driver", "application", "hotfix", ""
  std::wstring resumedAt;     // step the start resumed it at ("uninstall", ...)
  std::vector<StepRecord> steps;
  // "DONE", "FAILED", "RESTART", "UNFINISHED" (the log stops inside the item).
  std::wstring verdict;
  std::wstring verdictText;   // the verdict in words
  std::wstring restartAfter;  // step after which the machine restarts
  int attempts = 0;
  std::wstring snapshot;      // file name of the failure's desktop snapshot
  Stamp first;
  Stamp last;
};

// One start of the program, from its banner to the next.
struct StartRecord {
  Stamp banner;               // start time, with the year
  bool bannerSeen = false;
  std::wstring sourceLog;     // the log it was read from
  std::wstring variant;       // display variant's window class, when logged
  std::wstring os;            // "WNT_6.1_PROFESSIONAL"
  std::wstring osDisplay;     // "WIN7"
  std::wstring model;
  std::wstring mediumModels;
  std::wstring language;      // the system language, when logged
  std::wstring gate;          // "passed", "refused: ...", "" unknown
  // How it was started: "by hand", "resumed by the stub VuDidIvi.exe",
  // "resumed by Pickup.exe", "resumed".
  std::wstring startedBy;
  bool resumed = false;
  std::wstring waitingList;   // the restart list read back
  int contFlag = -1;          // step the first item resumed at; -1 none
  std::vector<std::wstring> offered;     // rows shown
  std::vector<std::wstring> ticked;      // items the installation processed or listed
  std::vector<std::wstring> messageBoxes;
  bool installPressed = false;
  std::vector<ItemRecord> items;
  // The XP preparation before any item.
  std::wstring preparation;
  // Restart prepared by this start.
  bool restart = false;
  std::wstring restartAfter;  // "Item_17 after install"
  std::wstring restartList;
  std::wstring resumeHook;    // "resume stub", "run key (Pickup.exe)", "none"
  Stamp restartTime;
  long long comeBackSeconds = -1;  // until the next start's banner
  // The end: "restart", "complete", "quit", "log stops".
  std::wstring end;
  std::wstring endText;
  std::wstring finalQuestion;  // "restart now?" and its answer
  Stamp lastLine;
  std::vector<std::wstring> notes;
};

// Starts that belong together: one by hand and the resumed ones after it.
struct Installation {
  size_t firstStart = 0;
  size_t startCount = 0;
  size_t offered = 0;
  size_t installed = 0;
  size_t failed = 0;
  std::vector<std::wstring> failures;  // "Item_14 Bluetooth Driver: ..."
  size_t restarts = 0;
  long long totalSeconds = -1;
  std::wstring end;
};

struct Report {
  std::vector<LogFileInfo> files;
  std::vector<StartRecord> starts;
  std::vector<Installation> installations;
  std::vector<ToolRun> toolRuns;
  std::vector<ResumeRun> resumeRuns;
  std::vector<UnknownLine> unknown;
  size_t unknownCount = 0;  // all of them, also those not kept
  std::vector<std::wstring> missing;  // what the report could not know, in words
  std::wstring uacLeft;               // UAC as the logs leave it
  std::wstring newHardwareLeft;       // SuppressNewHWUI as the logs leave it
  // Snapshots: file name and JPEG bytes.
  struct Snapshot {
    std::wstring name;
    int item = 0;
    std::string bytes;
  };
  std::vector<Snapshot> snapshots;
};

}  // namespace quorvel::report
