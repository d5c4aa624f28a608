#include "catalog/software_catalog.h"

#include "catalog/value_rule.h"
#include "ini/ini_cache.h"
#include "text/wide_text.h"

namespace quorvel {

void GetCatalogItem(MainWindowState& window) {
  window.m_pCatalogList.reset();
  const auto file = LoadIniFile(window.m_szSoftwareCatalogPath);
  CCatalog* tail = nullptr;
  for (int k = 1;; ++k) {
    std::wstring name = ReadCatalogValue(file.get(), L"SoftwareCatalog", FormatW(L"Item%d", k));
    if (name.empty()) break;
    tail = AppendToChain(window.m_pCatalogList, tail, std::make_unique<CCatalog>(std::move(name)));
  }
}

std::wstring ReadSoftwareCatalogName(const std::wstring& softwareCatalogPath, int keyNumber) {
  const auto file = LoadIniFile(softwareCatalogPath);
  return ReadCatalogValue(file.get(), L"SoftwareCatalog", FormatW(L"Item%d", keyNumber));
}

}  // namespace quorvel
