#include "selection/selection_rules.h"

#include "platform/platform.h"
#include "selection/skin_picture.h"
#include "session/control_ids.h"
#include "session/interface_texts.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

bool IsDriver(const CItem& item) { return item.m_sCatalog == L"Driver"; }

bool IsListed(const MainWindowState& window, const CItem& item) {
  return window.m_listctrl.IsValidRow(item.m_nListRow);
}

bool IsOffered(const CItem& item) { return item.m_bIsDeviceExist && item.m_bIsIniNewer; }

void SetLabel(MainWindowState& window, int controlId, const std::wstring& text) {
  window.m_controls[controlId].text = text;
  Sys().view->RedrawControl(controlId);
}

void SetCheckPicture(MainWindowState& window, int controlId, const wchar_t* file) {
  window.m_controls[controlId].pictureNormal = SkinPicture(window, file);
  Sys().view->RedrawControl(controlId);
}

const wchar_t* GroupTickPicture(bool on, bool disabled) {
  if (disabled) return L"check_box_DISABLE.bmp";
  return on ? L"check_box_click.bmp" : L"check_box_normal.bmp";
}

struct GroupCounts {
  int tickedDrivers = 0;
  int tickedApplications = 0;
  int untickedDrivers = 0;
  int untickedApplications = 0;
  int listedDrivers = 0;
  int listedApplications = 0;
  int offeredUnticked = 0;
};

// Counts the groups and turns off the toggle of a group that has an offered
// item left unticked.
GroupCounts CountGroups(MainWindowState& window) {
  GroupCounts c;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    const bool driver = IsDriver(*item);
    if (item->m_bChecked) {
      ++(driver ? c.tickedDrivers : c.tickedApplications);
    } else {
      ++(driver ? c.untickedDrivers : c.untickedApplications);
      if (IsOffered(*item)) {
        ++c.offeredUnticked;
        (driver ? window.m_bAllDriver : window.m_bAllApplication) = false;
      }
    }
    if (IsListed(window, *item)) ++(driver ? c.listedDrivers : c.listedApplications);
  }
  return c;
}

// The rules for one group: its toggle and whether its tick is disabled.
struct Group {
  bool& toggle;
  bool& disabled;
  const wchar_t* view;     // "Driver" or "Application"
  const wchar_t* allView;  // "AllDriver" or "AllApplication"
  int listed;
  int ticked;
  int unticked;
};

void ApplyGroupRules(MainWindowState& window, Group& group, bool noOtherTicked, bool& otherToggle) {
  const std::wstring& mode = window.sListMode;
  if (group.listed == 0) {
    if (mode == L"SelectAll") {
      group.disabled = true;
      group.toggle = false;
    }
    if (mode == group.view || mode == group.allView) group.toggle = false;
    if (group.ticked == 0) group.toggle = false;
    if (noOtherTicked) otherToggle = false;
  }
  if (group.ticked == 0 && group.unticked == 0) {
    group.disabled = true;
    group.toggle = false;
  }
}

}  // namespace

void UpdateToggles(MainWindowState& window, const std::wstring& mode) {
  if (mode == L"SelectAll") {
    const bool on = !window.m_bSelectAll;
    window.m_bSelectAll = window.m_bAllDriver = window.m_bAllApplication = on;
  }
  if (mode == L"Driver" && window.sListMode == L"AllDriver") {
    window.m_bAllDriver = !window.m_bAllDriver;
    if (!window.m_bAllDriver) window.m_bSelectAll = false;
  }
  if (mode == L"Application" && window.sListMode == L"AllApplication") {
    window.m_bAllApplication = !window.m_bAllApplication;
    if (!window.m_bAllApplication) window.m_bSelectAll = false;
  }
  // The first refresh derives the toggles from the ticks instead.
  if (window.m_bIsFirstFill) return;
  const std::wstring& view = window.sListMode;
  if (view == L"SelectAll") {
    window.m_bAllDriver = window.m_bAllApplication = window.m_bSelectAll;
  } else if (view == L"AllDriver" || view == L"AllApplication") {
    window.m_bSelectAll = window.m_bAllDriver && window.m_bAllApplication;
  } else {
    return;
  }
  ApplyTickPictures(window);
}

void UpdateSelectedCount(MainWindowState& window) {
  int count = 0;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (item->m_bChecked) ++count;
  }
  SetLabel(window, kIdcSelectedCount, FormatW(L"%d", count));
  SetLabel(window, kIdcSelectedWord, ReadInterfaceText(window.m_szMediaRoot, count < 2 ? L"SELECT3" : L"SELECT3S"));
}

