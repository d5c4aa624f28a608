// catalog_loading_comparison CATALOG [PASSES]: loads the catalog for an M-540
// with Windows 7 Professional 64-bit, English, once with GetAllItem (the file
// parsed once) and once with a GetPrivateProfileStringW call per key, several
// passes each, and prints the best time of each and their ratio.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

#include "catalog/catalog_loader.h"
#include "per_key_loader.h"
#include "platform/win32/win32_platform.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"

namespace {

double NowMs() {
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

struct ParsedLoad {
  int items = 0;
  size_t titleChars = 0;
};

ParsedLoad LoadParsingOnce(const quorvel::Platform& platform, const std::wstring& catalog) {
  // A platform installed anew forgets the files parsed before, as a new
  // process starts without them.
  const quorvel::ScopedPlatform fresh(platform);
  quorvel::MainWindowState window(quorvel::ChooseDisplayVariant(96, 96, 1366, 768));
  window.m_szCatalogFilePath = catalog;
  window.m_strDMIModel = L"M-540";
  window.m_bIs64BitOS = true;
  window.m_szUILanguageCode = L"0409";
  window.m_szOSVersion = L"WNT_6.1_PROFESSIONAL";
  quorvel::GetAllItem(window);
  ParsedLoad load;
  for (const quorvel::CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    ++load.items;
    load.titleChars += item->GetTitle().size();
  }
  return load;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: catalog_loading_comparison CATALOG [PASSES]\n");
    return 2;
  }
  const std::wstring catalog = argv[1];
  const int passes = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
  quorvel::win32::Win32Platform machine;

  double parsedBest = 0;
  double perKeyBest = 0;
  ParsedLoad parsed;
  quorvel::bench::PerKeyLoad perKey;
  for (int pass = 0; pass < passes; ++pass) {
    double start = NowMs();
    parsed = LoadParsingOnce(machine.platform(), catalog);
    const double parsedMs = NowMs() - start;
    start = NowMs();
    perKey = quorvel::bench::LoadCatalogKeyByKey(catalog, L"M-540", true, L"0409", L"WNT_6.1_PROFESSIONAL");
    const double perKeyMs = NowMs() - start;
    parsedBest = pass == 0 ? parsedMs : std::min(parsedBest, parsedMs);
    perKeyBest = pass == 0 ? perKeyMs : std::min(perKeyBest, perKeyMs);
  }
  if (parsed.items != perKey.items || parsed.titleChars != perKey.titleChars || parsed.items == 0) {
    std::fwprintf(stderr, L"the loaders disagree: %d items (%zu title characters) parsed once, %d (%zu) key by key\n",
                  parsed.items, parsed.titleChars, perKey.items, perKey.titleChars);
    return 1;
  }
  std::wprintf(L"items %d\nparse_once_ms %.3f\nper_key_ms %.3f\nper_key_calls %zu\nratio %.1f\n", parsed.items,
               parsedBest, perKeyBest, perKey.calls, perKeyBest / parsedBest);
  return 0;
}
