#include "platform/win32/win32_wmi.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <wbemcli.h>

#include <string>

namespace quorvel::win32 {
namespace {

// Releases one COM interface when it goes out of scope, so that every early
// return of an attempt still releases what it got.
template <typename Interface>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (pointer_ != nullptr) pointer_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;

  Interface* operator->() const { return pointer_; }
  Interface* Get() const { return pointer_; }
  Interface** Out() { return &pointer_; }

 private:
  Interface* pointer_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const wchar_t* text) : text_(::SysAllocString(text)) {}
  ~Bstr() { ::SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return text_; }

 private:
  BSTR text_;
};

// The WMI part of one attempt; its objects are released when it returns,
// before COM may be shut down by the caller.
void QueryProduct(BaseBoardQuery& query) {
  const auto fail = [&query](WmiStep step, HRESULT result) {
    query.failedStep = step;
    query.failure = static_cast<int32_t>(result);
  };
  ComRef<IWbemLocator> locator;
  HRESULT result = ::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                      reinterpret_cast<void**>(locator.Out()));
  if (FAILED(result)) return fail(WmiStep::kCreateLocator, result);

  ComRef<IWbemServices> services;
  const Bstr nameSpace(L"ROOT\\CIMV2");
  result = locator->ConnectServer(nameSpace.Get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.Out());
  if (FAILED(result)) return fail(WmiStep::kConnectServer, result);

  result = ::CoSetProxyBlanket(services.Get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                               RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  if (FAILED(result)) return fail(WmiStep::kSetProxyBlanket, result);

  ComRef<IEnumWbemClassObject> objects;
  const Bstr language(L"WQL");
  const Bstr select(L"SELECT Product from Win32_BaseBoard");
  result = services->ExecQuery(language.Get(), select.Get(), WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY,
                               nullptr, objects.Out());
  if (FAILED(result)) return fail(WmiStep::kExecQuery, result);

  ComRef<IWbemClassObject> board;
  ULONG returned = 0;
  result = objects->Next(static_cast<LONG>(WBEM_INFINITE), 1, board.Out(), &returned);
  // WBEM_S_FALSE (no instance) is a success code but still no board.
  if (result != WBEM_S_NO_ERROR || returned == 0 || board.Get() == nullptr) return fail(WmiStep::kNext, result);

  VARIANT product;
  ::VariantInit(&product);
  result = board->Get(L"Product", 0, &product, nullptr, nullptr);
  if (FAILED(result)) return fail(WmiStep::kGetProduct, result);
  // A board without a product (VT_NULL) reads as an empty name.
  if (product.vt == VT_BSTR && product.bstrVal != nullptr) {
    query.product.assign(product.bstrVal, ::SysStringLen(product.bstrVal));
  }
  ::VariantClear(&product);
}

}  // namespace

void LoadWmiLocatorLibrary() {
  wchar_t classId[64] = {};
  if (::StringFromGUID2(CLSID_WbemLocator, classId, 64) == 0) return;
  const std::wstring keyPath = std::wstring(L"CLSID\\") + classId + L"\\InprocServer32";
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
  wchar_t stored[MAX_PATH + 1] = {};
  DWORD bytes = MAX_PATH * sizeof(wchar_t);
  DWORD type = 0;
  const LSTATUS read = ::RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(stored), &bytes);
  ::RegCloseKey(key);
  if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return;
  // The buffer holds one character more than was read: the text always ends.
  const wchar_t* library = stored;
  wchar_t expanded[MAX_PATH] = {};
  if (type == REG_EXPAND_SZ) {
    const DWORD length = ::ExpandEnvironmentStringsW(stored, expanded, MAX_PATH);
    if (length == 0 || length > MAX_PATH) return;
    library = expanded;
  }
  // Never freed: COM takes its own reference when it loads the library.
  ::LoadLibraryExW(library, nullptr, 0);
}

BaseBoardQuery Win32Wmi::QueryBaseBoardProduct() {
  BaseBoardQuery query;
  const HRESULT initialized = ::CoInitialize(nullptr);
  query.coInitialize = static_cast<int32_t>(initialized);
  // Refused (RPC_E_TOO_LATE) once the process's security is set, as on every
  // attempt after the first; the attempt goes on with what is set.
  query.coInitializeSecurity = static_cast<int32_t>(
      ::CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_DEFAULT, RPC_C_IMP_LEVEL_IMPERSONATE,
                             nullptr, EOAC_NONE, nullptr));
  QueryProduct(query);
  // Undone only when this call brought COM up (S_OK). S_FALSE, the usual
  // answer in the window thread where the application object has COM up
  // already, is left as it is: COM stays up for the rest of the run anyway.
  if (initialized == S_OK) ::CoUninitialize();
  return query;
}

}  // namespace quorvel::win32
