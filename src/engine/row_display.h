// What the worker shows in the window, each change made in the window's own
// thread (View::SendToWindow): the running row's progress display and timer,
// its status text and processed mark, and the overall progress bar.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

int ListRowCount(MainWindowState& window);
bool IsRowTicked(MainWindowState& window, int row);

// Makes row the current one: INSTALLING at 0 percent in its status cell, the
// row scrolled into sight, and the progress timer started with its counter at 0.
void StartRowProgress(MainWindowState& window, int row);

// Stops the progress timer and removes the row's progress display.
void StopRowProgress(MainWindowState& window, int row);

// Stops the progress as above, then shows the outcome's text (DONE, FAILED or
// REBOOT of the interface texts) in the row's status cell in the outcome's
// colour, and marks the row processed.
void EndRow(MainWindowState& window, int row, RowOutcome outcome);

// Sets the overall progress bar to the number of rows whose status reads DONE.
void UpdateOverallProgress(MainWindowState& window);

}  // namespace quorvel
