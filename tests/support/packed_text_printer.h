// Shows a kept text as its characters when a comparison of a test fails.
#pragma once

#include <ostream>

#include "text/packed_text.h"
#include "text/wide_text.h"

namespace quorvel {

inline void PrintTo(const PackedText& text, std::ostream* os) { *os << '"' << ToUtf8(text.str()) << '"'; }

}  // namespace quorvel
