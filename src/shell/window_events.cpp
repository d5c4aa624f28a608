#include "shell/window_events.h"

#include "log/log.h"
#include "platform/platform.h"
#include "probe/os_info.h"
#include "resume/restart.h"
#include "resume/resume_state.h"
#include "selection/install_trigger.h"
#include "selection/list_population.h"
#include "session/message_box.h"
#include "session/policy_switches.h"
#include "session/quit.h"
#include "session/window_messages.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kFullWidthQuestionMark = L'\xFF1F';

// Cancel and Close: while an installation runs, the user confirms first;
// the worker is not stopped, the process ends under it.
void QuitOnRequest(MainWindowState& window, const wchar_t* handler) {
  AppendLogText(L"\r\n");
  LogLine(FormatW(L"[%ls] OnBnClicked done!", handler));
  if (window.m_bIsInstalling) {
    const int answer = ShowWindowMessage(window.m_sTextCancelInstall, kMbYesNo | kMbIconInformation);
    if (answer != kIdYes) return;
    window.m_bIsInstalling = false;
  }
  // The user ends the resumed installation: nothing may resume it by itself.
  if (window.m_bResumeKeyHeld) EndResume(window);
  MyPostQuitMessage(window);
}

}  // namespace

void OnInternalMessage(MainWindowState& window, uint32_t wParam) {
  if (wParam == WM_INSTALLATION_COMPLETE) {
    FinishInstallation(window);
  } else if (wParam == WM_RESTART_AND_CONTINUE) {
    if (!RestartAndContinueLater(window)) FinishInstallation(window);
  } else {
    ShowWindowMessage(L"#03 Unknown UM_INTERNAL--wParam in UM_INTERNAL in TelvoricDlg", kMbOk);
  }
}

void FinishInstallation(MainWindowState& window) {
  EndResume(window);
  int version = kWinUnknown;
  uint32_t suppress = 0;
  // Only Windows XP before SP3 had the new-hardware pop-ups switched off.
  if (GetWinOSVerion(version) && version == kWinXP && GetRegDWORDValue(suppress) && suppress == 1) {
    SetRegDWORDValue(0);
  }
  if (window.m_bIsRescan) {
    // The installation is over: Cancel and Close must not ask whether to
    // stop one while the rebuilt list is shown, and the window is usable
    // again, as before the installation.
    ReturnToIdle(window);
    RefreshAfterInstall(window);
  } else {
    AskForReboot(window);
  }
}

void AskForReboot(MainWindowState& window) {
  std::wstring question = window.m_sTextReboot;
  if (question.find(L'?') == std::wstring::npos && question.find(kFullWidthQuestionMark) == std::wstring::npos) {
    question += L'?';
  }
  if (ShowWindowMessage(question, kMbYesNo | kMbIconInformation) == kIdYes) {
    SetUAC(true);
    LogLine(L"[Reboot] SetUAC on done!");
    RebootSystem();
    return;
  }
  window.m_bIsInstalling = false;
  MyPostQuitMessage(window);
}

void OnBnClickedBtnCancel(MainWindowState& window) { QuitOnRequest(window, L"OnBnClickedBtnCancel"); }

void OnBnClickedBtnClose(MainWindowState& window) { QuitOnRequest(window, L"OnBnClickedBtnClose"); }

void OnBnClickedBtnMinimize(MainWindowState& window) {
  window.m_bIsMinimized = true;
  Sys().view->ShowMinimized();
}

void OnTimer(MainWindowState& window, uint32_t timerId) {
  if (timerId != TIMER_PROGRES_BAR) return;
  AppendLogText(L"\r\n");
  LogLine(L"[OnTimer] TIMER_PROGRES_BAR");
  window.m_nProgressCounter = window.m_nProgressCounter >= 99 ? 0 : window.m_nProgressCounter + 1;
  const int row = window.m_nCurrentRow;
  if (!window.m_listctrl.IsValidRow(row) || window.m_listctrl.columnCount < kListColumns) return;
  window.m_listctrl.rows[static_cast<size_t>(row)].progressPercent = window.m_nProgressCounter;
  Sys().view->RedrawListRow(row);
}

}  // namespace quorvel

namespace quorvel {

// Escape and Alt+F4 end the run at once, as a confirmed Cancel does, with the
// same record as every other end of the run, so that a reader of the log sees
// that UAC was switched on again.
void OnDialogCancel(MainWindowState& window) {
  if (window.m_bResumeKeyHeld) EndResume(window);
  window.m_bIsInstalling = false;
  SetUAC(true);
  LogLine(L"[MyPostQuitMessage] SetUAC on done!");
}

void OnWindowDestroyed() {
  DebugTrace(0, L"WM_DESTROY", L"WndProc", true);
  LogLine(L"Receive WM_DESTROY !!");
}

}  // namespace quorvel
