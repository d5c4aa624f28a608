#include "catalog/runtime_keys.h"

#include "ini/ini_cache.h"
#include "ini/profile.h"
#include "text/wide_text.h"

namespace quorvel {

std::wstring ReadRuntimeItemKey(const std::wstring& mediaRoot, int itemNo, const std::wstring& key) {
  const std::wstring path = FormatW(L"%ls\\Lib\\Omnirun.ini", mediaRoot.c_str());
  const auto file = LoadIniFile(path);
  if (!file) return std::wstring();
  return GetProfileValue(file.get(), FormatW(L"Item_%d", itemNo), key, L"", kRuntimeKeyBufferChars);
}

int ReadRuntimeItemNumber(const std::wstring& mediaRoot, int itemNo, const std::wstring& key) {
  return ParseDecimalInt(ReadRuntimeItemKey(mediaRoot, itemNo, key));
}

}  // namespace quorvel
