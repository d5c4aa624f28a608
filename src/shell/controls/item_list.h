// The item list: a report list view that draws the list model row by row with
// our own custom drawing (per-cell colours, a check box per row, a greyed check
// box for a disabled row, the in-cell progress bar with its text), tiles its
// background picture, and shows a text while it has no rows.
//
// The list view keeps real items with the rows' texts and their ticks as state
// image 1 (not ticked) or 2 (ticked), so that a program reading the list
// through list-view messages sees what the user sees. The check boxes are not
// the list view's own: a click toggles the model only by the model's rules.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "session/list_model.h"
#include "session/main_window_state.h"
#include "shell/list_face.h"

namespace quorvel::controls {

class ItemList {
 public:
  ItemList() = default;
  ~ItemList();
  ItemList(const ItemList&) = delete;
  ItemList& operator=(const ItemList&) = delete;

  // Takes over the list view that shows `model`; the model outlives the list.
  void Attach(HWND list, ListModel& model);
  HWND Handle() const { return list_; }

  // Background picture, font, full-row select, columns; once before the first fill.
  void Setup(const ListLook& look);
  // The list view's items from the model: all of them, or one row.
  void ShowAll();
  void ShowRow(int row);

  // WM_NOTIFY from the list: custom drawing (the result in *result) and the
  // clicks. Returns true for a click or a change of a tick, after the model
  // took the change and the row was redrawn.
  bool OnCustomDraw(NMLVCUSTOMDRAW& draw, LRESULT* result) const;
  bool OnNotify(const NMHDR& header);

  // The rows' and the empty list's words: Arial bold, sized by the list's font
  // height (ListTextPixels). The caller deletes it.
  static HFONT MakeTextFont(int rowFontHeight);

  // Drawing routines, also usable on any device context.
  static void DrawRow(HDC dc, const PixelRect& rowRect, const ListColumnWidths& widths, const ListRow& row,
                      HFONT font);
  static void DrawCheckBox(HDC dc, const PixelRect& box, bool checked, bool enabled);
  static void DrawCellProgress(HDC dc, const PixelRect& statusCell, int percent, const std::wstring& text);
  static void DrawEmptyText(HDC dc, const PixelRect& client, const std::wstring& text, HFONT font);
  static void TileBackground(HDC dc, const RECT& area, HBITMAP tile);

  const ListColumnWidths& ColumnWidths() const { return widths_; }
  HFONT Font() const { return font_; }

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  PixelRect RowRect(int row) const;
  void WriteItem(int row, bool insert);

  HWND list_ = nullptr;
  ListModel* model_ = nullptr;
  HFONT font_ = nullptr;      // the list view's: it gives the rows their height
  HFONT textFont_ = nullptr;  // the rows' and the empty list's words
  HBITMAP background_ = nullptr;
  ListColumnWidths widths_;
  bool writing_ = false;  // our own item changes are not the user's
  // The model's row in sight that was last scrolled to: once per row, so
  // that the user may scroll elsewhere while it installs.
  int scrolledTo_ = -1;
};

}  // namespace quorvel::controls
