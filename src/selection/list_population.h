// Filling the item list for a view, and rebuilding it after an installation.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// The list's font height (it sets the rows' height) and the margin kept free
// right of the status column, in pixels, for the display variant.
int ListFontHeight(const DisplayVariant& variant);
int ListStatusMargin(const DisplayVariant& variant);

// Columns, background and empty-list text; once, at start-up.
void InitListCtrl(MainWindowState& window);
// Rebuilds the list for the mode and sub-mode and refreshes the summaries,
// toggles and pictures.
void WhatCanShowOnListCtrl(MainWindowState& window, const std::wstring& mode, const std::wstring& subMode);
// The fill itself, with the waiting list of a resumed installation and the
// items' check programs.
void PutCtrlListItemIntoList(MainWindowState& window, const std::wstring& mode, const std::wstring& subMode);
// After an installation that asked for it: reloads the catalog items,
// evaluates the machine again and rebuilds the list in the "Install" view.
void RefreshAfterInstall(MainWindowState& window);

}  // namespace quorvel
