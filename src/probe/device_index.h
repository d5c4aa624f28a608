// The device table prepared for many lookups. Matching one catalog hardware ID
// against every device upper-cases and splits both IDs each time; a pass over
// thousands of catalog IDs instead prepares the table once: every device's ID
// as it is matched, and which devices hold each piece of four characters, so
// that only devices holding the rarest piece of the catalog ID are tried.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "probe/device_table.h"

namespace quorvel {

// A hardware ID as MatchHWID compares it: cut to the buffer and upper-cased.
std::wstring HardwareIdForMatching(std::wstring_view hwid);

// MatchHWID on IDs already prepared: every "&"-separated token of the catalog
// ID appears in the device's ID; false when the catalog ID has no token.
bool EveryTokenAppears(std::wstring_view catalog, std::wstring_view device);

class DeviceTableIndex {
 public:
  // The table must stay unchanged while the index is used.
  explicit DeviceTableIndex(const std::vector<DeviceEntry>& table);

  // The first entry, in table order, that MatchHWID says the catalog ID names;
  // nullptr when none does.
  const DeviceEntry* FirstMatch(const std::wstring& catalogHwid) const;

 private:
  bool Matches(std::wstring_view catalog, size_t entry) const;

  const std::vector<DeviceEntry>& table_;
  std::vector<std::wstring> ids_;         // each entry's ID as matched
  std::vector<bool> unreadable_;          // "None": named by no catalog ID
  std::unordered_map<uint64_t, std::vector<uint32_t>> holders_;  // piece hash -> entries, ascending
};

}  // namespace quorvel
