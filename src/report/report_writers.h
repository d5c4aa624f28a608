// The report for a terminal (text), for a browser (one self-contained HTML
// page, snapshots embedded) and for other tools (JSON); all UTF-8.
#pragma once

#include <string>

#include "report/report_model.h"

namespace quorvel::report {

std::string WriteTextReport(const Report& report);
std::string WriteJsonReport(const Report& report);
std::string WriteHtmlReport(const Report& report);

// Pieces the writers share.
inline int Int(long long value) {
  return value > 2147483647LL ? 2147483647 : value < -2147483647LL ? -2147483647 : static_cast<int>(value);
}
std::wstring DurationText(long long seconds);  // "1 h 02 min 05 s"
std::wstring StepTimeText(long long ms);       // "350 ms", "4.2 s", or as DurationText
std::wstring StepLabel(const StepRecord& step);  // "install #2"
std::wstring ExitText(const StepRecord& step);   // "exit 0" or why unknown
std::wstring ItemName(const ItemRecord& item);  // "Item_14 Bluetooth Driver"
std::wstring StartedByText(const StartRecord& start);

}  // namespace quorvel::report
