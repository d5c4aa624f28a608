// A simulated machine with the medium's starter chain, the worker's window
// state built by hand (rows, ticks, items) and helpers to describe installers
// and read back what ran.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/item.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "support/log_capture.h"

namespace quorvel::testing {

inline constexpr wchar_t kInstalling[] = L"Installing";
inline constexpr wchar_t kDone[] = L"Done";
inline constexpr wchar_t kFailed[] = L"Failed";
inline constexpr wchar_t kReboot[] = L"Reboot";

class WorkerTest : public LoggedSimTest {
 protected:
  WorkerTest();

  // Appends a row for the item (its list row set to the row's index) and
  // hands the item to the window's waiting list; returns the item.
  CItem& AddRow(std::unique_ptr<CItem> item, bool ticked = true);
  // A row whose item is not in the waiting list.
  void AddRowWithoutItem(int itemNo, bool ticked = true);

  // An application item (type 2) installed by <media root><installCmd>, whose
  // version is read from HKLM\SOFTWARE\QuorvelTest\App<N>, value Version.
  std::unique_ptr<CItem> Application(int itemNo, const std::wstring& installCmd, const std::wstring& version = L"2.0");
  // Registry change an installer makes so that Application(itemNo) verifies.
  void MarkApplicationInstalled(int itemNo, const std::wstring& version = L"2.0");

  // Puts the program file on the medium (media-root relative, as the catalog
  // writes it) and describes what it does when run.
  void PutProgram(const std::wstring& relativePath, std::function<void(const std::wstring&)> onRun = {},
                  uint32_t exitCode = 0);
  // An installer that installs Application(itemNo) from its run number
  // succeedFromRun on (1: at once; 0: never).
  void PutApplicationInstaller(const std::wstring& relativePath, int itemNo, int succeedFromRun = 1);

  // Writes the catalog Lib\Omnirun.ini with these lines.
  void WriteCatalog(const std::wstring& text);

  uint32_t RunWorker();

  // Command lines the program at the media-root-relative path was run with.
  std::vector<std::wstring> RunsOf(const std::wstring& relativePath) const;
  // Every posted UM_INTERNAL wParam, in order.
  std::vector<uint32_t> Posted();
  std::wstring Status(int row) const;
  const ListRow& Row(int row) const { return window_.m_listctrl.rows.at(static_cast<size_t>(row)); }
  // Whether the main log holds exactly this line (without time prefix).
  bool Logged(const std::wstring& line);
  // Main-log lines that begin with the prefix, in order.
  std::vector<std::wstring> LoggedStartingWith(const std::wstring& prefix);
  bool Traced(const std::wstring& line) const;
  // The worker's own main-log lines, in order: its "[FirstThreadProc]" lines,
  // the verification verdicts and the skip line (not the lines of the checks
  // it calls).
  std::vector<std::wstring> WorkerLines();

  MainWindowState window_;
};

}  // namespace quorvel::testing
