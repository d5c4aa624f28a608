#include "probe/device_index.h"

#include <algorithm>
#include <optional>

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

// Whether HardwareIdForMatching leaves the ID as it is.
bool IsAsMatched(std::wstring_view hwid) {
  if (hwid.size() > kMaxHwidChars) return false;
  for (const wchar_t c : hwid) {
    if (ToUpperChar(c) != c) return false;
  }
  return true;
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
  prepared_.reserve(table.size());
  unreadable_.reserve(table.size());
  size_t pieces = 0;
  for (const DeviceEntry& entry : table) {
    std::wstring id = HardwareIdForMatching(entry.HardwareID);
    if (id == entry.HardwareID) {
      ids_.push_back(entry.HardwareID);
    } else {
      ids_.push_back(prepared_.emplace_back(std::move(id)));
    }
    unreadable_.push_back(EqualsNoCase(entry.HardwareID, L"None"));
    if (ids_.back().size() >= kPieceChars) pieces += ids_.back().size() - kPieceChars + 1;
  }
  // About one bucket for every two pieces: most pieces are shared by many IDs.
  while ((size_t{1} << bucketBits_) < pieces / 2) ++bucketBits_;
  const size_t buckets = size_t{1} << bucketBits_;
  // Counted first, then filled from the last entry back, so that each bucket's
  // entries come out ascending and starts_[b] ends as the start of bucket b.
  starts_.assign(buckets + 1, 0);
  std::vector<size_t> held;
  for (const std::wstring_view id : ids_) {
    BucketsOfPieces(id, held);
    for (const size_t b : held) ++starts_[b];
  }
  for (size_t b = 1; b <= buckets; ++b) starts_[b] += starts_[b - 1];
  holders_.resize(starts_[buckets]);
  for (size_t entry = ids_.size(); entry-- > 0;) {
    BucketsOfPieces(ids_[entry], held);
    for (const size_t b : held) holders_[--starts_[b]] = static_cast<uint32_t>(entry);
  }
}

size_t DeviceTableIndex::BucketOf(uint64_t pieceHash) const {
  if (bucketBits_ == 0) return 0;
  return static_cast<size_t>((pieceHash * 0x9E3779B97F4A7C15ull) >> (64 - bucketBits_));
}

void DeviceTableIndex::BucketsOfPieces(std::wstring_view id, std::vector<size_t>& buckets) const {
  buckets.clear();
  for (size_t at = 0; at + kPieceChars <= id.size(); ++at) buckets.push_back(BucketOf(PieceHash(id, at)));
  std::sort(buckets.begin(), buckets.end());
  buckets.erase(std::unique(buckets.begin(), buckets.end()), buckets.end());
}

std::span<const uint32_t> DeviceTableIndex::Holders(size_t bucket) const {
  return std::span<const uint32_t>(holders_).subspan(starts_[bucket], starts_[bucket + 1] - starts_[bucket]);
}

bool DeviceTableIndex::Matches(std::wstring_view catalog, size_t entry) const {
  return !unreadable_[entry] && EveryTokenAppears(catalog, ids_[entry]);
}

const DeviceEntry* DeviceTableIndex::FirstMatch(const std::wstring& catalogHwid) const {
  // The loader upper-cases a catalog's IDs as it reads them: such an ID is
  // matched as it stands, without a prepared copy.
  std::wstring_view catalog(catalogHwid);
  std::wstring prepared;
  if (!IsAsMatched(catalog)) {
    prepared = HardwareIdForMatching(catalogHwid);
    catalog = prepared;
  }
  // The devices holding the rarest piece of any token; a piece no device
  // holds rules every device out.
  std::optional<std::span<const uint32_t>> fewest;
  size_t begin = 0;
  while (begin < catalog.size()) {
    size_t end = catalog.find(L'&', begin);
    if (end == std::wstring_view::npos) end = catalog.size();
    for (size_t at = begin; at + kPieceChars <= end; ++at) {
      const std::span<const uint32_t> holders = Holders(BucketOf(PieceHash(catalog, at)));
      if (holders.empty()) return nullptr;
      if (!fewest || holders.size() < fewest->size()) fewest = holders;
    }
    begin = end + 1;
  }
  if (!fewest) {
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
