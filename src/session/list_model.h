// The item list as data: what the window's list control draws, row by row.
// The core fills and changes it; the window draws exactly this. It belongs to
// the window thread: the installation worker changes it only through the
// window (View::SendToWindow), never directly from its own thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/rgb.h"

namespace quorvel {

inline constexpr int kListColumns = 3;  // name, version, status
inline constexpr int kStatusColumn = 2;

struct ListCell {
  std::wstring text;
  Rgb textColour;
  Rgb backColour;
};

struct ListRow {
  int itemNo = 0;         // catalog number N of the item the row shows
  bool checked = false;   // the row's check box
  bool enabled = true;    // a disabled row's tick cannot be changed
  ListCell cells[kListColumns];
  // The progress bar drawn in the status cell while the row is installed.
  bool progressShown = false;
  int progressPercent = 0;
  std::wstring progressText;
  bool processed = false;  // the mark the worker leaves on a finished row
};

// How a processed row ended. Each end status has a colour of its own: the
// status cell of an offered row is drawn in its background colour (its text
// is empty), so a status written there in that colour would stay unseen.
enum class RowOutcome { kDone, kFailed, kReboot };
Rgb EndStatusColour(RowOutcome outcome);

struct ListModel {
  std::vector<ListRow> rows;
  std::wstring emptyText;  // shown when the list has no rows
  int columnCount = 0;     // 0 until the columns are set up
  // The row being installed: the list scrolls it into sight when it starts,
  // whatever the user scrolled to before. -1 when none.
  int rowInSight = -1;

  int RowCount() const { return static_cast<int>(rows.size()); }
  bool IsValidRow(int row) const { return row >= 0 && row < RowCount(); }
  // Inserts a row at index (clamped to the end) with empty texts in the given
  // colours; returns its index.
  int InsertRow(int index, Rgb textColour, Rgb backColour);
  void DeleteAllRows() {
    rows.clear();
    rowInSight = -1;
  }
};

}  // namespace quorvel
