#include "shell/pipeline.h"

#include "catalog/catalog_loader.h"
#include "catalog/rules.h"
#include "catalog/software_catalog.h"
#include "log/log.h"
#include "platform/platform.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "probe/machine_gate.h"
#include "probe/os_info.h"
#include "probe/suitability.h"
#include "selection/list_population.h"
#include "session/interface_texts.h"
#include "shell/early_checks.h"
#include "shell/interface_look.h"
#include "shell/needing_path.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

constexpr wchar_t kWindowTitle[] = L"Morvant Installation Wizard";
constexpr size_t kClassNameChars = 63;

// Each step is on record in the main log once it is done.
void StepDone(const wchar_t* line) { WriteLogLine(MainLogPath(), line); }

// From the device step on, a blank line sets each step apart.
void StepDoneApart(const wchar_t* line) {
  AppendLogText(L"\r\n");
  StepDone(line);
}

// The words and pictures are decided here; the window draws them.
void InitUI(MainWindowState& window) {
  LoadMessageTexts(window);
  ApplyInterfaceTexts(window);
  ApplySkinPictures(window, Sys().system->Screen());
  Sys().view->InitUI(window.variant->number);
}

// The splash runs in its own thread and chose its variant by itself, so the
// same rule is evaluated again to find it.
void ClosePleaseWait() {
  const ScreenInfo screen = Sys().system->Screen();
  Sys().view->CloseSplash(ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height).number);
}

}  // namespace

void InitVariables(MainWindowState& window) {
  // The OS information block and the item list.
  window.m_szOSVersion.clear();
  window.m_bIs64BitOS = false;
  window.m_szUILanguageCode.clear();
  window.m_strDMIModel.clear();
  window.m_szOSTag.clear();
  window.m_szOSLanguageTag.clear();
  window.m_items.Clear();
  window.m_nItemQuantity = 0;

  window.m_sWindowTitle = kWindowTitle;
  window.m_sWindowClassName = std::wstring(window.variant->className).substr(0, kClassNameChars);
  Sys().view->SetWindowText(window.m_sWindowTitle);

  window.m_hWorkerThread = 0;
  window.sListMode = L"SelectAll";
  window.m_bIsInAdvanceMode = false;
  window.m_bIsAllInstalled = false;
  window.m_bIsResume = false;
  window.m_bIsRescan = false;
  window.m_bSelectAll = false;
  window.m_bAllDriver = false;
  window.m_bAllApplication = false;
  window.m_bIsCatalogShown = true;
  window.m_bIsFirstFill = true;

  window.m_bIsInstalling = false;
  window.m_bIsMinimized = false;
}

void Get_Cmd_Line_Param(MainWindowState& window, const std::vector<std::wstring>& arguments) {
  window.m_bShowOS = false;
  window.m_bShowErrorMessage = false;
  window.m_bShowItemStatus = false;
  window.m_bShowItemVersionStatus = false;
  const struct {
    const wchar_t* name;
    bool MainWindowState::*option;
  } options[] = {
      {L"ShowOS", &MainWindowState::m_bShowOS},
      {L"ShowErrorMessage", &MainWindowState::m_bShowErrorMessage},
      {L"ShowItemStatus", &MainWindowState::m_bShowItemStatus},
      {L"ShowItemVersionStatus", &MainWindowState::m_bShowItemVersionStatus},
  };
  for (const std::wstring& argument : arguments) {
    for (const auto& o : options) {
      if (EqualsNoCase(argument, o.name)) window.*o.option = true;
    }
  }
}

bool EvaluateMachineAndItems(MainWindowState& window) {
  GetOSPlatformInfo(window);
  StepDone(L"[OnInitDialog] GetOSPlatformInfo done!\r\n");
  InitUI(window);
  StepDone(L"[OnInitDialog] InitUI done!\r\n");
  // A refusal has shown its message and posted the quit message; the window
  // ends when its message loop starts, so the remaining steps run regardless.
  const bool served = IsMorvantMachineAndOSVersion(window);
  StepDone(L"[OnInitDialog] IsMorvantMachineAndOSVersion done!\r\n");
  GetAllItem(window);
  StepDone(L"[OnInitDialog] GetAllItem done !\r\n");
  GetCatalogItem(window);
  StepDone(L"[OnInitDialog] GetCatalogItem done !\r\n");
  VerifyAllDevicesExistStatus(window);
  StepDoneApart(L"[OnInitDialog] VerifyAllDevicesExistStatus done!\r\n");
  VerifyAllItemsVersionStatus(window);
  StepDoneApart(L"[OnInitDialog] VerifyAllItemsVersionStatus done!\r\n");
  CheckingRule(window);
  StepDoneApart(L"[OnInitDialog] CheckingRule done!\r\n");
  VerifyAllItemsOSVersionAppropriate(window);
  StepDoneApart(L"[OnInitDialog] VerifyAllItemsOSVersionAppropriate done!\r\n");
  VerifyAllItemsLanguageIDAppropriate(window);
  StepDoneApart(L"[OnInitDialog] VerifyAllItemsLanguageIDAppropriate done!\r\n");
  CheckVisibleAndInvisible(window);
  StepDoneApart(L"[OnInitDialog] CheckVisibleAndInvisible done!\r\n");
  return served;
}

bool RunInitialisationPipeline(MainWindowState& window, const std::vector<std::wstring>& arguments) {
  InitVariables(window);
  StepDone(L"[OnInitDialog] InitVariables done!\r\n");
  Get_Cmd_Line_Param(window, arguments);
  StepDone(L"[OnInitDialog] Get_Cmd_Line_Param done!\r\n");
  GetAllNeedingPath(window);
  StepDone(L"[OnInitDialog] GetAllNeedingPath done!\r\n");
  const bool served = EvaluateMachineAndItems(window);
  InitListCtrl(window);
  StepDoneApart(L"[OnInitDialog] InitListCtrl done!\r\n");
  window.sListMode = L"SelectAll";
  WhatCanShowOnListCtrl(window, L"SelectAll", L"SelectAll");
  StepDoneApart(L"[OnInitDialog] WhatCanShowOnListCtrl done!\r\n");
  ClosePleaseWait();
  StepDoneApart(L"[OnInitDialog] Close PleaseWait dialog done!\r\n");
  // The version step has asked whatever was started ahead for it.
  EndEarlyChecks();
  return served;
}

}  // namespace quorvel
