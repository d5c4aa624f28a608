// The device table prepared for many lookups. Matching one catalog hardware ID
// against every device upper-cases and splits both IDs each time; a pass over
// thousands of catalog IDs instead prepares the table once: every device's ID
// as it is matched, and which devices hold each piece of four characters, so
// that only devices holding the rarest piece of the catalog ID are tried.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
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
  // The index shows its own text: it stays where it was built.
  DeviceTableIndex(const DeviceTableIndex&) = delete;
  DeviceTableIndex& operator=(const DeviceTableIndex&) = delete;

  // The first entry, in table order, that MatchHWID says the catalog ID names;
  // nullptr when none does.
  const DeviceEntry* FirstMatch(const std::wstring& catalogHwid) const;

 private:
  bool Matches(std::wstring_view catalog, size_t entry) const;
  size_t BucketOf(uint64_t pieceHash) const;
  // The buckets of the pieces of an ID, each once, ascending.
  void BucketsOfPieces(std::wstring_view id, std::vector<size_t>& buckets) const;
  // The entries, ascending, whose IDs hold a piece of that bucket.
  std::span<const uint32_t> Holders(size_t bucket) const;

  const std::vector<DeviceEntry>& table_;
  // Each entry's ID as matched: the table's own text when matching takes it
  // as it stands (an ID in capitals, as devices give them), else the text in
  // prepared_, which is never resized once built.
  std::vector<std::wstring_view> ids_;
  std::vector<std::wstring> prepared_;
  std::vector<bool> unreadable_;  // "None": named by no catalog ID
  // The entries that hold a piece, by bucket of the piece's hash, in two flat
  // lists rather than a list per piece: bucket b's entries are
  // holders_[starts_[b], starts_[b + 1]). A bucket also holds the entries of
  // other pieces that fall into it; the full match turns those down. A table
  // of thousands of devices has a few hundred thousand pieces.
  unsigned bucketBits_ = 0;
  std::vector<uint32_t> starts_;
  std::vector<uint32_t> holders_;
};

}  // namespace quorvel
