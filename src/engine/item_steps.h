// One ticked row's item run through its steps: pre-check, uninstall, install
// with verification and retries, post-check, with the restarts the catalog
// asks for between them, and where a resumed run goes on.
#pragma once

#include "records/item.h"
#include "session/main_window_state.h"

namespace quorvel {

enum class ItemEnd {
  kNextRow,  // the row is finished (DONE or FAILED); the worker goes on
  kRestart,  // a restart was prepared; the worker ends
};

ItemEnd RunItem(MainWindowState& window, CItem& item, int row);

}  // namespace quorvel
