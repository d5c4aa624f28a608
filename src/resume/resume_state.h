// The state that carries an installation across a restart: the restart list,
// the registry key SOFTWARE\Omnirun, and reading it back at the next start.
#pragma once

#include <cstddef>
#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// The resume key under HKEY_LOCAL_MACHINE and its values. The program is a
// 32-bit process: without a view flag the key lands in the 32-bit view, which
// is where the resume stub looks for it as well.
inline constexpr wchar_t kResumeKey[] = L"SOFTWARE\\Omnirun";
inline constexpr wchar_t kWaitingListValue[] = L"InstallWaitingList";
inline constexpr wchar_t kRebootFlagValue[] = L"RebootFlag";
inline constexpr wchar_t kFullPathNameValue[] = L"FullPathName";

// The longest restart list the resume key carries, in characters. A catalog
// bounds each item number to ten digits but not how many items it lists, so
// the bound is the longest text value the registry keeps in its standard
// format (1 MB with the terminator): room for over 47,000 items of ten digits.
// The writer never writes a longer list and the reader's buffer holds this
// one whole, so every list written is read back.
inline constexpr size_t kMaxRestartListChars = 1024 * 1024 / sizeof(char16_t) - 1;

// Builds the window's restart list from the ticked rows at and after
// startRow (item numbers joined by "@") and posts WM_RESTART_AND_CONTINUE.
// Runs in the worker's thread: the list is read through the window.
void PreprareForRebootInstall(int startRow, MainWindowState& window);

// Writes InstallWaitingList, RebootFlag and FullPathName under
// HKEY_LOCAL_MACHINE\SOFTWARE\Omnirun, with their log lines. A list longer
// than kMaxRestartListChars is not written (the failure is logged, and a list
// of an earlier restart is removed).
void WriteResumeKey(const MainWindowState& window);

// Reads the key at start-up; sets the resume flags (window, g_bContInst,
// g_dwContFlag, g_nContItemNo) and returns the waiting list ("" when none). A
// key with a list stays until the resumed installation ends (EndResume) or
// the next restart rewrites it, so that a power loss in between still finds
// it; a key without one is deleted.
std::wstring GetContinueInstallList(MainWindowState& window);

// The installation has ended: nothing is left to resume.
void DeleteResumeKey();

// The installation ends, is ended by the user, or a resumed run finds nothing
// to install: the resume key goes and, when this run resumed from it, the
// logon hook it placed for it (the stub's; on Windows 2000 and XP Pickup.exe
// removes its own Run value at the next logon when it finds no key). The
// resume values are used up: no item goes on at a recorded step after this.
void EndResume(MainWindowState& window);

}  // namespace quorvel
