#include "engine/worker.h"

#include <algorithm>
#include <vector>

#include "engine/item_steps.h"
#include "engine/row_display.h"
#include "engine/xp_preparation.h"
#include "log/log.h"
#include "platform/platform.h"
#include "session/message_box.h"
#include "session/window_messages.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

// The item the install trigger chose for each row (nullptr for none), found
// in one walk of the chain: the list stays as it is while the worker runs.
std::vector<CItem*> ItemsByRow(const MainWindowState& window, int rows) {
  std::vector<CItem*> items(static_cast<size_t>(std::max(rows, 0)), nullptr);
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    const int row = item->m_nListRow;
    if (row >= 0 && row < rows && items[static_cast<size_t>(row)] == nullptr) items[static_cast<size_t>(row)] = item;
  }
  return items;
}

// A ticked row that nothing will install must not look as if it were being
// installed until the next row starts.
void SkipRowWithoutItem(MainWindowState& window, int row) {
  StopRowProgress(window, row);
  LogLine(FormatW(L"[FirstThreadProc] Row %d is ticked but has no item in the waiting list, skip it!", row));
}

void PostCompletion(const MainWindowState& window) {
  LogLine(L"[FirstThreadProc] Post WM_INSTALLATION_COMPLETE!");
  if (window.m_bShowErrorMessage) ShowWindowMessage(L"Post WM_INSTALLATION_COMPLETE");
  Sys().view->PostInternal(WM_INSTALLATION_COMPLETE);
}

}  // namespace

uint32_t FirstThreadProc(MainWindowState& window) {
  if (PrepareWindowsXP(window)) return 0;
  const int rows = ListRowCount(window);
  const std::vector<CItem*> itemsByRow = ItemsByRow(window, rows);
  for (int row = 0; row < rows; ++row) {
    if (IsRowTicked(window, row)) {
      StartRowProgress(window, row);
      CItem* item = itemsByRow[static_cast<size_t>(row)];
      if (item == nullptr) {
        SkipRowWithoutItem(window, row);
      } else if (RunItem(window, *item, row) == ItemEnd::kRestart) {
        return 0;
      }
    }
    UpdateOverallProgress(window);
  }
  PostCompletion(window);
  return 0;
}

}  // namespace quorvel
