// MatchHWID on any catalog ID and device ID (one per line), with what must
// hold whatever they are, and the device-table lookup that uses it.
#include <cstdlib>

#include "fuzz_support.h"
#include "probe/device_table.h"
#include "text/wide_text.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto f = fuzz::WideFields(data, size, 2);
  const std::wstring &catalog = f[0], &device = f[1];
  const bool match = MatchHWID(catalog, device);
  // A device whose ID could not be read is named by nothing.
  if (match && EqualsNoCase(device, L"None")) std::abort();
  // An ID names its own device when it holds a token at all, in any letter case.
  const bool hasToken = catalog.substr(0, 259).find_first_not_of(L'&') != std::wstring::npos;
  if (MatchHWID(catalog, catalog) != (hasToken && !EqualsNoCase(catalog, L"None"))) std::abort();
  if (MatchHWID(ToUpper(catalog), catalog) != MatchHWID(catalog, catalog)) std::abort();

  g_DeviceTable.clear();
  g_DeviceTable.push_back(DeviceEntry{device, L"1.0", L"1-1-2012", L"P", L"K"});
  if (IsHWIDPresent(catalog) != match) std::abort();
  g_DeviceTable.clear();
  return 0;
}
