#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "probe/device_index.h"
#include "probe/device_table.h"

namespace quorvel {
namespace {

DeviceEntry Device(const std::wstring& hardwareId) {
  DeviceEntry entry;
  entry.HardwareID = hardwareId;
  return entry;
}

// The first entry a plain walk with MatchHWID finds, as an index into table.
int FirstByWalking(const std::vector<DeviceEntry>& table, const std::wstring& catalogHwid) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (MatchHWID(catalogHwid, table[i].HardwareID)) return static_cast<int>(i);
  }
  return -1;
}

int FirstByIndex(const std::vector<DeviceEntry>& table, const DeviceTableIndex& index, const std::wstring& catalogHwid) {
  const DeviceEntry* found = index.FirstMatch(catalogHwid);
  return found == nullptr ? -1 : static_cast<int>(found - table.data());
}

TEST(DeviceTableIndexTest, FindsTheSameFirstDeviceAsMatchingEachDeviceInTurn) {
  const std::wstring longId = L"PCI\\VEN_8086&DEV_1C10&SUBSYS_" + std::wstring(300, L'A') + L"&TAIL";
  const std::vector<DeviceEntry> table = {
      Device(L"ACPI\\PNP0C0A"),
      Device(L"None"),
      Device(L"PCI\\VEN_8086&DEV_1C10&SUBSYS_04A21028&REV_05"),
      Device(L"pci\\ven_8086&dev_1c10&subsys_00000000&rev_04"),
      Device(L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269&SUBSYS_102804A2"),
      Device(L"USB\\VID_0BDA&PID_58B0&REV_5812"),
      Device(L"usb\\vid_0bda&pid_58b1"),
      Device(longId),
      Device(L"PCI\\VEN_10EC&DEV_8168"),
      Device(L"ÀÉÎ\\ÕÜ&X"),
      Device(L""),
  };
  const DeviceTableIndex index(table);
  const std::vector<std::wstring> catalogIds = {
      L"PCI\\VEN_8086&DEV_1C10",            // the first of two matching devices
      L"pci\\ven_8086&dev_1c10&REV_04",     // only the second, by a later token
      L"PCI\\VEN_8086&DEV_1C11",            // no device
      L"USB\\VID_0BDA",                     // prefix of two devices
      L"USB\\VID_0BDA&PID_58B1",            // the lower-case device
      L"DEV_0269&VEN_10EC",                 // tokens in another order
      L"VEN_10EC&DEV_8168&SUBSYS_0001",     // tokens of different devices
      L"&&PCI\\VEN_10EC&&DEV_8168&",        // empty tokens
      L"A",                                 // a token shorter than a piece
      L"5&X",                               // only short tokens
      L"None",                              // never the unreadable device
      L"NONE",
      L"ON",
      L"",                                  // no token at all
      L"&&&",
      L"àéî\\õü",                          // upper-cased beyond ASCII
      L"PCI\\VEN_8086&DEV_1C10&SUBSYS_" + std::wstring(300, L'A'),  // cut to the buffer
      longId,                               // its cut-off tail is not matched against
      L"PNP0C0A",
  };
  for (const std::wstring& id : catalogIds) {
    EXPECT_EQ(FirstByIndex(table, index, id), FirstByWalking(table, id)) << std::string(id.begin(), id.end());
  }
  EXPECT_EQ(FirstByIndex(table, index, L"PCI\\VEN_8086&DEV_1C10"), 2);
  EXPECT_EQ(FirstByIndex(table, index, L"pci\\ven_8086&dev_1c10&REV_04"), 3);
  EXPECT_EQ(FirstByIndex(table, index, L"None"), -1);
}

// Thousands of devices share their pieces' buckets with other pieces: each
// lookup must still find what walking the table finds, the first of several
// matches included.
TEST(DeviceTableIndexTest, ALargeTableFindsWhatWalkingFinds) {
  std::vector<DeviceEntry> table;
  for (int d = 0; d < 2000; ++d) {
    wchar_t id[80];
    swprintf(id, 80, d % 7 == 0 ? L"pci\\ven_%04x&dev_%04x&subsys_%08x" : L"PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X",
             0x1000 + d % 50, d % 1000, 0x04A21028 + d);
    table.push_back(Device(id));
  }
  const DeviceTableIndex index(table);
  for (int d = 0; d < 2200; d += 11) {
    wchar_t id[80];
    swprintf(id, 80, L"PCI\\VEN_%04X&DEV_%04X", 0x1000 + d % 50, d % 1100);
    ASSERT_EQ(FirstByIndex(table, index, id), FirstByWalking(table, id)) << d;
    swprintf(id, 80, L"SUBSYS_%08X&DEV_%04X", 0x04A21028 + d, d % 1000);
    ASSERT_EQ(FirstByIndex(table, index, id), FirstByWalking(table, id)) << d;
  }
  // DEV_0005 of vendor 0x1005 is device 5 and device 1005: the first wins.
  EXPECT_EQ(FirstByIndex(table, index, L"PCI\\VEN_1005&DEV_0005"), 5);
}

TEST(DeviceTableIndexTest, AnEmptyTableNamesNothing) {
  const std::vector<DeviceEntry> table;
  const DeviceTableIndex index(table);
  EXPECT_EQ(index.FirstMatch(L"PCI\\VEN_8086"), nullptr);
  EXPECT_EQ(index.FirstMatch(L"A"), nullptr);
}

}  // namespace
}  // namespace quorvel
