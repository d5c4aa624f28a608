#include "shell/controls/item_list.h"

#include <algorithm>

namespace quorvel::controls {
namespace {

COLORREF ToColorRef(Rgb colour) { return RGB(colour.red, colour.green, colour.blue); }
RECT ToRect(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

void Fill(HDC dc, const PixelRect& area, Rgb colour) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const RECT rect = ToRect(area);
  HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void Frame(HDC dc, const PixelRect& area, Rgb colour) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const RECT rect = ToRect(area);
  HBRUSH brush = CreateSolidBrush(ToColorRef(colour));
  FrameRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawCellText(HDC dc, const std::wstring& text, const PixelRect& area, Rgb colour, UINT alignment) {
  if (text.empty()) return;
  RECT rect = ToRect(area);
  SetTextColor(dc, ToColorRef(colour));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
            alignment | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

ItemList::~ItemList() {
  if (list_ != nullptr) RemoveWindowSubclass(list_, SubclassProc, 0);
  if (font_ != nullptr) DeleteObject(font_);
  if (textFont_ != nullptr) DeleteObject(textFont_);
  if (background_ != nullptr) DeleteObject(background_);
}

void ItemList::Attach(HWND list, ListModel& model) {
  list_ = list;
  model_ = &model;
  SetWindowSubclass(list_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void ItemList::Setup(const ListLook& look) {
  if (background_ != nullptr) DeleteObject(background_);
  background_ = look.backgroundPicture.empty()
                    ? nullptr
                    : static_cast<HBITMAP>(LoadImageW(nullptr, look.backgroundPicture.c_str(), IMAGE_BITMAP, 0, 0,
                                                      LR_LOADFROMFILE));
  SendMessageW(list_, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
  SendMessageW(list_, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE));
  const LONG_PTR style = GetWindowLongPtrW(list_, GWL_STYLE);
  SetWindowLongPtrW(list_, GWL_STYLE, style | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS);
  SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP,
               LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);

  if (font_ != nullptr) DeleteObject(font_);
  if (textFont_ != nullptr) DeleteObject(textFont_);
  // The list's own font sets the rows' height; the words are drawn smaller.
  textFont_ = MakeTextFont(look.fontHeight);
  font_ = CreateFontW(look.fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial");
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);

  RECT window;
  GetWindowRect(list_, &window);
  widths_ = ComputeListColumns(window.right - window.left, look.statusMargin);
  while (SendMessageW(list_, LVM_DELETECOLUMN, 0, 0) != FALSE) {
  }
  const struct {
    const wchar_t* title;
    int format;
    int width;
  } columns[kListColumns] = {{L"Name", LVCFMT_LEFT, widths_.name},
                             {L"Version", LVCFMT_CENTER, widths_.version},
                             {L"Status", LVCFMT_CENTER, widths_.status}};
  for (int c = 0; c < kListColumns; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    column.fmt = columns[c].format;
    column.cx = columns[c].width;
    column.pszText = const_cast<wchar_t*>(columns[c].title);
    column.iSubItem = c;
    SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
  }
  InvalidateRect(list_, nullptr, TRUE);
}

HFONT ItemList::MakeTextFont(int rowFontHeight) {
  return CreateFontW(ListTextPixels(rowFontHeight), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial");
}

void ItemList::WriteItem(int row, bool insert) {
  const ListRow& shown = model_->rows[static_cast<size_t>(row)];
  LVITEMW item{};
  item.iItem = row;
  item.mask = LVIF_TEXT | LVIF_STATE;
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(shown.checked ? 2 : 1);
  item.pszText = const_cast<wchar_t*>(shown.cells[0].text.c_str());
  SendMessageW(list_, insert ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // LVM_INSERTITEM ignores the state image; set it again.
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  for (int c = 1; c < kListColumns; ++c) {
    LVITEMW cell{};
    cell.iSubItem = c;
    cell.pszText = const_cast<wchar_t*>(shown.cells[c].text.c_str());
    SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
}

void ItemList::ShowAll() {
  writing_ = true;
  SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
  for (int row = 0; row < model_->RowCount(); ++row) WriteItem(row, true);
  scrolledTo_ = -1;
  SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
  writing_ = false;
  InvalidateRect(list_, nullptr, TRUE);
}

void ItemList::ShowRow(int row) {
  const int items = static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
  if (!model_->IsValidRow(row) || row >= items) {
    // The model and the list view differ in rows: show the model whole.
    if (items != model_->RowCount()) ShowAll();
    return;
  }
  writing_ = true;
  WriteItem(row, false);
  writing_ = false;
  if (model_->rowInSight == row && scrolledTo_ != row) {
    SendMessageW(list_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    scrolledTo_ = row;
  }
  SendMessageW(list_, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

PixelRect ItemList::RowRect(int row) const {
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  SendMessageW(list_, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
  return {rect.left, rect.top, rect.right, rect.bottom};
}

bool ItemList::OnCustomDraw(NMLVCUSTOMDRAW& draw, LRESULT* result) const {
  switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      *result = CDRF_NOTIFYITEMDRAW;
      return true;
    case CDDS_ITEMPREPAINT: {
      const int row = static_cast<int>(draw.nmcd.dwItemSpec);
      if (!model_->IsValidRow(row)) {
        *result = CDRF_DODEFAULT;
        return true;
      }
      DrawRow(draw.nmcd.hdc, RowRect(row), widths_, model_->rows[static_cast<size_t>(row)], textFont_);
      *result = CDRF_SKIPDEFAULT;
      return true;
    }
    default:
      *result = CDRF_DODEFAULT;
      return true;
  }
}

bool ItemList::OnNotify(const NMHDR& header) {
  switch (header.code) {
    case NM_CLICK:
    case NM_DBLCLK: {
      const auto& click = reinterpret_cast<const NMITEMACTIVATE&>(header);
      const int row = click.iItem;
      if (model_->IsValidRow(row) &&
          ClickRowCheckBox(*model_, row, RowRect(row), click.ptAction.x, click.ptAction.y)) {
        ShowRow(row);
      }
      return true;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if (writing_ || (change.uChanged & LVIF_STATE) == 0 ||
          ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) == 0 || !model_->IsValidRow(change.iItem)) {
        return false;
      }
      // Someone set the tick through the list view's item state: the model
      // takes it by its own rule, and the item shows the model again.
      const bool checked = (change.uNewState & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
      const bool changed = SetRowCheck(*model_, change.iItem, checked);
      ShowRow(change.iItem);
      return changed;
    }
    default:
      return false;
  }
}

void ItemList::DrawRow(HDC dc, const PixelRect& rowRect, const ListColumnWidths& widths, const ListRow& row,
                       HFONT font) {
  PixelRect cells[kListColumns];
  SplitRowIntoCells(rowRect, widths, cells);
  const int saved = SaveDC(dc);
  if (font != nullptr) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (int c = 0; c < kListColumns; ++c) Fill(dc, cells[c], row.cells[c].backColour);

  DrawCheckBox(dc, CheckBoxRect(cells[0]), row.checked, row.enabled);
  DrawCellText(dc, row.cells[0].text, NameTextRect(cells[0]), row.cells[0].textColour, DT_LEFT);
  DrawCellText(dc, row.cells[1].text, cells[1], row.cells[1].textColour, DT_CENTER);
  const ListCell& status = row.cells[kStatusColumn];
  if (row.progressShown) {
    DrawCellProgress(dc, cells[kStatusColumn], row.progressPercent, row.progressText);
  } else {
    DrawCellText(dc, status.text, cells[kStatusColumn], status.textColour, DT_CENTER);
  }
  RestoreDC(dc, saved);
}

void ItemList::DrawCheckBox(HDC dc, const PixelRect& box, bool checked, bool enabled) {
  if (box.Width() < 3) return;
  const CheckBoxColours colours = CheckBoxColoursFor(enabled);
  Fill(dc, box, colours.fill);
  Frame(dc, box, colours.border);
  if (!checked) return;
  const int side = box.Width();
  HPEN pen = CreatePen(PS_SOLID, std::max(1, side / 6), ToColorRef(colours.tick));
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT tick[3] = {{box.left + side / 4, box.top + side / 2},
                         {box.left + side / 2 - 1, box.bottom - side / 4 - 1},
                         {box.right - side / 4, box.top + side / 4}};
  Polyline(dc, tick, 3);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void ItemList::DrawCellProgress(HDC dc, const PixelRect& statusCell, int percent, const std::wstring& text) {
  const PixelRect frame = ProgressFrameRect(statusCell);
  Fill(dc, frame, kProgressTroughColour);
  Fill(dc, ProgressFillRect(frame, percent), kProgressBarColour);
  Frame(dc, frame, kProgressBorderColour);
  SetBkMode(dc, TRANSPARENT);
  DrawCellText(dc, text, frame, kProgressTextColour, DT_CENTER);
}

void ItemList::DrawEmptyText(HDC dc, const PixelRect& client, const std::wstring& text, HFONT font) {
  const int saved = SaveDC(dc);
  if (font != nullptr) SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SetBkMode(dc, TRANSPARENT);
  DrawCellText(dc, text, EmptyTextRect(client, metrics.tmHeight + 4), kEmptyTextColour, DT_CENTER);
  RestoreDC(dc, saved);
}

void ItemList::TileBackground(HDC dc, const RECT& area, HBITMAP tile) {
  HBRUSH brush = CreatePatternBrush(tile);
  POINT origin;
  SetBrushOrgEx(dc, 0, 0, &origin);
  FillRect(dc, &area, brush);
  SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
  DeleteObject(brush);
}

LRESULT CALLBACK ItemList::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self) {
  const auto* list = reinterpret_cast<const ItemList*>(self);
  switch (message) {
    case WM_ERASEBKGND:
      if (list->background_ == nullptr) break;
      {
        RECT client;
        GetClientRect(window, &client);
        TileBackground(reinterpret_cast<HDC>(wParam), client, list->background_);
      }
      return TRUE;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      const LRESULT painted = DefSubclassProc(window, message, wParam, lParam);
      if (list->model_->RowCount() == 0 && !list->model_->emptyText.empty()) {
        RECT client;
        GetClientRect(window, &client);
        HDC dc = message == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wParam) : GetDC(window);
        DrawEmptyText(dc, {client.left, client.top, client.right, client.bottom}, list->model_->emptyText,
                      list->textFont_);
        if (message == WM_PAINT) ReleaseDC(window, dc);
      }
      return painted;
    }
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace quorvel::controls
