// The view buttons, the ticks and the summaries under the list.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

struct FormattedSize {
  std::wstring number;
  std::wstring unit;  // "MB" or "GB"
};
// A number of kilobytes as the window shows it (1536 gives 1.50 MB).
FormattedSize FormatSize(long long kilobytes);

void UpdateToggles(MainWindowState& window, const std::wstring& mode);
void UpdateSelectedCount(MainWindowState& window);
void UpdateSelectedSize(MainWindowState& window);
void DeriveTickStates(MainWindowState& window);
void UpdateCatalogButtons(MainWindowState& window);
// SELECTALL and the two group ticks take the pictures of their toggles (the
// disabled ones where a tick is disabled) and are redrawn.
void ApplyTickPictures(MainWindowState& window);

// A view button, tick or catalog button pressed (1003 .. 1007, 1009 .. 1014).
// The arrow (1008) ends by pressing APPLICATION.
void OnViewButton(MainWindowState& window, int controlId);
void OnBnClickedBtnOption(MainWindowState& window);
// The user clicked the list (the rows' check boxes may have changed).
void OnListClick(MainWindowState& window);

}  // namespace quorvel
