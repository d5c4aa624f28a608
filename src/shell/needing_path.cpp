#include "shell/needing_path.h"

#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {

std::wstring MediaRootOf(const std::wstring& moduleFileName) {
  const size_t slash = moduleFileName.find_last_of(L'\\');
  return slash == std::wstring::npos ? moduleFileName : moduleFileName.substr(0, slash);
}

std::wstring CatalogFilePathOf(const std::wstring& mediaRoot) {
  return FormatW(L"%ls\\Lib\\%ls", mediaRoot.c_str(), L"OMNIRUN.INI");
}

void GetAllNeedingPath(MainWindowState& window) {
  const Platform& sys = Sys();
  window.m_szMediaRoot = MediaRootOf(sys.system->ModuleFileName().value_or(std::wstring()));
  window.m_szWindowsFolder = sys.system->WindowsFolder();
  window.m_szSystemFolder = sys.system->SystemFolder();
  window.m_szCatalogFilePath = CatalogFilePathOf(window.m_szMediaRoot);
  window.m_szSoftwareCatalogPath = FormatW(L"%ls\\Lib\\%ls", window.m_szMediaRoot.c_str(), L"SOFTWARECATALOG.INI");
  sys.files->SetCurrentFolder(window.m_szMediaRoot);
}

}  // namespace quorvel
