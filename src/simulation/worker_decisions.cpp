#include "simulation/worker_decisions.h"

#include <string>

namespace quorvel::sim {
namespace {

// The N of "Item_N" at position at of line; 0 when there is none.
int ItemNumberAt(std::wstring_view line, size_t at) {
  int number = 0;
  for (size_t i = at; i < line.size() && line[i] >= L'0' && line[i] <= L'9' && number < 100000000; ++i) {
    number = number * 10 + (line[i] - L'0');
  }
  return number;
}

bool Has(std::wstring_view line, std::wstring_view part) { return line.find(part) != std::wstring_view::npos; }

}  // namespace

std::map<int, WorkerDecision> ReadWorkerDecisions(std::wstring_view text, int firstItem) {
  std::map<int, WorkerDecision> decisions;
  int current = firstItem;
  ReadWorkerDecisionLines(text, current, decisions);
  return decisions;
}

void ReadWorkerDecisionLines(std::wstring_view text, int& current, std::map<int, WorkerDecision>& decisions) {
  constexpr std::wstring_view kItemLine = L"[FirstThreadProc] Item_";
  constexpr std::wstring_view kMismatch = L"!!! [Item_";
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find(L'\n', start);
    const size_t end = feed == std::wstring_view::npos ? text.size() : feed;
    const std::wstring_view line = text.substr(start, end - start);
    start = end + 1;
    if (const size_t at = line.find(kItemLine); at != std::wstring_view::npos) {
      if (const int n = ItemNumberAt(line, at + kItemLine.size()); n > 0) current = n;
    }
    if (const size_t at = line.find(kMismatch); at != std::wstring_view::npos) {
      if (const int n = ItemNumberAt(line, at + kMismatch.size()); n > 0) current = n;
      decisions[current].verified = false;
    }
    if (current <= 0) continue;
    if (Has(line, L"version match, proceed next action!")) decisions[current].verified = true;
    if (Has(line, L"Version mis-match, directly skip to next one") ||
        Has(line, L"[FirstThreadProc] Install cmd not have or not exist!")) {
      decisions[current].end = WorkerEnd::kFailed;
    }
    if (Has(line, L"[FirstThreadProc] ") && Has(line, L"- prepare reboot !!")) decisions[current].end = WorkerEnd::kRestart;
  }
}

}  // namespace quorvel::sim
