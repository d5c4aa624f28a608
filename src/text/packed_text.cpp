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

size_t BlockBytes(uint32_t header) {
  return kHeaderBytes + (header & ~kWideFlag) * ((header & kWideFlag) != 0 ? sizeof(wchar_t) : 1);
}

}  // namespace

unsigned char* PackedText::Block() const {
  unsigned char* block = nullptr;
  std::memcpy(&block, raw_.data(), sizeof block);
  return block;
}

void PackedText::SetBlock(unsigned char* block) { std::memcpy(raw_.data(), &block, sizeof block); }

PackedText::PackedText(const PackedText& other) : raw_(other.raw_) {
  if (other.IsInline() || other.Block() == nullptr) return;
  const size_t bytes = BlockBytes(HeaderOf(other.Block()));
  auto* block = new unsigned char[bytes];
  std::memcpy(block, other.Block(), bytes);
  SetBlock(block);
}

PackedText& PackedText::operator=(const PackedText& other) {
  if (this != &other) *this = PackedText(other);
  return *this;
}

PackedText& PackedText::operator=(PackedText&& other) noexcept {
  if (this != &other) {
    clear();
    raw_ = other.raw_;
    other.raw_ = {};
  }
  return *this;
}

PackedText& PackedText::operator=(std::wstring_view text) {
  // The view may show this very text: build the new one first.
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
  if (narrow && text.size() <= kInlineChars) {
    raw_[0] = static_cast<unsigned char>(text.size() * 2 + 1);
    for (size_t i = 0; i < text.size(); ++i) raw_[i + 1] = static_cast<unsigned char>(text[i]);
    return;
  }
  const uint32_t header = static_cast<uint32_t>(text.size()) | (narrow ? 0 : kWideFlag);
  auto* block = new unsigned char[BlockBytes(header)];
  std::memcpy(block, &header, sizeof header);
  unsigned char* chars = block + kHeaderBytes;
  if (narrow) {
    for (size_t i = 0; i < text.size(); ++i) chars[i] = static_cast<unsigned char>(text[i]);
  } else {
    std::memcpy(chars, text.data(), text.size() * sizeof(wchar_t));
  }
  SetBlock(block);
}

PackedText::Chars PackedText::Kept() const {
  if (IsInline()) return {raw_.data() + 1, static_cast<size_t>(raw_[0] >> 1), false};
  const unsigned char* block = Block();
  if (block == nullptr) return {};
  const uint32_t header = HeaderOf(block);
  return {block + kHeaderBytes, header & ~kWideFlag, (header & kWideFlag) != 0};
}

size_t PackedText::size() const { return Kept().size; }

std::wstring PackedText::str() const {
  const Chars kept = Kept();
  std::wstring text(kept.size, L'\0');
  if (kept.wide) {
    std::memcpy(text.data(), kept.data, kept.size * sizeof(wchar_t));
  } else {
    for (size_t i = 0; i < kept.size; ++i) text[i] = static_cast<wchar_t>(kept.data[i]);
  }
  return text;
}

void PackedText::clear() {
  if (!IsInline()) delete[] Block();
  raw_ = {};
}

bool PackedText::Equals(std::wstring_view text) const {
  const Chars kept = Kept();
  if (text.size() != kept.size) return false;
  if (kept.wide) return std::memcmp(kept.data, text.data(), text.size() * sizeof(wchar_t)) == 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (static_cast<wchar_t>(kept.data[i]) != text[i]) return false;
  }
  return true;
}

}  // namespace quorvel
