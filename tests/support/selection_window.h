// A main window on a simulated machine with a medium on drive D: the software
// catalogs Driver, Multimedia and Utility, the interface texts the list needs,
// and items made by hand, for the list and selection tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "catalog/software_catalog.h"
#include "selection/list_population.h"
#include "session/control_ids.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "support/item_factory.h"
#include "support/log_capture.h"

namespace quorvel::testing {

enum class Offer { kOffered, kInstalled, kUnsuitable };

class SelectionWindowTest : public LoggedSimTest {
 protected:
  SelectionWindowTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) {
    window_.m_szMediaRoot = L"D:";
    window_.m_szCatalogFilePath = L"D:\\Lib\\OMNIRUN.INI";
    window_.m_szSoftwareCatalogPath = L"D:\\Lib\\SOFTWARECATALOG.INI";
    window_.m_sTextChooseOne = L"Choose at least one item.";
    window_.m_sTextInstallNow = L"Install the chosen items now?";
    WriteFile(L"D:\\lib\\Language.ini", "[ENG]\r\nNOITEMS=Nothing to install\r\nSELECT3=item\r\nSELECT3S=items\r\n");
    WriteFile(L"D:\\Lib\\SoftwareCatalog.ini",
              "[SoftwareCatalog]\r\nItem1=Driver\r\nItem2=Multimedia\r\nItem3=Utility\r\n");
    GetCatalogItem(window_);
  }

  // An item of the catalog with the flags its evaluation would have left.
  CItem& Add(int itemNo, const std::wstring& catalog, const std::wstring& title, Offer offer,
             const std::wstring& sizeKb = L"0") {
    auto item = MakeItem(itemNo, catalog == L"Driver" ? kTypeDriver : kTypeRecommendedApplication, title, {});
    item->m_sCatalog = catalog;
    item->m_sDisplayVersion = L"1.0." + std::to_wstring(itemNo);
    item->m_sFileSize = sizeKb;
    item->m_bIsDeviceExist = true;
    item->m_bIsOSVersionAppropriate = offer != Offer::kUnsuitable;
    item->m_bIsLanguageIDAppropriate = true;
    item->m_bIsIniNewer = offer != Offer::kInstalled;
    return *window_.m_items.Append(std::move(item));
  }

  // Three drivers (1-3) and two applications (4 Multimedia, 5 Utility), all offered.
  void AddThreeDriversAndTwoApplications() {
    Add(1, L"Driver", L"Chipset", Offer::kOffered, L"512");
    Add(2, L"Driver", L"Audio", Offer::kOffered, L"1000");
    Add(3, L"Driver", L"Network", Offer::kOffered, L"2048");
    Add(4, L"Multimedia", L"Player", Offer::kOffered, L"4096");
    Add(5, L"Utility", L"Power Manager", Offer::kOffered, L"1024");
  }

  // The list's first fill, as the start-up does it.
  void FirstFill() {
    window_.sListMode = L"SelectAll";
    WhatCanShowOnListCtrl(window_, L"SelectAll", L"SelectAll");
  }

  std::vector<std::wstring> Titles() const {
    std::vector<std::wstring> titles;
    for (const ListRow& row : window_.m_listctrl.rows) titles.push_back(row.cells[0].text);
    return titles;
  }
  std::vector<int> TickedItems() const {
    std::vector<int> ticked;
    for (const ListRow& row : window_.m_listctrl.rows) {
      if (row.checked) ticked.push_back(row.itemNo);
    }
    return ticked;
  }
  std::wstring Text(int controlId) const { return window_.m_controls.Get(controlId).text; }
  std::wstring Picture(int controlId) const { return window_.m_controls.Get(controlId).pictureNormal; }
  static std::wstring Skin(const std::wstring& file) { return L"D:\\Lib\\Image\\" + file; }
  // The lines of the main log without their time, from the given line on.
  std::vector<std::wstring> LogLinesFrom(size_t first) {
    std::vector<std::wstring> lines = MainLogLines();
    return std::vector<std::wstring>(lines.begin() + static_cast<long>(std::min(first, lines.size())), lines.end());
  }
  bool LogHas(const std::wstring& line) {
    const auto lines = MainLogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  MainWindowState window_;
};

}  // namespace quorvel::testing
