// The registry as the Win32 API offers it: keys opened in a root and a view,
// typed values as raw bytes, Windows error codes as results (0 is success).
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

enum class RegRoot { LocalMachine, CurrentUser };

// Access masks and view flags with their Windows values.
inline constexpr uint32_t kKeyQueryValue = 0x0001;
inline constexpr uint32_t kKeySetValue = 0x0002;
inline constexpr uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;
inline constexpr uint32_t kKeyAllAccess = 0xF003F;
inline constexpr uint32_t kKeyWow64_64Key = 0x0100;
inline constexpr uint32_t kKeyWow64_32Key = 0x0200;

// Value types.
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;
inline constexpr uint32_t kRegMultiSz = 7;
inline constexpr uint32_t kRegQword = 11;

inline constexpr uint32_t kErrorMoreData = 234;
inline constexpr uint32_t kErrorNoMoreItems = 259;

using RegHandle = uintptr_t;

class Registry {
 public:
  virtual ~Registry() = default;
  // RegOpenKeyExW; access may carry kKeyWow64_64Key or kKeyWow64_32Key.
  virtual uint32_t OpenKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) = 0;
  // RegCreateKeyExW: opens the key, creating it and its missing parents.
  virtual uint32_t CreateKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) = 0;
  virtual uint32_t CloseKey(RegHandle key) = 0;
  // RegQueryValueExW into a buffer of maxBytes: kErrorMoreData when the value
  // (with its terminator, for text) does not fit; data is then left empty.
  virtual uint32_t QueryValue(RegHandle key, const std::wstring& name, size_t maxBytes, uint32_t* type,
                              std::string* data) = 0;
  virtual uint32_t SetValue(RegHandle key, const std::wstring& name, uint32_t type, const std::string& data) = 0;
  virtual uint32_t DeleteValue(RegHandle key, const std::wstring& name) = 0;
  // RegDeleteKeyExW: the key must have no subkeys; access selects the view.
  virtual uint32_t DeleteKey(RegRoot root, const std::wstring& subKey, uint32_t access) = 0;
  // RegEnumKeyExW: kErrorNoMoreItems past the last subkey, kErrorMoreData when
  // the name has more than maxChars - 1 characters.
  virtual uint32_t EnumSubKey(RegHandle key, uint32_t index, size_t maxChars, std::wstring* name) = 0;
};

}  // namespace quorvel
