#include "selection/list_population.h"

#include "catalog/catalog_loader.h"
#include "catalog/rules.h"
#include "platform/platform.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "probe/suitability.h"
#include "selection/selection_rules.h"
#include "selection/skin_picture.h"
#include "session/interface_texts.h"

namespace quorvel {

namespace {

// Pixels kept free right of the status column, per display variant 1 to 5.
constexpr int kStatusMargin[] = {30, 25, 26, 21, 22};

}  // namespace

int ListFontHeight(const DisplayVariant& variant) { return variant.windowWidth > 734 ? 48 : 35; }
int ListStatusMargin(const DisplayVariant& variant) { return kStatusMargin[variant.number - 1]; }

void InitListCtrl(MainWindowState& window) {
  window.m_listLook.backgroundPicture = SkinPicture(window, L"list_BG.bmp");
  window.m_listLook.fontHeight = ListFontHeight(*window.variant);
  window.m_listLook.statusMargin = ListStatusMargin(*window.variant);
  window.m_listctrl.columnCount = kListColumns;
  window.m_listctrl.emptyText = ReadInterfaceText(window.m_szMediaRoot, L"NOITEMS");
  Sys().view->InitListCtrl(window.variant->number);
}

void WhatCanShowOnListCtrl(MainWindowState& window, const std::wstring& mode, const std::wstring& subMode) {
  UpdateToggles(window, mode);
  PutCtrlListItemIntoList(window, mode, subMode);
  UpdateSelectedCount(window);
  UpdateSelectedSize(window);
  // The first refresh after start-up derives the toggles from the ticks the
  // fill gave; later ones show the toggles as they are.
  if (window.m_bIsFirstFill) {
    DeriveTickStates(window);
  } else {
    ApplyTickPictures(window);
  }
  UpdateCatalogButtons(window);
}

void RefreshAfterInstall(MainWindowState& window) {
  // The worker's handle is only forgotten here: the worker has ended and the
  // window closes nothing it did not open. The software catalogs stay.
  window.m_items.Clear();
  window.m_nItemQuantity = 0;
  window.m_hWorkerThread = 0;
  window.m_bIsInAdvanceMode = false;
  window.m_bIsRescan = false;

  GetAllItem(window);
  VerifyAllDevicesExistStatus(window);
  VerifyAllItemsVersionStatus(window);
  // The rules decide whether a driver is still wanted: without them a fresh
  // record says no, and a driver whose installation failed would be listed
  // as installed.
  CheckingRule(window);
  VerifyAllItemsOSVersionAppropriate(window);
  VerifyAllItemsLanguageIDAppropriate(window);
  CheckVisibleAndInvisible(window);
  WhatCanShowOnListCtrl(window, L"Install", L"Install");
}

}  // namespace quorvel
