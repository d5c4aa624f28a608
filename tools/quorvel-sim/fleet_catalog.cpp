/*
 * Reads the model and word size limits of a medium's items directly from its host files and uses
 * them to explain why a machine did not load an item. ReadCatalogScopes gathers the cleaned values
 * once for a medium, and NotLoadedReason then tests one item's values against one machine. The
 * catalog's text is decoded under the platform in force, so the caller installs one first.
 */
#include "fleet_catalog.h"

#include <fstream>
#include <sstream>

#include "ini/ini_document.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

// The host file of a medium path, found without regard to case as the
// simulated machine finds it.
fs::path FindNoCase(const fs::path& folder, const std::vector<std::wstring>& parts) {
  fs::path at = folder;
  for (const auto& part : parts) {
    std::error_code ec;
    fs::path found;
    // With ec, a folder that cannot be read counts as empty, and the search ends with an empty
    // path.
    for (const auto& entry : fs::directory_iterator(at, ec)) {
      if (EqualsNoCase(FromUtf8(entry.path().filename().string()), part)) {
        found = entry.path();
        break;
      }
    }
    if (found.empty()) return {};
    at = found;
  }
  return at;
}

// A missing key and an empty value both give an empty text. The quotes come off before the cut at
// ';', so "A;B" in quotes becomes A.
std::wstring CatalogValue(const IniDocument& catalog, const std::wstring& section, const wchar_t* key) {
  const std::optional<std::wstring> raw = catalog.Find(section, key);
  if (!raw) return std::wstring();
  std::wstring value = *raw;
  if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') value = value.substr(1, value.size() - 2);
  // The program drops everything from a ';' on.
  const size_t semicolon = value.find(L';');
  if (semicolon != std::wstring::npos) value.resize(semicolon);
  return TrimWhite(value);
}

}  // namespace

std::map<int, CatalogItemScope> ReadCatalogScopes(const fs::path& medium) {
  std::map<int, CatalogItemScope> scopes;
  const fs::path file = FindNoCase(medium, {L"Lib", L"Omnirun.ini"});
  if (file.empty()) return scopes;
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const IniDocument catalog = IniDocument::ParseBytes(bytes.str());
  const int quantity = ParseDecimalInt(CatalogValue(catalog, L"Items", L"Item_Quantity"));
  // The upper bound limits the work when the catalog states a huge quantity; zero or less gives no
  // items.
  for (int n = 1; n <= quantity && n <= 100000; ++n) {
    const std::wstring section = L"Item_" + DecimalText(n);
    scopes[n] = CatalogItemScope{CatalogValue(catalog, section, L"Model"), CatalogValue(catalog, section, L"System_Type")};
  }
  return scopes;
}

std::string NotLoadedReason(const CatalogItemScope& scope, const std::string& model, bool is64) {
  // Expects wanted in capitals. For "ab12, CD34" and CD34, the first piece fails, start moves past
  // the comma, and the second matches once trimmed.
  const auto names = [](const std::wstring& list, const std::wstring& wanted) {
    size_t start = 0;
    for (;;) {
      const size_t comma = list.find(L',', start);
      if (ToUpper(TrimWhite(list.substr(start, comma == std::wstring::npos ? comma : comma - start))) == wanted) return true;
      if (comma == std::wstring::npos) return false;
      start = comma + 1;
    }
  };
  // An empty list sets no limit, so it is never the reason. The model is tested first and wins
  // when both fail.
  if (!scope.models.empty() && !names(scope.models, ToUpper(TrimWhite(FromUtf8(model))))) return "model";
  if (!scope.systemType.empty() && !names(scope.systemType, is64 ? L"64BIT" : L"32BIT")) return "word size";
  return "title";
}

}  // namespace quorvel::sim_tool
