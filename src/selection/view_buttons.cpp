#include "log/log.h"
#include "platform/platform.h"
#include "selection/list_population.h"
#include "selection/selection_rules.h"
#include "selection/skin_picture.h"
#include "session/control_ids.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

struct ViewButton {
  std::wstring listMode;
  std::wstring mode;
  std::wstring subMode;
  std::wstring logLine;
};

bool FindViewButton(int controlId, ViewButton& button) {
  switch (controlId) {
    case kIdcSelectAll:
      button = {L"SelectAll", L"SelectAll", L"SelectAll", L"[OnBnClicked] SelectAll done!\r\n"};
      return true;
    case kIdcDriver:
      button = {L"Driver", L"Driver", L"Driver", L"[OnBnClicked] Driver done!\r\n"};
      return true;
    case kIdcDriverTick:
      button = {L"AllDriver", L"Driver", L"Driver", L"[OnBnClicked] All driver done!\r\n"};
      return true;
    case kIdcApplication:
      button = {L"Application", L"Application", L"Application", L"[OnBnClicked] Application done!\r\n"};
      return true;
    case kIdcApplicationTick:
      button = {L"AllApplication", L"Application", L"Application", L"[OnBnClicked] All application done!\r\n"};
      return true;
    default:
      break;
  }
  if (controlId < kIdcCatalogFirst || controlId > kIdcCatalogLast) return false;
  const std::wstring key = FormatW(L"Item%d", controlId - kIdcCatalogFirst + 2);
  button = {key, L"Catalog", key, FormatW(L"[OnBnClicked] %ls done!\r\n", key.c_str())};
  return true;
}

}  // namespace

void OnViewButton(MainWindowState& window, int controlId) {
  ViewButton button;
  if (!FindViewButton(controlId, button)) return;
  window.sListMode = button.listMode;
  WhatCanShowOnListCtrl(window, button.mode, button.subMode);
  AppendLogText(L"\r\n");
  WriteLogLine(MainLogPath(), button.logLine);
}

void OnBnClickedBtnOption(MainWindowState& window) {
  window.m_bIsCatalogShown = !window.m_bIsCatalogShown;
  for (int id = kIdcCatalogFirst; id <= kIdcCatalogLast; ++id) {
    window.m_controls[id].visible = window.m_bIsCatalogShown;
    Sys().view->RedrawControl(id);
  }
  SetAllPictures(window, kIdcOption, SkinPicture(window, window.m_bIsCatalogShown ? L"arrow-1.bmp" : L"arrow-2.bmp"));
  Sys().view->RedrawControl(kIdcOption);
  Sys().view->RedrawSkin();
  OnViewButton(window, kIdcApplication);
}

void OnListClick(MainWindowState& window) {
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (window.m_listctrl.IsValidRow(item->m_nListRow)) {
      item->m_bChecked = window.m_listctrl.rows[item->m_nListRow].checked;
    }
  }
  UpdateSelectedCount(window);
  UpdateSelectedSize(window);
  DeriveTickStates(window);
}

}  // namespace quorvel
