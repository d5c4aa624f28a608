// The catalog on any bytes: a fuzzed Lib\Omnirun.ini and Lib\SoftwareCatalog.ini
// (split at a "####" line) through the machine gate, GetAllItem, the software
// catalogs, the evaluation steps and the rules, on a machine with a few devices,
// and the keys the list and the worker read at run time.
#include "catalog/catalog_loader.h"
#include "catalog/rules.h"
#include "catalog/runtime_keys.h"
#include "catalog/software_catalog.h"
#include "fuzz_support.h"
#include "log/log.h"
#include "probe/device_table.h"
#include "probe/driver_status.h"
#include "probe/machine_gate.h"
#include "probe/suitability.h"

using namespace quorvel;

namespace {

void AddDevice(const wchar_t* hwid, const wchar_t* version, const wchar_t* date) {
  DeviceEntry entry;
  entry.HardwareID = hwid;
  entry.DriverVersion = version;
  entry.DriverDate = date;
  entry.ProviderName = L"Morvant";
  entry.DriverKey = L"{4d36e96c-e325-11ce-bfc1-08002be10318}\\0000";
  g_DeviceTable.push_back(entry);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto files = fuzz::SplitFiles(data, size, 2);
  // One machine for every input: the catalog only reads it. Writing the log
  // would cost most of the time of an input, so it stays off.
  static fuzz::FreshMachine fresh;
  fresh.WriteFile(L"D:\\Lib\\Omnirun.ini", files[0]);
  fresh.WriteFile(L"D:\\Lib\\SoftwareCatalog.ini", files[1]);
  // A platform installed anew forgets every parsed file, so each input is read.
  ScopedPlatform fresh_parse(fresh.machine().platform());
  g_DeviceTable.clear();
  AddDevice(L"PCI\\VEN_8086&DEV_1C3A&SUBSYS_00011179&REV_04", L"6.1.7601.17514", L"6-21-2006");
  AddDevice(L"USB\\VID_0BDA&PID_5401&REV_0100", L"None", L"None");

  MainWindowState window(ChooseDisplayVariant(96, 96, 1366, 768));
  window.m_szMediaRoot = L"D:";
  window.m_szCatalogFilePath = L"D:\\Lib\\OMNIRUN.INI";
  window.m_szSoftwareCatalogPath = L"D:\\Lib\\SOFTWARECATALOG.INI";
  window.m_strDMIModel = L"M-540";
  window.m_bIs64BitOS = true;
  window.m_szUILanguageCode = L"0409";
  window.m_szOSVersion = L"WNT_6.1_PROFESSIONAL";

  CheckModelName(window);
  std::wstring gateMessage;
  CheckOSAndSystemType(window, gateMessage);
  GetAllItem(window);
  GetCatalogItem(window);
  VerifyAllDevicesExistStatus(window);
  VerifyAllItemsVersionStatus(window);
  CheckingRule(window);
  VerifyAllItemsOSVersionAppropriate(window);
  VerifyAllItemsLanguageIDAppropriate(window);
  CheckVisibleAndInvisible(window);
  int visited = 0;
  for (CItem* item = window.m_items.Head(); item != nullptr && ++visited <= 16; item = item->m_pNext.get()) {
    for (const wchar_t* key : {L"MoreCheckIfRun", L"PreCheck", L"PostCheck"}) {
      if (ReadRuntimeItemKey(window.m_szMediaRoot, item->m_nItemNo, key).size() >= kRuntimeKeyBufferChars) {
        __builtin_trap();  // the run-time buffer bounds the value
      }
    }
    ReadRuntimeItemNumber(window.m_szMediaRoot, item->m_nItemNo, L"RBTAFTINST");
  }
  return 0;
}
