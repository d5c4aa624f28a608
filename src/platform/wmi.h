// The baseboard's product name through WMI, with the COM result of each call,
// so that the caller can log every failure as it happened.
#pragma once

#include <cstdint>
#include <string>

namespace quorvel {

// The call that ended an attempt; kNone when the product was read.
enum class WmiStep { kNone, kCreateLocator, kConnectServer, kSetProxyBlanket, kExecQuery, kNext, kGetProduct };

struct BaseBoardQuery {
  int32_t coInitialize = 0;          // result of CoInitialize (S_FALSE when COM was already up)
  int32_t coInitializeSecurity = 0;  // result of CoInitializeSecurity
  WmiStep failedStep = WmiStep::kNone;
  int32_t failure = 0;               // HRESULT of the failed call
  std::wstring product;              // "Product" of the first Win32_BaseBoard, as WMI gives it
};

class Wmi {
 public:
  virtual ~Wmi() = default;
  // One attempt: COM up, locator, ROOT\CIMV2, proxy blanket, "SELECT Product
  // from Win32_BaseBoard", first object, its Product; everything released after.
  virtual BaseBoardQuery QueryBaseBoardProduct() = 0;
};

}  // namespace quorvel
