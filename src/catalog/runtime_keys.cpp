#include "catalog/runtime_keys.h"

#include "ini/ini_cache.h"
#include "ini/profile.h"
#include "text/wide_text.h"

namespace quorvel {

std::wstring ReadRuntimeItemKey(const std::wstring& mediaRoot, int itemNo, const std::wstring& key) {
  // As "%ls\\Lib\\Omnirun.ini" and "Item_%d" write them, without formatting:
  // the list asks this for every item it shows.
  const std::wstring path = JoinText({mediaRoot, L"\\Lib\\Omnirun.ini"});
  const auto file = LoadIniFile(path);
  if (!file) return std::wstring();
  return GetProfileValue(file.get(), L"Item_" + DecimalText(itemNo), key, L"", kRuntimeKeyBufferChars);
}

int ReadRuntimeItemNumber(const std::wstring& mediaRoot, int itemNo, const std::wstring& key) {
  return ParseDecimalInt(ReadRuntimeItemKey(mediaRoot, itemNo, key));
}

}  // namespace quorvel
