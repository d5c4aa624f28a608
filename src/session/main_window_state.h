// What the main window knows during a run, kept apart from drawing so that the
// start-up pipeline can run against a simulated machine.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "records/item.h"
#include "session/display_variant.h"
#include "session/list_model.h"
#include "session/window_controls.h"

namespace quorvel {

// The window's face: the skin picture and where the window stands on the screen.
struct SkinLook {
  std::wstring picture;  // BG.bmp of the variant's image folder
  int width = 0;         // the skin's size is the window's size
  int height = 0;
  int left = 0;          // centred on the primary screen
  int top = 0;
};

// The item list's own look, set once before its first fill.
struct ListLook {
  std::wstring backgroundPicture;  // tiled under the rows
  int fontHeight = 0;              // of the rows' Arial bold font, in pixels
  int statusMargin = 0;            // kept free right of the status column
};

struct MainWindowState {
  explicit MainWindowState(const DisplayVariant& v) : variant(&v) {}

  const DisplayVariant* variant;
  std::wstring m_sStartBanner;   // kept to close the run in the log

  // Paths.
  std::wstring m_szMediaRoot;          // folder of the program's file, no trailing backslash
  std::wstring m_szWindowsFolder;
  std::wstring m_szSystemFolder;
  std::wstring m_szCatalogFilePath;    // <media root>\Lib\OMNIRUN.INI
  std::wstring m_szSoftwareCatalogPath;  // <media root>\Lib\SOFTWARECATALOG.INI

  // Command-line show options: each adds diagnostic message boxes.
  bool m_bShowOS = false;
  bool m_bShowErrorMessage = false;
  bool m_bShowItemStatus = false;
  bool m_bShowItemVersionStatus = false;

  // The nine message texts of Language.ini, in the user's interface language.
  std::wstring m_sTextInstalling;
  std::wstring m_sTextDone;
  std::wstring m_sTextFailed;
  std::wstring m_sTextNotSuitable;
  std::wstring m_sTextInstallNow;
  std::wstring m_sTextChooseOne;
  std::wstring m_sTextReboot;
  std::wstring m_sTextWrongType;
  std::wstring m_sTextCancelInstall;

  // The Language.ini section of the user's interface language, such as "ENG".
  std::wstring m_sLanguageTag;

  // Machine profile.
  std::wstring m_szOSVersion;       // such as WNT_6.1_PROFESSIONAL
  bool m_bIs64BitOS = false;
  std::wstring m_szUILanguageCode;  // four lower-case hexadecimal digits
  std::wstring m_strDMIModel;
  std::wstring m_szOSTag;
  std::wstring m_szOSLanguageTag;

  // Catalog.
  int m_nItemQuantity = 0;
  CItemChain m_items;
  std::unique_ptr<CCatalog> m_pCatalogList;

  // Window identity and the flags that InitVariables sets for a new run.
  bool m_bFirstErase = false;            // set at the end of the construction
  std::wstring m_sWindowTitle;           // "Morvant Installation Wizard", also the window text
  std::wstring m_sWindowClassName;       // as the system reports it, at most 63 characters
  uintptr_t m_hWorkerThread = 0;         // the installation worker, 0 when none was started
  std::wstring sListMode = L"SelectAll"; // the last view button pressed
  bool m_bIsInAdvanceMode = false;       // list also the items that need nothing, as "Installed"
  bool m_bIsAllInstalled = false;        // the SELECTALL view had nothing to offer
  bool m_bIsResume = false;              // a waiting list from before a restart is pending
  // The resume key was read by this run. It stays in the registry until the
  // installation ends, but later list fills of the run find nothing to resume.
  bool m_bResumeKeyRead = false;
  // This run resumes the installation of that key: the key and the logon hook
  // that brings the program back stay until the installation ends (or the
  // next restart replaces them), so that a power loss before then resumes.
  bool m_bResumeKeyHeld = false;
  bool m_bIsRescan = false;              // an installed item asked for the machine to be evaluated again
  bool m_bSelectAll = false;             // the three tick toggles of the selection
  bool m_bAllDriver = false;
  bool m_bAllApplication = false;
  bool m_bIsCatalogShown = true;         // the six catalog buttons are visible
  bool m_bIsFirstFill = true;            // the next list fill applies the default selection
  bool m_bIsInstalling = false;          // an installation is being prepared or runs
  bool m_bIsMinimized = false;           // the window was minimised during this run

  // The list and the other controls as the window shows them.
  ListModel m_listctrl;
  ListLook m_listLook;
  WindowControls m_controls;
  SkinLook m_skin;
  bool m_bAllDriverDisabled = false;       // the drivers tick shows its disabled picture, for good
  bool m_bAllApplicationDisabled = false;  // the same for the applications tick

  // The controls an installation freezes, as they were before it: given back
  // when the installation ends with the window open (after a rescan, or when
  // the worker cannot start).
  ControlState m_installBefore;
  std::map<int, bool> m_enabledBeforeInstall;

  // The installation under way.
  int m_nCurrentRow = -1;          // list row the worker is processing; the timer draws its progress
  int m_nProgressCounter = 0;      // 1 .. 99, 0, 1, ... on each tick of the progress timer
  std::wstring sRestartInstallList;  // item numbers still to install after a restart, joined by "@"
};

}  // namespace quorvel
