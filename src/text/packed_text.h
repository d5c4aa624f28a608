// Text that takes little memory while it is only kept: one heap block holding
// its length and its characters, one byte each when every character is below
// U+0100 (nearly every catalog value), wchar_t otherwise, and no block at all
// when empty. A catalog of tens of thousands of items keeps a dozen texts per
// item; as std::wstring each would cost 32 bytes before its characters and,
// natively, four bytes a character. Reading gives a std::wstring.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

class PackedText {
 public:
  PackedText() = default;
  // Implicit, as a string's own constructors are, so that a field of this type
  // takes any text a std::wstring field takes.
  PackedText(std::wstring_view text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  PackedText(const std::wstring& text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  PackedText(const wchar_t* text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  PackedText(const PackedText& other);
  PackedText(PackedText&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  ~PackedText() { clear(); }
  PackedText& operator=(const PackedText& other);
  PackedText& operator=(PackedText&& other) noexcept;
  PackedText& operator=(std::wstring_view text);
  PackedText& operator=(const std::wstring& text) { return *this = std::wstring_view(text); }
  PackedText& operator=(const wchar_t* text) { return *this = std::wstring_view(text); }

  bool empty() const { return block_ == nullptr; }
  size_t size() const;
  std::wstring str() const;
  operator std::wstring() const { return str(); }  // NOLINT(google-explicit-constructor)
  void clear();

  bool Equals(std::wstring_view text) const;

 private:
  void Assign(std::wstring_view text);
  bool IsWide() const;

  // The block: a uint32_t whose high bit says the characters are wchar_t and
  // whose other bits are their number, then the characters.
  unsigned char* block_ = nullptr;
};

inline bool operator==(const PackedText& a, std::wstring_view b) { return a.Equals(b); }
inline bool operator==(const PackedText& a, const std::wstring& b) { return a.Equals(b); }
inline bool operator==(const PackedText& a, const wchar_t* b) { return a.Equals(b); }
inline bool operator==(const PackedText& a, const PackedText& b) { return a.Equals(b.str()); }

}  // namespace quorvel
