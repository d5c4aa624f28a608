#include "resume/resume_state.h"

#include <vector>

#include "catalog/value_rule.h"
#include "log/log.h"
#include "platform/platform.h"
#include "resume/logon_hooks.h"
#include "resume/registry_values.h"
#include "session/message_box.h"
#include "session/process_globals.h"
#include "session/window_messages.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kWriter[] = L"[RestartAndContinueLater] ";
constexpr wchar_t kReader[] = L"[GetContinueInstallList] ";

// The catalog number of the item the worker installs from this row.
const CItem* ItemOfRow(const MainWindowState& window, int row) {
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (item->GetListRow() == row) return item;
  }
  return nullptr;
}

std::wstring TickedItemsFrom(const MainWindowState& window, int startRow) {
  std::wstring text;
  for (int row = startRow < 0 ? 0 : startRow; row < window.m_listctrl.RowCount(); ++row) {
    if (!window.m_listctrl.rows[static_cast<size_t>(row)].checked) continue;
    if (const CItem* item = ItemOfRow(window, row)) text += FormatW(L"%d@", item->GetItemNo());
  }
  return text;
}

void SetFailed(const wchar_t* value) {
  LogLine(std::wstring(kWriter) + L"Error, Set key failed, Software, " + value);
}

// True when the list was written.
bool WriteWaitingList(RegHandle key, const std::wstring& list) {
  WriteLogLine(MainLogPath(), std::wstring(kWriter) + L"InstallWaitingList: ");
  AppendLogText(list + L"\r\n");
  // A list the reader's buffer could not hold is not written at all: the next
  // start then finds no list rather than a part of one.
  if (list.size() > kMaxRestartListChars) {
    LogLine(FormatW(L"%lsError, InstallWaitingList longer than %zu characters", kWriter, kMaxRestartListChars));
    SetFailed(kWaitingListValue);
    Sys().registry->DeleteValue(key, kWaitingListValue);
    return false;
  }
  if (Sys().registry->SetValue(key, kWaitingListValue, kRegSz, RegTextBytes(list)) != kErrorSuccess) {
    SetFailed(kWaitingListValue);
    return false;
  }
  return true;
}

// The item the recorded step belongs to: the first entry of the list, read
// by the rule that ticks the listed items; -1 when it names no item number.
int HeadItemOf(const std::wstring& list) {
  std::vector<std::wstring> entries;
  SplitByDelimiter(entries, list, L'@');
  if (entries.empty()) return -1;
  const int number = ParseDecimalInt(entries.front());
  return number >= 0 && EqualsNoCase(entries.front(), FormatW(L"%d", number)) ? number : -1;
}

void ReaderFailed(const MainWindowState& window, const std::wstring& text) {
  LogLine(std::wstring(kReader) + text + L"!");
  if (window.m_bShowErrorMessage) ShowWindowMessage(text);
}

}  // namespace

void PreprareForRebootInstall(int startRow, MainWindowState& window) {
  std::wstring text;
  Sys().view->SendToWindow([&] { text = TickedItemsFrom(window, startRow); });
  if (text.size() < 2) {
    DebugTrace(0, L"sRestartInstallList is empty", L"PreprareForRebootInstall", true);
  } else {
    text.pop_back();
  }
  Sys().view->SendToWindow([&] { window.sRestartInstallList = text; });
  Sys().view->PostInternal(WM_RESTART_AND_CONTINUE);
}

void WriteResumeKey(const MainWindowState& window) {
  ScopedRegKey key;
  if (key.Create(RegRoot::LocalMachine, kResumeKey, kKeyAllAccess) != kErrorSuccess) {
    LogLine(std::wstring(kWriter) + L"Error, Open key failed, Software");
    return;
  }
  Registry& registry = *Sys().registry;
  // The key of the restart before may still be here, and the power may go off
  // between any two writes. A step must never be read with a list it was not
  // recorded for (it would send that list's first item past its installer),
  // so the old step goes first, the new one follows its list, and each write
  // waits for the one before it to have taken. A cut leaves the old pair, a
  // list without a step (its first item starts from its pre-check) or the
  // new pair.
  const uint32_t removed = registry.DeleteValue(key.get(), kRebootFlagValue);
  if (removed != kErrorSuccess && removed != kErrorFileNotFound) {
    SetFailed(kRebootFlagValue);
    SetFailed(kWaitingListValue);
  } else if (WriteWaitingList(key.get(), window.sRestartInstallList) &&
             registry.SetValue(key.get(), kRebootFlagValue, kRegDword, RegDwordBytes(g_dwRebootFlag)) !=
                 kErrorSuccess) {
    SetFailed(kRebootFlagValue);
  }
  const std::wstring path = Sys().system->ModuleFileName().value_or(L"");
  WriteLogLine(MainLogPath(), std::wstring(kWriter) + L"FullPathName: ");
  AppendLogText(path + L"\r\n");
  if (registry.SetValue(key.get(), kFullPathNameValue, kRegSz, RegTextBytes(path)) != kErrorSuccess) {
    SetFailed(kFullPathNameValue);
  }
}

std::wstring GetContinueInstallList(MainWindowState& window) {
  ScopedRegKey key;
  // A key this run has read already is, for the run, as gone as a deleted one.
  if (window.m_bResumeKeyRead || key.Open(RegRoot::LocalMachine, kResumeKey, kKeyRead) != kErrorSuccess) {
    ReaderFailed(window, L"Error : Failed to open SOFTWARE\\Omnirun");
    return L"";
  }
  Registry& registry = *Sys().registry;
  uint32_t type = 0;
  std::string data;
  const size_t bufferBytes = (kMaxRestartListChars + 1) * sizeof(char16_t);
  if (registry.QueryValue(key.get(), kWaitingListValue, bufferBytes, &type, &data) != kErrorSuccess) {
    ReaderFailed(window, L"Error : Failed to get ContinueInstallList");
    return L"";  // the key stays for a later start
  }
  const std::wstring list = RegTextFrom(data);

  if (registry.QueryValue(key.get(), kRebootFlagValue, sizeof(uint32_t), &type, &data) == kErrorSuccess) {
    g_dwContFlag = RegDwordFrom(data);
  } else {
    LogLine(std::wstring(kReader) + L"Error : Failed to get RebootFlag!");
  }

  window.m_bResumeKeyRead = true;
  const bool resume = !TrimWhite(list).empty();
  window.m_bIsResume = resume;
  window.m_bResumeKeyHeld = resume;
  if (resume) {
    g_bContInst = true;
    g_nContItemNo = HeadItemOf(list);
  }

  key.Close();
  if (!resume) DeleteResumeKey();
  return list;
}

void DeleteResumeKey() { Sys().registry->DeleteKey(RegRoot::LocalMachine, kResumeKey, 0); }

void EndResume(MainWindowState& window) {
  DeleteResumeKey();
  g_bContInst = false;
  g_dwContFlag = 0;
  g_nContItemNo = -1;
  window.m_bIsResume = false;
  if (!window.m_bResumeKeyHeld) return;
  window.m_bResumeKeyHeld = false;
  SetRun(0);
}

}  // namespace quorvel
