// The registry through advapi32: one call per operation, the system's error
// codes passed back as they come. RegHandle carries the HKEY.
#pragma once

#include "platform/registry.h"

namespace quorvel::win32 {

class Win32Registry final : public Registry {
 public:
  uint32_t OpenKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) override;
  uint32_t CreateKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) override;
  uint32_t CloseKey(RegHandle key) override;
  uint32_t QueryValue(RegHandle key, const std::wstring& name, size_t maxBytes, uint32_t* type,
                      std::string* data) override;
  uint32_t SetValue(RegHandle key, const std::wstring& name, uint32_t type, const std::string& data) override;
  uint32_t DeleteValue(RegHandle key, const std::wstring& name) override;
  uint32_t DeleteKey(RegRoot root, const std::wstring& subKey, uint32_t access) override;
  uint32_t EnumSubKey(RegHandle key, uint32_t index, size_t maxChars, std::wstring* name) override;
};

}  // namespace quorvel::win32
