#pragma once

#include "session/main_window_state.h"

namespace quorvel {

void VerifyAllItemsOSVersionAppropriate(MainWindowState& window);
void VerifyAllItemsLanguageIDAppropriate(MainWindowState& window);

}  // namespace quorvel
