// Whether the rows of a rehearsal tell the truth about what ran: a row may
// show DONE only when its item's installer ran in that start, or when the
// start goes on after the install that a restart interrupted (the step after
// it, the post-check, is all that is left).
#pragma once

#include <string>
#include <vector>

#include "simulation/rehearsal.h"

namespace quorvel::sim {

// The starts of one machine's rehearsal in the order they ran (several
// reports: a power loss splits the rehearsal in two). One line per row that
// shows DONE without having earned it.
std::vector<std::wstring> UnearnedDoneRows(const std::vector<const RehearsalReport*>& reports);

}  // namespace quorvel::sim
