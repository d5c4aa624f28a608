#include "engine/row_display.h"

#include "platform/platform.h"
#include "session/control_ids.h"
#include "session/window_messages.h"

namespace quorvel {

int ListRowCount(MainWindowState& window) {
  int count = 0;
  Sys().view->SendToWindow([&] { count = window.m_listctrl.RowCount(); });
  return count;
}

bool IsRowTicked(MainWindowState& window, int row) {
  bool ticked = false;
  Sys().view->SendToWindow([&] { ticked = window.m_listctrl.IsValidRow(row) && window.m_listctrl.rows[row].checked; });
  return ticked;
}

void StartRowProgress(MainWindowState& window, int row) {
  View& view = *Sys().view;
  view.SendToWindow([&] {
    window.m_nCurrentRow = row;
    window.m_nProgressCounter = 0;
    if (window.m_listctrl.IsValidRow(row)) {
      ListRow& shown = window.m_listctrl.rows[row];
      shown.progressShown = true;
      shown.progressPercent = 0;
      shown.progressText = window.m_sTextInstalling;
      window.m_listctrl.rowInSight = row;
    }
    view.RedrawListRow(row);
    view.SetTimer(TIMER_PROGRES_BAR, kProgressTimerMs);
  });
}

void StopRowProgress(MainWindowState& window, int row) {
  View& view = *Sys().view;
  view.SendToWindow([&] {
    view.KillTimer(TIMER_PROGRES_BAR);
    if (window.m_listctrl.IsValidRow(row)) {
      ListRow& shown = window.m_listctrl.rows[row];
      shown.progressShown = false;
      shown.progressPercent = 0;
      shown.progressText.clear();
    }
    view.RedrawListRow(row);
  });
}

void EndRow(MainWindowState& window, int row, RowOutcome outcome) {
  StopRowProgress(window, row);
  View& view = *Sys().view;
  view.SendToWindow([&] {
    if (!window.m_listctrl.IsValidRow(row)) return;
    ListRow& shown = window.m_listctrl.rows[row];
    const std::wstring& status = outcome == RowOutcome::kDone     ? window.m_sTextDone
                                 : outcome == RowOutcome::kFailed ? window.m_sTextFailed
                                                                  : window.m_sTextReboot;
    shown.cells[kStatusColumn].text = status;
    shown.cells[kStatusColumn].textColour = EndStatusColour(outcome);
    shown.processed = true;
    view.RedrawListRow(row);
  });
}

void UpdateOverallProgress(MainWindowState& window) {
  View& view = *Sys().view;
  view.SendToWindow([&] {
    int done = 0;
    for (const ListRow& row : window.m_listctrl.rows) {
      if (row.cells[kStatusColumn].text == window.m_sTextDone) ++done;
    }
    window.m_controls.progress.position = done;
    view.RedrawControl(kIdcProgress);
  });
}

}  // namespace quorvel
