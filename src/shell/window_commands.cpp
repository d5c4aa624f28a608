#include "shell/window_commands.h"

#include "selection/install_trigger.h"
#include "selection/selection_rules.h"
#include "session/control_ids.h"
#include "shell/window_events.h"

namespace quorvel {

bool OnWindowCommand(MainWindowState& window, int controlId) {
  switch (controlId) {
    case kIdcInstall:
      OnBnClickedBtnInstall(window);
      return true;
    case kIdcCancel:
      OnBnClickedBtnCancel(window);
      return true;
    case kIdcClose:
      OnBnClickedBtnClose(window);
      return true;
    case kIdcMinimize:
      OnBnClickedBtnMinimize(window);
      return true;
    case kIdcOption:
      OnBnClickedBtnOption(window);
      return true;
    default:
      break;
  }
  const bool viewButton = (controlId >= kIdcSelectAll && controlId <= kIdcApplicationTick) ||
                          (controlId >= kIdcCatalogFirst && controlId <= kIdcCatalogLast);
  if (!viewButton) return false;
  OnViewButton(window, controlId);
  return true;
}

bool IsInDragBand(const MainWindowState& window, int clientY) { return clientY <= window.variant->dragBand; }

}  // namespace quorvel
