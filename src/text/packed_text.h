// Text that takes little memory while it is only kept: one heap block holding
// its length and its characters, one byte each when every character is below
// U+0100 (nearly every catalog value), wchar_t otherwise; no block at all when
// empty, nor when the text is short and narrow enough to fit the place of the
// block's address (a version such as "1.2.3.4", a file size). A catalog of
// tens of thousands of items keeps a dozen texts per item; as std::wstring each
// would cost 32 bytes before its characters and, natively, four bytes a
// character. Reading gives a std::wstring.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// The first byte of a kept address must be its lowest.
static_assert(std::endian::native == std::endian::little);

class PackedText {
 public:
  PackedText() = default;
  // Implicit, as a string's own constructors are, so that a field of this type
  // takes any text a std::wstring field takes.
  PackedText(std::wstring_view text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  PackedText(const std::wstring& text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  PackedText(const wchar_t* text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  PackedText(const PackedText& other);
  PackedText(PackedText&& other) noexcept : raw_(other.raw_) { other.raw_ = {}; }
  ~PackedText() { clear(); }
  PackedText& operator=(const PackedText& other);
  PackedText& operator=(PackedText&& other) noexcept;
  PackedText& operator=(std::wstring_view text);
  PackedText& operator=(const std::wstring& text) { return *this = std::wstring_view(text); }
  PackedText& operator=(const wchar_t* text) { return *this = std::wstring_view(text); }

  bool empty() const { return raw_ == Raw{}; }
  size_t size() const;
  std::wstring str() const;
  operator std::wstring() const { return str(); }  // NOLINT(google-explicit-constructor)
  void clear();

  bool Equals(std::wstring_view text) const;

 private:
  // The characters kept: bytes, or wchar_t when wide.
  struct Chars {
    const unsigned char* data = nullptr;
    size_t size = 0;
    bool wide = false;
  };
  Chars Kept() const;
  void Assign(std::wstring_view text);

  // Either the address of the block or the text itself. A block (a uint32_t
  // whose high bit says the characters are wchar_t and whose other bits count
  // them, then the characters) lies at an even address; a text kept here has
  // its first byte odd: its length times two plus one, then its bytes. All
  // zero is the empty text.
  using Raw = std::array<unsigned char, sizeof(void*)>;
  static constexpr size_t kInlineChars = sizeof(void*) - 1;
  bool IsInline() const { return (raw_[0] & 1u) != 0; }
  unsigned char* Block() const;
  void SetBlock(unsigned char* block);

  alignas(void*) Raw raw_{};
};

inline bool operator==(const PackedText& a, std::wstring_view b) { return a.Equals(b); }
inline bool operator==(const PackedText& a, const std::wstring& b) { return a.Equals(b); }
inline bool operator==(const PackedText& a, const wchar_t* b) { return a.Equals(b); }
inline bool operator==(const PackedText& a, const PackedText& b) { return a.Equals(b.str()); }

}  // namespace quorvel