void UpdateSelectedSize(MainWindowState& window) {
  long long kilobytes = 0;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (item->m_bChecked) kilobytes += ParseDecimalInt(item->m_sFileSize.str());
  }
  const FormattedSize size = FormatSize(kilobytes);
  SetLabel(window, kIdcSizeNumber, size.number);
  SetLabel(window, kIdcSizeUnit, size.unit);
}

void DeriveTickStates(MainWindowState& window) {
  const std::wstring& view = window.sListMode;
  if (view != L"SelectAll" && view != L"AllDriver" && view != L"AllApplication" && view != L"Driver" &&
      view != L"Application") {
    return;
  }
  window.m_bSelectAll = window.m_bAllDriver = window.m_bAllApplication = true;
  window.m_bIsFirstFill = false;
  const GroupCounts c = CountGroups(window);

  const int choosable = c.tickedDrivers + c.tickedApplications + c.offeredUnticked;
  window.m_controls[kIdcInstall].enabled = choosable > 0 && view != L"Install";
  Sys().view->RedrawControl(kIdcInstall);

  Group drivers{window.m_bAllDriver, window.m_bAllDriverDisabled, L"Driver", L"AllDriver",
                c.listedDrivers, c.tickedDrivers, c.untickedDrivers};
  Group applications{window.m_bAllApplication, window.m_bAllApplicationDisabled, L"Application", L"AllApplication",
                     c.listedApplications, c.tickedApplications, c.untickedApplications};
  ApplyGroupRules(window, drivers, c.tickedApplications == 0, window.m_bAllApplication);
  ApplyGroupRules(window, applications, c.tickedDrivers == 0, window.m_bAllDriver);
  if (view == L"SelectAll" && window.m_bIsAllInstalled) {
    window.m_bAllDriverDisabled = window.m_bAllApplicationDisabled = true;
    window.m_bAllDriver = window.m_bAllApplication = false;
  }
  if (window.m_listctrl.RowCount() == 0) {
    if (view == L"Driver" || view == L"AllDriver") window.m_bAllDriver = false;
    if (view == L"Application" || view == L"AllApplication") window.m_bAllApplication = false;
  }
  window.m_bSelectAll = window.m_bAllDriver && window.m_bAllApplication;
  ApplyTickPictures(window);
}

void ApplyTickPictures(MainWindowState& window) {
  const bool anyDisabled = window.m_bAllDriverDisabled || window.m_bAllApplicationDisabled;
  const wchar_t* selectAll = anyDisabled         ? L"select_all_disable.bmp"
                             : window.m_bSelectAll ? L"select_all_click.bmp"
                                                   : L"select_all_normal.bmp";
  SetCheckPicture(window, kIdcSelectAll, selectAll);
  SetCheckPicture(window, kIdcDriverTick, GroupTickPicture(window.m_bAllDriver, window.m_bAllDriverDisabled));
  SetCheckPicture(window, kIdcApplicationTick,
                  GroupTickPicture(window.m_bAllApplication, window.m_bAllApplicationDisabled));
}

void UpdateCatalogButtons(MainWindowState& window) {
  static constexpr const wchar_t* kPictureStems[] = {L"Mult", L"System_tool", L"net", L"Backup", L"safety", L"Word"};
  for (int k = 0; k < 6; ++k) {
    const int id = kIdcCatalogFirst + k;
    const std::wstring stem = kPictureStems[k];
    const std::wstring pressed = SkinPicture(window, (stem + L"_press.bmp").c_str());
    ControlState& button = window.m_controls[id];
    // The chosen catalog's caption stands out in the accent blue on its pressed
    // picture; the others read dark grey, as the view buttons do.
    button.look.hasColour = true;
    if (window.sListMode == FormatW(L"Item%d", k + 2)) {
      button.look.colour = {54, 146, 217};
      button.pictureNormal = button.pictureHover = button.picturePressed = pressed;
    } else {
      button.look.colour = {55, 55, 55};
      button.pictureNormal = SkinPicture(window, (stem + L"_normal.bmp").c_str());
      button.pictureHover = SkinPicture(window, (stem + L"_hover.bmp").c_str());
      button.picturePressed = pressed;
    }
    Sys().view->RedrawControl(id);
  }
}

}  // namespace quorvel
