// What the installation worker decided for each item during one start of the
// program, read from the lines it wrote into the main log: whether the last
// verification found the item installed, and whether the item ended failed
// (five attempts that did not verify, or no installer) or with a restart.
// The row's status text cannot tell: with a language section missing from
// Language.ini, DONE, FAILED and REBOOT are all the same empty text.
#pragma once

#include <map>
#include <optional>
#include <string_view>

namespace quorvel::sim {

enum class WorkerEnd { kNone, kFailed, kRestart };

struct WorkerDecision {
  std::optional<bool> verified;  // the last verification of this start; none when none ran
  WorkerEnd end = WorkerEnd::kNone;
};

// text: the main log's lines written during the start. firstItem: the item the
// worker begins with (a resumed start may go on at a later step of it
// without naming it first).
std::map<int, WorkerDecision> ReadWorkerDecisions(std::wstring_view text, int firstItem);

// The same, a piece of the text at a time (a start of thousands of items
// writes tens of megabytes): each piece ends with a whole line, current
// carries the item the worker is at from one piece to the next.
void ReadWorkerDecisionLines(std::wstring_view lines, int& current, std::map<int, WorkerDecision>& decisions);

}  // namespace quorvel::sim
