// What a medium serves, read from the catalog as the machine gate and the
// catalog loader read it: the word sizes of a System_Type list, the systems
// of the medium's OS_VERSION list.
#pragma once

#include <string>
#include <vector>

#include "ini/ini_document.h"

namespace quorvel::sim_tool {

// The elements of a System_Type list: the two the program knows, in any case,
// and the others, which it skips.
struct WordSizes {
  bool bits32 = false;
  bool bits64 = false;
  std::vector<std::wstring> unknown;
};

// An empty list allows both word sizes.
WordSizes ReadWordSizes(const std::wstring& list);

// The word size an author probably meant by a name the program does not know
// (x64, AMD64, x86, ...), or the empty text.
std::wstring MeantWordSize(const std::wstring& element);

// Whether the medium lets a 32-bit Windows XP before Service Pack 3 through
// its gate: its System_Type allows 32-bit Windows, and its OS_VERSION is empty
// or names a tag that OS_Language_Tag gives one of the WNT_5.1 version
// strings.
bool ServesWindowsXP(const IniDocument& catalog);

}  // namespace quorvel::sim_tool
