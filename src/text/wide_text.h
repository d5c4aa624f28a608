// Wide-text helpers shared by the core and both platforms, so that the native
// and the Windows build agree on case, white space, numbers and encodings.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace quorvel {

// White space as the Windows C runtime's iswspace sees it (tab, line breaks,
// blank, and the Unicode space separators).
bool IsWideSpace(wchar_t c);

wchar_t ToUpperChar(wchar_t c);
std::wstring ToUpper(std::wstring_view text);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWith(std::wstring_view text, std::wstring_view prefix);

// Removes IsWideSpace characters from both ends; the view is the same text
// without a copy.
std::wstring TrimWhite(std::wstring_view text);
std::wstring_view TrimWhiteView(std::wstring_view text);

// Decimal conversion as _wtoi does it: leading white space, an optional sign,
// then digits up to the first non-digit; no digits give 0. Out-of-range values
// saturate.
int ParseDecimalInt(std::wstring_view text);
// The number in decimal, as "%lld" writes it; without formatting, since
// catalog keys and section names carry one each (std::to_wstring formats).
std::wstring DecimalText(long long value);

// The pieces one after another, each up to the first NUL it holds: what a
// format of "%ls" pieces writes, without formatting, for the log lines the
// program writes for every item.
std::wstring JoinText(std::initializer_list<std::wstring_view> pieces);

// UTF-16LE code units as bytes (wchar_t is 32 bits on Linux, 16 on Windows).
std::string ToUtf16LE(std::wstring_view text);
// The same bytes, at the end of out: a line put together from pieces is
// converted piece by piece into its one string.
void AppendUtf16LE(std::string& out, std::wstring_view text);
std::wstring FromUtf16LE(std::string_view bytes);

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

std::wstring DecodeWindows1252(std::string_view bytes);

// printf-style formatting into a wstring. Use %ls for wide strings: it means the
// same with glibc and mingw-w64.
std::wstring FormatW(const wchar_t* format, ...);
std::wstring FormatWV(const wchar_t* format, va_list args);

}  // namespace quorvel
