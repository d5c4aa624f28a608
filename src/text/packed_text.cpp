#include "text/packed_text.h"

#include <cstring>
#include <stdexcept>

namespace quorvel {
namespace {

constexpr uint32_t kWideFlag = 0x80000000u;
constexpr size_t kHeaderBytes = sizeof(uint32_t);

uint32_t HeaderOf(const unsigned char* block) {
  uint32_t header = 0;
  std::memcpy(&header, block, sizeof header);
  return header;
}

}  // namespace

PackedText::PackedText(const PackedText& other) {
  if (other.block_ == nullptr) return;
  const uint32_t header = HeaderOf(other.block_);
  const size_t bytes = kHeaderBytes + (header & ~kWideFlag) * ((header & kWideFlag) != 0 ? sizeof(wchar_t) : 1);
  block_ = new unsigned char[bytes];
  std::memcpy(block_, other.block_, bytes);
}

PackedText& PackedText::operator=(const PackedText& other) {
  if (this != &other) *this = PackedText(other);
  return *this;
}

PackedText& PackedText::operator=(PackedText&& other) noexcept {
  if (this != &other) {
    clear();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

PackedText& PackedText::operator=(std::wstring_view text) {
  // The text may lie in this very block (a value assigned from its own str()
  // is a copy, but a view may not be): build the new block first.
  PackedText replacement(text);
  return *this = std::move(replacement);
}

void PackedText::Assign(std::wstring_view text) {
  if (text.empty()) return;
  if (text.size() >= kWideFlag) throw std::length_error("PackedText: text too long");
  bool narrow = true;
  for (wchar_t c : text) {
    if (static_cast<uint32_t>(c) > 0xFF) {
      narrow = false;
      break;
    }
  }
  const uint32_t header = static_cast<uint32_t>(text.size()) | (narrow ? 0 : kWideFlag);
  block_ = new unsigned char[kHeaderBytes + text.size() * (narrow ? 1 : sizeof(wchar_t))];
  std::memcpy(block_, &header, sizeof header);
  unsigned char* chars = block_ + kHeaderBytes;
  if (narrow) {
    for (size_t i = 0; i < text.size(); ++i) chars[i] = static_cast<unsigned char>(text[i]);
  } else {
    std::memcpy(chars, text.data(), text.size() * sizeof(wchar_t));
  }
}

bool PackedText::IsWide() const { return block_ != nullptr && (HeaderOf(block_) & kWideFlag) != 0; }

size_t PackedText::size() const { return block_ == nullptr ? 0 : HeaderOf(block_) & ~kWideFlag; }

std::wstring PackedText::str() const {
  const size_t n = size();
  std::wstring text(n, L'\0');
  if (n == 0) return text;
  const unsigned char* chars = block_ + kHeaderBytes;
  if (IsWide()) {
    std::memcpy(text.data(), chars, n * sizeof(wchar_t));
  } else {
    for (size_t i = 0; i < n; ++i) text[i] = static_cast<wchar_t>(chars[i]);
  }
  return text;
}

void PackedText::clear() {
  delete[] block_;
  block_ = nullptr;
}

bool PackedText::Equals(std::wstring_view text) const {
  if (text.size() != size()) return false;
  if (text.empty()) return true;
  const unsigned char* chars = block_ + kHeaderBytes;
  if (IsWide()) return std::memcmp(chars, text.data(), text.size() * sizeof(wchar_t)) == 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<wchar_t>(chars[i]) != text[i]) return false;
  }
  return true;
}

}  // namespace quorvel
