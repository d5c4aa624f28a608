#include "resume/resume_state.h"

#include "log/log.h"
#include "platform/platform.h"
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

void WriteWaitingList(RegHandle key, const std::wstring& list) {
  WriteLogLine(MainLogPath(), std::wstring(kWriter) + L"InstallWaitingList: ");
  AppendLogText(list + L"\r\n");
  // A list the reader's buffer could not hold is not written at all: the next
  // start then finds no list rather than a part of one.
  if (list.size() > kMaxRestartListChars) {
    LogLine(FormatW(L"%lsError, InstallWaitingList longer than %zu characters", kWriter, kMaxRestartListChars));
    SetFailed(kWaitingListValue);
    Sys().registry->DeleteValue(key, kWaitingListValue);
    return;
  }
  if (Sys().registry->SetValue(key, kWaitingListValue, kRegSz, RegTextBytes(list)) != kErrorSuccess) {
    SetFailed(kWaitingListValue);
  }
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
  // The key of the restart before may still be here. Its list with the new
  // step could skip the install of the new list's first item; the new step
  // with the old list only repeats steps of items this run has done.
  if (registry.SetValue(key.get(), kRebootFlagValue, kRegDword, RegDwordBytes(g_dwRebootFlag)) != kErrorSuccess) {
    SetFailed(kRebootFlagValue);
  }
  WriteWaitingList(key.get(), window.sRestartInstallList);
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
  if (resume) g_bContInst = true;

  key.Close();
  if (!resume) DeleteResumeKey();
  return list;
}

void DeleteResumeKey() { Sys().registry->DeleteKey(RegRoot::LocalMachine, kResumeKey, 0); }

}  // namespace quorvel
