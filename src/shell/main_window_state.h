// What the main window knows during a run, kept apart from drawing so that the
// start-up pipeline can run against a simulated machine.
#pragma once

#include <memory>
#include <string>

#include "catalog/item.h"
#include "shell/display_variant.h"

namespace quorvel {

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
};

}  // namespace quorvel
