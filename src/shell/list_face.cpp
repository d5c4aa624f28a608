/*
 * Computes the rectangles and tick changes of the item list and the fill of the overall progress
 * bar, using plain numbers and no window or device context. A row is split into cells, and the
 * name cell then yields the check box and the text beside it. Divisions round down.
 */
#include "shell/list_face.h"

#include <algorithm>

namespace quorvel {

// Rounding remainders go to the status column: width 500 with margin 20 gives 275, 110 and 95.
ListColumnWidths ComputeListColumns(int listWidth, int statusMargin) {
  ListColumnWidths widths;
  widths.name = listWidth * 55 / 100;
  widths.version = listWidth * 22 / 100;
  widths.status = std::max(0, listWidth - widths.name - widths.version - statusMargin);
  return widths;
}

// The cells touch without gaps and are not clipped to the row's right edge. `cells` must have room
// for kListColumns entries.
void SplitRowIntoCells(const PixelRect& row, const ListColumnWidths& widths, PixelRect cells[kListColumns]) {
  const int columnWidths[kListColumns] = {widths.name, widths.version, widths.status};
  int left = row.left;
  for (int c = 0; c < kListColumns; ++c) {
    cells[c] = {left, row.top, left + columnWidths[c], row.bottom};
    left += columnWidths[c];
  }
}

// A font height of 40 gives 16, 20 gives 12 instead of 8, and 10 stays 10.
int ListTextPixels(int rowFontHeight) {
  // Never smaller than 12 pixels, the size of the window's smallest labels,
  // unless the rows themselves are lower.
  return std::max(rowFontHeight * 2 / 5, std::min(rowFontHeight, 12));
}

PixelRect CheckBoxRect(const PixelRect& row) {
  // A row 20 high gets a box of 13 starting 3 pixels down; a row 4 high or less gets an empty box.
  const int side = std::clamp(row.Height() - 4, 0, 13);
  const int top = row.top + (row.Height() - side) / 2;
  const int left = row.left + 4;
  return {left, top, left + side, top + side};
}

PixelRect NameTextRect(const PixelRect& nameCell) {
  const PixelRect box = CheckBoxRect(nameCell);
  return {std::min(box.right + 4, nameCell.right), nameCell.top, nameCell.right, nameCell.bottom};
}

// `rowRect` must be the rectangle the row was drawn in, or the click is tested against the wrong
// place.
bool ClickRowCheckBox(ListModel& list, int row, const PixelRect& rowRect, int x, int y) {
  if (!list.IsValidRow(row) || !CheckBoxRect(rowRect).Contains(x, y)) return false;
  return SetRowCheck(list, row, !list.rows[row].checked);
}

bool SetRowCheck(ListModel& list, int row, bool checked) {
  if (!list.IsValidRow(row)) return false;
  ListRow& shown = list.rows[row];
  // True is returned only for a real change, so a disabled row or a repeated value reports false.
  if (!shown.enabled || shown.checked == checked) return false;
  shown.checked = checked;
  return true;
}

CheckBoxColours CheckBoxColoursFor(bool enabled) {
  if (enabled) return {{90, 90, 90}, {255, 255, 255}, {40, 40, 40}};
  return {{160, 160, 160}, {220, 220, 220}, {150, 150, 150}};
}

PixelRect ProgressFrameRect(const PixelRect& statusCell) {
  // Cells lower than 8 pixels get no inset, which would take 4 pixels of their height.
  const int inset = statusCell.Height() >= 8 ? 2 : 0;
  return {statusCell.left + inset, statusCell.top + inset, statusCell.right - inset, statusCell.bottom - inset};
}

PixelRect ProgressFillRect(const PixelRect& frame, int percent) {
  const int clamped = std::clamp(percent, 0, 100);
  const int width = std::max(0, frame.Width());
  return {frame.left, frame.top, frame.left + width * clamped / 100, frame.bottom};
}

PixelRect OverallProgressFill(const PixelRect& inner, int lower, int upper, int position) {
  // An empty or reversed range shows no fill and never reaches the division by `span`.
  if (upper <= lower) return {inner.left, inner.top, inner.left, inner.bottom};
  // Computed in 64 bits because the difference of two ints can overflow: -2000000000 to 2000000000
  // spans 4000000000.
  const long long span = static_cast<long long>(upper) - lower;
  const long long done = std::clamp(static_cast<long long>(position) - lower, 0LL, span);
  const long long width = std::max(0, inner.Width());
  return {inner.left, inner.top, inner.left + static_cast<int>(width * done / span), inner.bottom};
}

PixelRect EmptyTextRect(const PixelRect& client, int lineHeight) {
  return {client.left, client.top, client.right, std::min(client.bottom, client.top + std::max(0, lineHeight))};
}

}  // namespace quorvel
