// How hardware results, version statuses and other items decide whether an
// item is offered.
#pragma once

#include "session/main_window_state.h"

namespace quorvel {

void CheckingRule(MainWindowState& window);
void CheckVisibleAndInvisible(MainWindowState& window);

}  // namespace quorvel
