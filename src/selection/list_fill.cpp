#include <vector>

#include "catalog/software_catalog.h"
#include "catalog/value_rule.h"
#include "log/log.h"
#include "platform/platform.h"
#include "resume/resume_state.h"
#include "selection/check_program.h"
#include "selection/install_trigger.h"
#include "selection/list_population.h"
#include "session/message_box.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr Rgb kEvenText{116, 116, 116};
constexpr Rgb kEvenBack{242, 242, 242};
constexpr Rgb kOddText{65, 65, 65};
constexpr Rgb kOddBack{231, 239, 243};

void Log(const std::wstring& text) { WriteLogLine(MainLogPath(), text); }

const wchar_t* TrueFalse(bool value) { return value ? L"True" : L"False"; }

// The software catalog a catalog view shows: the sub-mode names the key
// ("Item2" .. "Item7") of the software catalog file.
std::wstring CatalogOfView(const MainWindowState& window, const std::wstring& subMode) {
  if (!StartsWith(subMode, L"Item")) return std::wstring();
  return ReadSoftwareCatalogName(window.m_szSoftwareCatalogPath, ParseDecimalInt(subMode.substr(4)));
}

// The items of the view, catalog by catalog in display order; an item whose
// catalog is none of the software catalogs is never listed.
std::vector<CItem*> Candidates(const MainWindowState& window, const std::wstring& mode, const std::wstring& subMode) {
  std::vector<CItem*> found;
  const bool all = mode == L"Install" || mode == L"SelectAll";
  if (!all && mode != L"Driver" && mode != L"Application" && mode != L"Catalog") return found;
  const std::wstring viewCatalog = mode == L"Catalog" ? CatalogOfView(window, subMode) : std::wstring();
  for (const CCatalog* catalog = window.m_pCatalogList.get(); catalog != nullptr; catalog = catalog->GetNext()) {
    for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
      if (item->m_sCatalog != catalog->m_sName) continue;
      const bool driver = item->m_sCatalog == L"Driver";
      const bool wanted = all || (mode == L"Driver" && driver) || (mode == L"Application" && !driver) ||
                          (mode == L"Catalog" && item->m_sCatalog == viewCatalog);
      if (wanted) found.push_back(item);
    }
  }
  return found;
}

// Put together as "%ls" would write it (the title up to a NUL it may hold),
// without formatting: every listed item has one.
std::wstring StatusText(const CItem& item) {
  return JoinText({L"Item Name : ", item.m_sTitle.str(), L", Device Exist status : ", TrueFalse(item.m_bIsDeviceExist),
                   L", Appropriate OS_Version status : ", TrueFalse(item.m_bIsOSVersionAppropriate),
                   L", Appropriate Language_ID status : ", TrueFalse(item.m_bIsLanguageIDAppropriate),
                   L", Ini Newer Version status : ", TrueFalse(item.m_bIsIniNewer), L", "});
}

bool InWaitingList(const std::vector<std::wstring>& waiting, int itemNo) {
  const std::wstring number = FormatW(L"%d", itemNo);
  for (const std::wstring& entry : waiting) {
    if (EqualsNoCase(entry, number)) return true;
  }
  return false;
}

enum class RowKind { kNone, kOffered, kInstalled };

RowKind DecideRow(const MainWindowState& window, const CItem& item) {
  const bool suits = item.m_bIsDeviceExist && item.m_bIsOSVersionAppropriate && item.m_bIsLanguageIDAppropriate;
  if (!suits) return RowKind::kNone;
  if (item.m_bIsIniNewer) return RowKind::kOffered;
  return window.m_bIsInAdvanceMode ? RowKind::kInstalled : RowKind::kNone;
}

// An offered row keeps the item's own tick unless the view applies a toggle.
bool OfferedTick(const MainWindowState& window, const CItem& item, const std::wstring& mode) {
  if (mode == L"SelectAll") return window.m_bSelectAll;
  if (mode == L"Driver" && window.sListMode == L"AllDriver") return window.m_bAllDriver;
  if (mode == L"Application" && window.sListMode == L"AllApplication") return window.m_bAllApplication;
  return item.m_bChecked;
}

