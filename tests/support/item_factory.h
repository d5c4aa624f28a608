// Hand-made catalog items and present devices for the probing tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/item.h"
#include "platform/devices.h"

namespace quorvel::testing {

// An item whose entry chains hold the given texts; entry k of each is numbered k.
inline std::unique_ptr<CItem> MakeItem(int itemNo, int type, const std::wstring& title,
                                       const std::vector<std::wstring>& hwids,
                                       const std::vector<std::wstring>& versions = {},
                                       const std::vector<std::wstring>& dates = {}) {
  auto item = std::make_unique<CItem>();
  item->m_nItemNo = itemNo;
  item->m_nType = type;
  item->m_sTitle = title;
  item->m_nHWIDQuantity = static_cast<int>(hwids.size());
  CHW_ID* hwidTail = nullptr;
  for (size_t k = 0; k < hwids.size(); ++k) {
    hwidTail = AppendToChain(item->m_pHWIDList, hwidTail, std::make_unique<CHW_ID>(static_cast<int>(k + 1), hwids[k]));
  }
  CVersion* versionTail = nullptr;
  for (size_t k = 0; k < versions.size(); ++k) {
    versionTail = AppendToChain(item->m_pVersionList, versionTail,
                                std::make_unique<CVersion>(static_cast<int>(k + 1), versions[k]));
  }
  CDate* dateTail = nullptr;
  for (size_t k = 0; k < dates.size(); ++k) {
    dateTail = AppendToChain(item->m_pDateList, dateTail, std::make_unique<CDate>(static_cast<int>(k + 1), dates[k]));
  }
  return item;
}

// A present device with a driver whose key opened and whose values all read.
inline PresentDevice DeviceWithDriver(const std::wstring& hardwareId, const std::wstring& version,
                                      const std::wstring& date, const std::wstring& provider) {
  PresentDevice device;
  device.hardwareId = hardwareId;
  device.driverKey = L"{4d36e972-e325-11ce-bfc1-08002be10318}\\0001";
  device.driverKeyOpened = true;
  device.driverVersion = version;
  device.driverDate = date;
  device.providerName = provider;
  return device;
}

// A present device without a driver key: no driver installed.
inline PresentDevice DeviceWithoutDriver(const std::wstring& hardwareId) {
  PresentDevice device;
  device.hardwareId = hardwareId;
  return device;
}

}  // namespace quorvel::testing
