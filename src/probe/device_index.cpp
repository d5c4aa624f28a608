#include "probe/device_index.h"

#include "text/wide_text.h"

namespace quorvel {
namespace {

// Hardware IDs are matched in buffers of 260 characters with their
// terminator. A longer ID is cut to its first 259 characters rather than
// refused: a device ID that long still names its device by the part that fits
// (SetupAPI's own IDs stay far below it), and a catalog ID that long still
// matches by its leading tokens, the last of them possibly shortened.
constexpr size_t kMaxHwidChars = 259;
constexpr size_t kPieceChars = 4;

// Two different pieces may share a hash: that only makes a device a candidate
// that the full match then turns down.
uint64_t PieceHash(std::wstring_view text, size_t at) {
  uint64_t hash = 0;
  for (size_t i = 0; i < kPieceChars; ++i) hash = hash * 0x100000001B3ull + static_cast<uint32_t>(text[at + i]);
  return hash;
}

}  // namespace

std::wstring HardwareIdForMatching(std::wstring_view hwid) { return ToUpper(hwid.substr(0, kMaxHwidChars)); }

bool EveryTokenAppears(std::wstring_view catalog, std::wstring_view device) {
  bool anyToken = false;
  size_t pos = 0;
  while (pos < catalog.size()) {
    const size_t begin = catalog.find_first_not_of(L'&', pos);
    if (begin == std::wstring_view::npos) break;
    size_t end = catalog.find(L'&', begin);
    if (end == std::wstring_view::npos) end = catalog.size();
    anyToken = true;
    if (device.find(catalog.substr(begin, end - begin)) == std::wstring_view::npos) return false;
    pos = end;
  }
  return anyToken;
}

DeviceTableIndex::DeviceTableIndex(const std::vector<DeviceEntry>& table) : table_(table) {
  ids_.reserve(table.size());
  unreadable_.reserve(table.size());
  for (uint32_t entry = 0; entry < table.size(); ++entry) {
    ids_.push_back(HardwareIdForMatching(table[entry].HardwareID));
    unreadable_.push_back(EqualsNoCase(table[entry].HardwareID, L"None"));
    const std::wstring& id = ids_.back();
    for (size_t at = 0; at + kPieceChars <= id.size(); ++at) {
      std::vector<uint32_t>& holders = holders_[PieceHash(id, at)];
      if (holders.empty() || holders.back() != entry) holders.push_back(entry);
    }
  }
}

bool DeviceTableIndex::Matches(std::wstring_view catalog, size_t entry) const {
  return !unreadable_[entry] && EveryTokenAppears(catalog, ids_[entry]);
}

const DeviceEntry* DeviceTableIndex::FirstMatch(const std::wstring& catalogHwid) const {
  const std::wstring catalog = HardwareIdForMatching(catalogHwid);
  // The devices holding the rarest piece of any token; a piece no device
  // holds rules every device out.
  const std::vector<uint32_t>* fewest = nullptr;
  size_t begin = 0;
  while (begin < catalog.size()) {
    size_t end = catalog.find(L'&', begin);
    if (end == std::wstring::npos) end = catalog.size();
    for (size_t at = begin; at + kPieceChars <= end; ++at) {
      const auto holders = holders_.find(PieceHash(catalog, at));
      if (holders == holders_.end()) return nullptr;
      if (fewest == nullptr || holders->second.size() < fewest->size()) fewest = &holders->second;
    }
    begin = end + 1;
  }
  if (fewest == nullptr) {
    // Only tokens shorter than a piece (or none): every device is a candidate.
    for (size_t entry = 0; entry < table_.size(); ++entry) {
      if (Matches(catalog, entry)) return &table_[entry];
    }
    return nullptr;
  }
  for (const uint32_t entry : *fewest) {
    if (Matches(catalog, entry)) return &table_[entry];
  }
  return nullptr;
}

}  // namespace quorvel
