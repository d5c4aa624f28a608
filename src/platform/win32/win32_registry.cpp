#include "platform/win32/win32_registry.h"

#include <windows.h>

#include <limits>
#include <vector>

namespace quorvel::win32 {
namespace {

HKEY RootKey(RegRoot root) { return root == RegRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

HKEY AsKey(RegHandle key) { return reinterpret_cast<HKEY>(key); }

DWORD ClampToDword(size_t size) {
  return size > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max() : static_cast<DWORD>(size);
}

// RegDeleteKeyExW, which takes the view, is missing on 32-bit Windows XP and
// 2000; there the one view there is is what RegDeleteKeyW deletes in.
using RegDeleteKeyExWFn = LONG(WINAPI*)(HKEY, LPCWSTR, REGSAM, DWORD);

RegDeleteKeyExWFn DeleteKeyExFunction() {
  static const RegDeleteKeyExWFn function = [] {
    HMODULE advapi32 = ::GetModuleHandleW(L"advapi32.dll");
    if (advapi32 == nullptr) return RegDeleteKeyExWFn{nullptr};
    return reinterpret_cast<RegDeleteKeyExWFn>(
        reinterpret_cast<void*>(::GetProcAddress(advapi32, "RegDeleteKeyExW")));
  }();
  return function;
}

}  // namespace

uint32_t Win32Registry::OpenKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) {
  HKEY opened = nullptr;
  const LONG result = ::RegOpenKeyExW(RootKey(root), subKey.c_str(), 0, access, &opened);
  if (result == ERROR_SUCCESS) *key = reinterpret_cast<RegHandle>(opened);
  return static_cast<uint32_t>(result);
}

uint32_t Win32Registry::CreateKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) {
  HKEY created = nullptr;
  const LONG result = ::RegCreateKeyExW(RootKey(root), subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                        nullptr, &created, nullptr);
  if (result == ERROR_SUCCESS) *key = reinterpret_cast<RegHandle>(created);
  return static_cast<uint32_t>(result);
}

uint32_t Win32Registry::CloseKey(RegHandle key) { return static_cast<uint32_t>(::RegCloseKey(AsKey(key))); }

uint32_t Win32Registry::QueryValue(RegHandle key, const std::wstring& name, size_t maxBytes, uint32_t* type,
                                   std::string* data) {
  // A buffer is always passed, even for a limit of 0 bytes: without one the
  // call only reports the size and succeeds for a value of any length.
  std::string buffer(maxBytes == 0 ? 1 : maxBytes, '\0');
  DWORD size = ClampToDword(maxBytes);
  DWORD valueType = REG_NONE;
  const LONG result = ::RegQueryValueExW(AsKey(key), name.c_str(), nullptr, &valueType,
                                         reinterpret_cast<BYTE*>(buffer.data()), &size);
  if (type != nullptr && (result == ERROR_SUCCESS || result == ERROR_MORE_DATA)) *type = valueType;
  if (data != nullptr) {
    if (result == ERROR_SUCCESS) {
      buffer.resize(size);
      *data = std::move(buffer);
    } else {
      data->clear();
    }
  }
  return static_cast<uint32_t>(result);
}

uint32_t Win32Registry::SetValue(RegHandle key, const std::wstring& name, uint32_t type, const std::string& data) {
  if (data.size() > std::numeric_limits<DWORD>::max()) return ERROR_INVALID_PARAMETER;
  return static_cast<uint32_t>(::RegSetValueExW(AsKey(key), name.c_str(), 0, type,
                                                reinterpret_cast<const BYTE*>(data.data()),
                                                static_cast<DWORD>(data.size())));
}

uint32_t Win32Registry::DeleteValue(RegHandle key, const std::wstring& name) {
  return static_cast<uint32_t>(::RegDeleteValueW(AsKey(key), name.c_str()));
}

uint32_t Win32Registry::DeleteKey(RegRoot root, const std::wstring& subKey, uint32_t access) {
  if (const RegDeleteKeyExWFn deleteKeyEx = DeleteKeyExFunction()) {
    return static_cast<uint32_t>(deleteKeyEx(RootKey(root), subKey.c_str(), access, 0));
  }
  return static_cast<uint32_t>(::RegDeleteKeyW(RootKey(root), subKey.c_str()));
}

uint32_t Win32Registry::EnumSubKey(RegHandle key, uint32_t index, size_t maxChars, std::wstring* name) {
  std::vector<wchar_t> buffer(maxChars == 0 ? 1 : maxChars, L'\0');
  DWORD length = ClampToDword(maxChars);
  const LONG result =
      ::RegEnumKeyExW(AsKey(key), index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
  if (result == ERROR_SUCCESS) name->assign(buffer.data(), length);
  return static_cast<uint32_t>(result);
}

}  // namespace quorvel::win32