void AddRow(MainWindowState& window, CItem& item, RowKind kind, bool tick) {
  ListModel& list = window.m_listctrl;
  const int index = list.RowCount();
  const bool even = index % 2 == 0;
  const Rgb text = even ? kEvenText : kOddText;
  const Rgb back = even ? kEvenBack : kOddBack;
  list.InsertRow(index, text, back);
  ListRow& row = list.rows[index];
  item.m_nListRow = index;
  item.m_bChecked = tick;
  row.itemNo = item.m_nItemNo;
  row.checked = tick;
  row.enabled = kind == RowKind::kOffered;
  row.cells[0].text = item.m_sTitle;
  row.cells[1].text = item.m_sDisplayVersion;
  if (kind == RowKind::kInstalled) {
    row.cells[kStatusColumn].text = L"Installed";
  } else {
    row.cells[kStatusColumn].textColour = back;  // the empty status cell shows nothing
  }
}

void ListItem(MainWindowState& window, CItem& item, const std::wstring& mode,
              const std::vector<std::wstring>& waiting) {
  std::wstring status = StatusText(item);
  if (window.m_bShowItemStatus) ShowWindowMessage(status, kMbOk);
  const bool inWaitingList = !waiting.empty() && InWaitingList(waiting, item.m_nItemNo);
  if (inWaitingList) item.m_bIsIniNewer = true;
  status += inWaitingList ? L"bIsInWaitingList : 1, " : L"bIsInWaitingList : 0, ";
  Log(L"[PutCtrlListItemIntoList] ");
  AppendLogText(status + L"\r\n");

  MoreCheckIfRun(window.m_szMediaRoot, item);

  const RowKind kind = DecideRow(window, item);
  if (kind == RowKind::kNone) return;
  bool tick = inWaitingList;
  if (!window.m_bIsResume) tick = kind == RowKind::kOffered ? OfferedTick(window, item, mode) : false;
  AddRow(window, item, kind, tick);
}

}  // namespace

void PutCtrlListItemIntoList(MainWindowState& window, const std::wstring& mode, const std::wstring& subMode) {
  AppendLogText(L"\r\n");
  Log(L"[PutCtrlListItemIntoList] PutCtrlListItemIntoList function\r\n");
  const std::wstring waitingText = GetContinueInstallList(window);
  std::vector<std::wstring> waiting;
  if (!waitingText.empty()) {
    SplitByDelimiter(waiting, waitingText, L'@');
    Log(L"[PutCtrlListItemIntoList] sWaitingInstallList: ");
    AppendLogText(waitingText);
    AppendLogText(L"\r\n");
  }

  window.m_listctrl.DeleteAllRows();
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) item->m_nListRow = -1;
  Log(FormatW(L"[PutCtrlListItemIntoList] sListMode : %ls, ", mode.c_str()));
  AppendLogText(waitingText);
  AppendLogText(L"\r\n");

  for (CItem* item : Candidates(window, mode, subMode)) ListItem(window, *item, mode, waiting);
  Sys().view->RedrawList();

  // An empty view shows what suits the machine and is installed already.
  if (window.m_listctrl.RowCount() == 0 && !window.m_bIsInAdvanceMode) {
    Log(L"[PutCtrlListItemIntoList] m_listctrl.GetItemCount() == 0) && m_bIsInAdvanceMode == false\r\n");
    if (window.sListMode == L"SelectAll") window.m_bIsAllInstalled = true;
    window.m_bIsInAdvanceMode = true;
    WhatCanShowOnListCtrl(window, mode, subMode);
    window.m_bIsInAdvanceMode = false;
  }

  if (window.m_bIsResume) OnBnClickedBtnInstall(window);
}

}  // namespace quorvel
