#include "catalog/value_rule.h"

#include "ini/profile.h"
#include "text/wide_text.h"

namespace quorvel {

bool TrimSpacesAndBreaks(std::wstring& text) {
  const auto isBlank = [](wchar_t c) { return c == L' ' || c == L'\r' || c == L'\n'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
  return !text.empty();
}

namespace {

template <typename Piece>
void SplitPieces(std::vector<Piece>& out, std::wstring_view text, wchar_t delimiter) {
  if (text.find(delimiter) == std::wstring_view::npos) {
    out.emplace_back(text);
    return;
  }
  std::wstring_view rest(text);
  while (!rest.empty()) {
    const size_t at = rest.find(delimiter);
    if (at == std::wstring_view::npos) {
      out.emplace_back(TrimWhiteView(rest));
      return;
    }
    if (at > 0) out.emplace_back(TrimWhiteView(rest.substr(0, at)));
    rest.remove_prefix(at + 1);
  }
}

}  // namespace

void SplitByDelimiter(std::vector<std::wstring>& out, const std::wstring& text, wchar_t delimiter) {
  SplitPieces(out, text, delimiter);
}

void SplitByDelimiter(std::vector<std::wstring_view>& out, std::wstring_view text, wchar_t delimiter) {
  SplitPieces(out, text, delimiter);
}

std::wstring ApplyCatalogValueRule(std::wstring value) {
  ApplyCatalogValueRuleInPlace(value);
  return value;
}

void ApplyCatalogValueRuleInPlace(std::wstring& value) {
  const size_t semicolon = value.find(L';');
  if (semicolon != std::wstring::npos) value.resize(semicolon);
  // Spaces and line breaks are white space too, so the rule's trim of them
  // and then of white space is one trim of white space; done in place, as
  // every value of the catalog passes here.
  const std::wstring_view kept = TrimWhiteView(value);
  const size_t begin = static_cast<size_t>(kept.data() - value.data());
  value.resize(begin + kept.size());
  value.erase(0, begin);
}

std::wstring ReadCatalogValue(const IniDocument* document, std::wstring_view section, std::wstring_view key) {
  return ApplyCatalogValueRule(GetProfileValue(document, section, key, L"", kCatalogValueBufferChars));
}

std::wstring ReadCatalogValue(const IniDocument::SectionRef& section, std::wstring_view key) {
  return ApplyCatalogValueRule(GetProfileValue(section, key, L"", kCatalogValueBufferChars));
}

void ReadCatalogValueInto(const IniDocument::SectionRef& section, std::wstring_view key, std::wstring& value) {
  GetProfileValueInto(section, key, std::wstring_view(), kCatalogValueBufferChars, value);
  ApplyCatalogValueRuleInPlace(value);
}

}  // namespace quorvel
