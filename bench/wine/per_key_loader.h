// The catalog read the straightforward Windows way: one GetPrivateProfileStringW
// call for every key, the same keys that GetAllItem reads, in the same order.
#pragma once

#include <string>

namespace quorvel::bench {

struct PerKeyLoad {
  int items = 0;          // items accepted (as GetAllItem accepts them)
  size_t titleChars = 0;  // the accepted items' titles, to compare the loads
  size_t calls = 0;       // GetPrivateProfileStringW calls made
};

// Reads the catalog at path for a machine of that model, word size, language
// tag and OS tag.
PerKeyLoad LoadCatalogKeyByKey(const std::wstring& path, const std::wstring& upperModel, bool is64Bit,
                               const std::wstring& languageCode, const std::wstring& osVersion);

}  // namespace quorvel::bench
