// Shows a record's packed texts and number lists by their contents when a
// comparison of a test fails.
#pragma once

#include <ostream>

#include "records/item_number_list.h"
#include "text/packed_text.h"
#include "text/wide_text.h"

namespace quorvel {

inline void PrintTo(const PackedText& text, std::ostream* os) { *os << '"' << ToUtf8(text.str()) << '"'; }

inline void PrintTo(const ItemNumberList& list, std::ostream* os) {
  *os << '{';
  for (const uint32_t n : list) *os << ' ' << n;
  *os << " }";
}

}  // namespace quorvel
