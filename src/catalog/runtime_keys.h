// Keys of an Item_N section that the list and the installation read at the
// moment they need them, not at load: read raw (no ";" cut, no trimming) into
// a buffer of 254 characters, and only when the catalog file exists.
#pragma once

#include <string>

namespace quorvel {

inline constexpr size_t kRuntimeKeyBufferChars = 254;

// The value of key in section Item_<itemNo> of <mediaRoot>\Lib\Omnirun.ini;
// empty when the file or the key is missing.
std::wstring ReadRuntimeItemKey(const std::wstring& mediaRoot, int itemNo, const std::wstring& key);

// A numeric run-time key (RBTAFTPRE and friends) as a decimal integer.
int ReadRuntimeItemNumber(const std::wstring& mediaRoot, int itemNo, const std::wstring& key);

}  // namespace quorvel
