#include "win32/hotfix_query.h"

#include <windows.h>
#include <objbase.h>
#include <wbemidl.h>

#include <functional>

#include "medium/medium_command_line.h"
#include "text/wide_text.h"

namespace quorvel::medium {
namespace {

// Releases a COM interface on every return path.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (p_ != nullptr) p_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const wchar_t* text) : b_(::SysAllocString(text)) {}
  ~Bstr() { ::SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return b_; }

 private:
  BSTR b_;
};

class RegKey {
 public:
  RegKey(HKEY parent, const std::wstring& path, REGSAM access) {
    if (::RegOpenKeyExW(parent, path.c_str(), 0, access, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~RegKey() {
    if (key_ != nullptr) ::RegCloseKey(key_);
  }
  RegKey(const RegKey&) = delete;
  RegKey& operator=(const RegKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Calls visit with each subkey name until it returns true; true then.
bool AnySubKey(HKEY key, const std::function<bool(const std::wstring&)>& visit) {
  if (key == nullptr) return false;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    const LSTATUS result = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) return false;
    if (result == ERROR_SUCCESS && visit(std::wstring(name, length))) return true;
  }
}

constexpr REGSAM kEnumerate = KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE;
constexpr DWORD kPackageInstalled = 0x70;

const wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const wchar_t kUpdates[] = L"SOFTWARE\\Microsoft\\Updates";
const wchar_t kPackages[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages";

bool FindInView(uint32_t number, REGSAM view, HotfixFinding* finding) {
  const wchar_t* viewName = view == KEY_WOW64_64KEY ? L"64-bit view" : L"default view";
  const auto record = [&](const std::wstring& place) {
    finding->found = true;
    finding->where = FormatW(L"registry, %ls: %ls", viewName, place.c_str());
    return true;
  };

  const RegKey uninstall(HKEY_LOCAL_MACHINE, kUninstall, kEnumerate | view);
  if (AnySubKey(uninstall.Get(), [&](const std::wstring& name) {
        return IsHotfixIdentifier(name, number) && record(std::wstring(kUninstall) + L"\\" + name);
      })) {
    return true;
  }

  const RegKey updates(HKEY_LOCAL_MACHINE, kUpdates, kEnumerate | view);
  if (AnySubKey(updates.Get(), [&](const std::wstring& product) {
        const RegKey productKey(updates.Get(), product, kEnumerate | view);
        return AnySubKey(productKey.Get(), [&](const std::wstring& level) {
          const RegKey levelKey(productKey.Get(), level, kEnumerate | view);
          return AnySubKey(levelKey.Get(), [&](const std::wstring& name) {
            return IsHotfixIdentifier(name, number) &&
                   record(std::wstring(kUpdates) + L"\\" + product + L"\\" + level + L"\\" + name);
          });
        });
      })) {
    return true;
  }

  const RegKey packages(HKEY_LOCAL_MACHINE, kPackages, kEnumerate | view);
  return AnySubKey(packages.Get(), [&](const std::wstring& name) {
    if (!IsServicingPackageOf(name, number)) return false;
    const RegKey package(packages.Get(), name, KEY_QUERY_VALUE | view);
    DWORD state = 0;
    DWORD size = sizeof(state);
    DWORD type = 0;
    if (package.Get() == nullptr ||
        ::RegQueryValueExW(package.Get(), L"CurrentState", nullptr, &type, reinterpret_cast<BYTE*>(&state), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || state != kPackageInstalled) {
      return false;
    }
    return record(std::wstring(kPackages) + L"\\" + name);
  });
}

bool QueryWmi(uint32_t number, HotfixFinding* finding, std::wstring* error) {
  ComRef<IWbemLocator> locator;
  HRESULT hr = ::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                  reinterpret_cast<void**>(locator.Out()));
  if (FAILED(hr)) {
    *error = FormatW(L"CoCreateInstance(WbemLocator) failed: 0x%08X", static_cast<unsigned>(hr));
    return false;
  }
  ComRef<IWbemServices> services;
  const Bstr space(L"ROOT\\CIMV2");
  hr = locator->ConnectServer(space.Get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.Out());
  if (FAILED(hr)) {
    *error = FormatW(L"ConnectServer(ROOT\\CIMV2) failed: 0x%08X", static_cast<unsigned>(hr));
    return false;
  }
  ::CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                      RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  // All rows, compared here: HotFixID may carry a suffix ("KB938596-v2") that
  // an equality test in the query would miss.
  const Bstr language(L"WQL");
  const Bstr query(L"SELECT HotFixID FROM Win32_QuickFixEngineering");
  ComRef<IEnumWbemClassObject> rows;
  hr = services->ExecQuery(language.Get(), query.Get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                           nullptr, rows.Out());
  if (FAILED(hr)) {
    *error = FormatW(L"ExecQuery(Win32_QuickFixEngineering) failed: 0x%08X", static_cast<unsigned>(hr));
    return false;
  }
  for (;;) {
    ComRef<IWbemClassObject> row;
    ULONG returned = 0;
    hr = rows->Next(static_cast<long>(WBEM_INFINITE), 1, row.Out(), &returned);
    if (FAILED(hr)) {
      *error = FormatW(L"reading Win32_QuickFixEngineering failed: 0x%08X", static_cast<unsigned>(hr));
      return false;
    }
    if (returned == 0) return true;
    VARIANT id;
    ::VariantInit(&id);
    if (SUCCEEDED(row->Get(L"HotFixID", 0, &id, nullptr, nullptr)) && id.vt == VT_BSTR && id.bstrVal != nullptr &&
        IsHotfixIdentifier(id.bstrVal, number)) {
      finding->found = true;
      finding->where = std::wstring(L"Win32_QuickFixEngineering, HotFixID ") + id.bstrVal;
    }
    ::VariantClear(&id);
    if (finding->found) return true;
  }
}

}  // namespace

bool FindHotfixThroughWmi(uint32_t number, HotfixFinding* finding, std::wstring* error) {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) {
    *error = FormatW(L"CoInitializeEx failed: 0x%08X", static_cast<unsigned>(com));
    return false;
  }
  ::CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                         nullptr, EOAC_NONE, nullptr);
  const bool asked = QueryWmi(number, finding, error);
  if (SUCCEEDED(com)) ::CoUninitialize();
  return asked;
}

HotfixFinding FindHotfixInRegistry(uint32_t number) {
  HotfixFinding finding;
  for (const REGSAM view : {REGSAM{0}, REGSAM{KEY_WOW64_64KEY}}) {
    if (FindInView(number, view, &finding)) break;
  }
  return finding;
}

}  // namespace quorvel::medium
