/*
 * Subclasses a progress control and paints it in place of the control's own drawing. The control
 * keeps range and position: the setters send them there and Paint asks for them again, so values
 * set by standard messages from elsewhere are shown too. Colour and percentage flag live in the
 * object, and their setters therefore invalidate the window. Attach must come first, as the
 * setters send to bar_.
 */
#include "shell/controls/text_progress.h"

#include <commctrl.h>

#include <string>

#include "shell/list_face.h"

namespace quorvel::controls {
namespace {

void Fill(HDC dc, const PixelRect& area, Rgb colour) {
  if (area.Width() <= 0 || area.Height() <= 0) return;
  const RECT rect{area.left, area.top, area.right, area.bottom};
  HBRUSH brush = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

}  // namespace

TextProgressBar::~TextProgressBar() {
  // Procedure and id 0 must match those given in Attach. Once removed, no message can reach the
  // destroyed object through the subclass data.
  if (bar_ != nullptr) RemoveWindowSubclass(bar_, SubclassProc, 0);
}

void TextProgressBar::Attach(HWND bar) {
  bar_ = bar;
  SetWindowSubclass(bar_, SubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void TextProgressBar::SetBarColour(Rgb colour) {
  barColour_ = colour;
  SendMessageW(bar_, PBM_SETBARCOLOR, 0, static_cast<LPARAM>(RGB(colour.red, colour.green, colour.blue)));
  InvalidateRect(bar_, nullptr, TRUE);
}

void TextProgressBar::SetShowPercentage(bool show) {
  showPercentage_ = show;
  InvalidateRect(bar_, nullptr, TRUE);
}

void TextProgressBar::SetRange(int lower, int upper) {
  SendMessageW(bar_, PBM_SETRANGE32, static_cast<WPARAM>(lower), static_cast<LPARAM>(upper));
}

void TextProgressBar::SetPosition(int position) {
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void TextProgressBar::Draw(HDC dc, const PixelRect& client, int lower, int upper, int position, Rgb barColour,
                           bool showPercentage) {
  Fill(dc, client, kProgressTroughColour);
  const PixelRect fill = OverallProgressFill(client, lower, upper, position);
  Fill(dc, fill, barColour);
  if (!showPercentage) return;
  // The percentage is measured from the filled pixels, not the position: a bar 150 pixels wide at
  // 33 of 100 fills 49 pixels and shows 32%.
  const int percent = client.Width() > 0 ? fill.Width() * 100 / client.Width() : 0;
  const std::wstring text = std::to_wstring(percent) + L"%";
  RECT rect{client.left, client.top, client.right, client.bottom};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void TextProgressBar::Paint(HDC dc) const {
  RECT client;
  GetClientRect(bar_, &client);
  PBRANGE range{};
  // Both limits arrive through lParam; FALSE only chooses which of them the return value repeats.
  SendMessageW(bar_, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
  const int position = static_cast<int>(SendMessageW(bar_, PBM_GETPOS, 0, 0));
  Draw(dc, {client.left, client.top, client.right, client.bottom}, range.iLow, range.iHigh, position, barColour_,
       showPercentage_);
}

LRESULT CALLBACK TextProgressBar::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self) {
  const auto* bar = reinterpret_cast<const TextProgressBar*>(self);
  switch (message) {
    case WM_ERASEBKGND:
      // Draw covers the whole client area, so skipping the erase avoids flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the update region; without it WM_PAINT would keep coming.
      HDC dc = BeginPaint(window, &paint);
      bar->Paint(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      // The caller supplies the device context here, so there is no BeginPaint.
      bar->Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    default:
      return DefSubclassProc(window, message, wParam, lParam);
  }
}

}  // namespace quorvel::controls
