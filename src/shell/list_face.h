// How the item list lays out and draws its rows, and what a click on a row
// does to the list model: the rules the Windows list control follows.
#pragma once

#include "session/list_model.h"
#include "session/rgb.h"
#include "shell/pixel_rect.h"

namespace quorvel {

struct ListColumnWidths {
  int name = 0;     // 55 % of the list's width
  int version = 0;  // 22 %
  int status = 0;   // the rest, less the margin kept free at the right
};

// listWidth: the list's window width; statusMargin: the variant's margin.
// The status column never gets a negative width.
ListColumnWidths ComputeListColumns(int listWidth, int statusMargin);

// The cells of one row, left to right, from the row's rectangle.
void SplitRowIntoCells(const PixelRect& row, const ListColumnWidths& widths, PixelRect cells[kListColumns]);

// The size in pixels of the rows' words: the list's font height sets how tall
// a row is, and the words take two fifths of it (14 of 35, 19 of 48), but no
// less than 12 pixels where the rows are that high.
int ListTextPixels(int rowFontHeight);

// The row's check box: a square at the left of the name cell, centred
// vertically, as tall as the row allows up to 13 pixels.
PixelRect CheckBoxRect(const PixelRect& row);
// Where the name's text starts, right of the check box.
PixelRect NameTextRect(const PixelRect& nameCell);

// A click at (x, y) inside row `row` whose rectangle is `rowRect`: when it hits
// the row's check box and the row is enabled, the tick flips. Returns whether
// it flipped. A disabled row's tick never changes.
bool ClickRowCheckBox(ListModel& list, int row, const PixelRect& rowRect, int x, int y);
// The tick of `row` set to `checked` from outside a click (the list's own item
// state): taken only for an enabled row. Returns whether the model changed.
bool SetRowCheck(ListModel& list, int row, bool checked);

// The check box's colours: a disabled row's box is greyed, so that the user
// sees its tick cannot be changed.
struct CheckBoxColours {
  Rgb border;
  Rgb fill;
  Rgb tick;
};
CheckBoxColours CheckBoxColoursFor(bool enabled);

// The in-cell progress bar: its frame inside the status cell, and the part of
// it filled for the percentage (clamped to 0..100).
PixelRect ProgressFrameRect(const PixelRect& statusCell);
PixelRect ProgressFillRect(const PixelRect& frame, int percent);
inline constexpr Rgb kProgressBarColour{116, 211, 255};
inline constexpr Rgb kProgressTroughColour{255, 255, 255};
inline constexpr Rgb kProgressBorderColour{150, 150, 150};
// The text in the bar (INSTALLING) has a colour of its own: the status cell's
// text colour of an offered row is its background colour, which would leave
// the text unseen on the bar's white trough.
inline constexpr Rgb kProgressTextColour{65, 65, 65};

// The overall progress bar: the filled part of its inner rectangle for a
// position within [lower, upper]; an empty range fills nothing.
PixelRect OverallProgressFill(const PixelRect& inner, int lower, int upper, int position);

// Where the list shows its text when it has no rows: a band at the top of the
// client area, as high as one row, across the whole width.
PixelRect EmptyTextRect(const PixelRect& client, int lineHeight);
inline constexpr Rgb kEmptyTextColour{116, 116, 116};

}  // namespace quorvel
