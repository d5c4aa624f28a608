// A log file's bytes as lines of text. The program writes UTF-16LE with the
// byte-order mark; a copied or damaged log may have lost the mark, be cut in
// the middle of a line or of a character, or be 8-bit text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/report_model.h"

namespace quorvel::report {

struct LogLine {
  size_t number = 0;  // from 1
  std::wstring text;  // without the line end
  bool cutAtLimit = false;
};

struct LogText {
  std::vector<LogLine> lines;  // blank lines left out
  LogFileInfo info;
};

// The longest text one write of the program carries; a line of this length
// was cut by the program.
inline constexpr size_t kLongestWrittenText = 1023;

LogText ReadLogText(std::string_view bytes, const std::wstring& name);

}  // namespace quorvel::report
