#include "engine/worker.h"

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

// The item the install trigger chose for this row, or nullptr.
CItem* ItemOfRow(const MainWindowState& window, int row) {
  for (CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (item->m_nListRow == row) return item;
  }
  return nullptr;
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
  for (int row = 0; row < ListRowCount(window); ++row) {
    if (IsRowTicked(window, row)) {
      StartRowProgress(window, row);
      CItem* item = ItemOfRow(window, row);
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
