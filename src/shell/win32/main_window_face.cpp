#include "shell/win32/main_window_face.h"

#include <commctrl.h>

#include <map>

#include "session/control_ids.h"
#include "session/dialog_layout.h"
#include "shell/controls/cx_button.h"
#include "shell/controls/cx_static.h"
#include "shell/controls/gdiplus_session.h"
#include "shell/controls/item_list.h"
#include "shell/controls/skin_surface.h"
#include "shell/controls/text_progress.h"
#include "shell/list_face.h"
#include "shell/skin_painting.h"

namespace quorvel::win32 {

using controls::ButtonPictures;
using controls::CXButton;
using controls::CXStatic;

namespace {

constexpr int kApplicationIcon = 128;

// The picture slots the state names replace those the button has; an empty
// slot keeps the button's own picture.
ButtonPictures MergePictures(ButtonPictures pictures, const ControlState& state) {
  if (!state.pictureNormal.empty()) pictures.normal = state.pictureNormal;
  if (!state.pictureHover.empty()) pictures.hover = state.pictureHover;
  if (!state.picturePressed.empty()) pictures.pressed = state.picturePressed;
  return pictures;
}

}  // namespace

struct MainWindowFace::Parts {
  controls::GdiplusSession gdiplus;  // first in, last out
  HWND dialog = nullptr;
  MainWindowState* state = nullptr;
  std::map<int, std::unique_ptr<CXButton>> buttons;
  std::map<int, std::unique_ptr<CXStatic>> labels;
  controls::ItemList list;
  controls::TextProgressBar progress;
  controls::SkinSurface skin;
  HICON icon = nullptr;

  HWND Control(int id) const { return GetDlgItem(dialog, id); }
  void ApplyControl(int id);
  void ApplyProgress();
  void PutSkinBehind(HWND control) const;
  void RedrawSkin() const;
  void PaintIcon() const;
};

MainWindowFace::MainWindowFace() : parts_(std::make_unique<Parts>()) {}
MainWindowFace::~MainWindowFace() = default;

void MainWindowFace::Attach(HWND dialog, MainWindowState& state) {
  Parts& p = *parts_;
  p.dialog = dialog;
  p.state = &state;
  p.icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kApplicationIcon));
  for (const ControlPlacement& placement : MainDialogLayout(*state.variant).controls) {
    HWND control = p.Control(placement.id);
    if (control == nullptr) continue;
    const DialogRect at = ControlPixels(*state.variant, placement.id);
    MoveWindow(control, at.x, at.y, at.width, at.height, FALSE);
    switch (placement.kind) {
      case ControlKind::DefaultButton:
      case ControlKind::Button:
        p.buttons[placement.id] = std::make_unique<CXButton>();
        p.buttons[placement.id]->Attach(control);
        break;
      case ControlKind::LeftText:
      case ControlKind::CentredText:
      case ControlKind::RightText:
        p.labels[placement.id] = std::make_unique<CXStatic>();
        p.labels[placement.id]->Attach(control);
        break;
      case ControlKind::List:
        p.list.Attach(control, state.m_listctrl);
        break;
      case ControlKind::Progress:
        p.progress.Attach(control);
        break;
    }
  }
}

void MainWindowFace::ApplyInitUI() {
  Parts& p = *parts_;
  const SkinLook& skin = p.state->m_skin;
  if (!p.skin.Load(skin.picture)) OutputDebugStringW(L"Quorvel load image fail.");
  controls::SkinSurface::ShapeWindow(p.dialog, skin.left, skin.top, skin.width, skin.height);
  p.skin.Prepare(p.dialog, skin.width, skin.height);
  for (const auto& [id, button] : p.buttons) p.ApplyControl(id);
  for (const auto& [id, label] : p.labels) p.ApplyControl(id);
  p.progress.SetShowPercentage(false);
  p.progress.SetBarColour(kProgressBarColour);
  p.ApplyProgress();
}

void MainWindowFace::ApplyListSetup() {
  Parts& p = *parts_;
  p.list.Setup(p.state->m_listLook);
  p.list.ShowAll();
}

void MainWindowFace::RedrawControl(int controlId) {
  Parts& p = *parts_;
  if (controlId == kIdcList) {
    const ControlState state = p.state->m_controls.Get(controlId);
    EnableWindow(p.list.Handle(), state.enabled);
    ShowWindow(p.list.Handle(), state.visible ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(p.list.Handle(), nullptr, TRUE);
    return;
  }
  if (controlId == kIdcProgress) {
    p.ApplyProgress();
    return;
  }
  p.ApplyControl(controlId);
  HWND control = p.Control(controlId);
  if (control == nullptr) return;
  // A label draws no background of its own and a hidden button leaves its
  // picture behind: put the skin back under the control first.
  p.PutSkinBehind(control);
  InvalidateRect(control, nullptr, TRUE);
}

void MainWindowFace::RedrawListRow(int row) { parts_->list.ShowRow(row); }
void MainWindowFace::RedrawList() { parts_->list.ShowAll(); }
void MainWindowFace::RedrawSkin() { parts_->RedrawSkin(); }

void MainWindowFace::Parts::ApplyControl(int id) {
  const ControlState shown = state->m_controls.Get(id);
  HWND control = Control(id);
  if (const auto button = buttons.find(id); button != buttons.end()) {
    CXButton& b = *button->second;
    b.SetPictures(MergePictures(b.Pictures(), shown));
    b.SetCaption(shown.text);
    b.SetLook(shown.look);
    b.SetCheckMode(shown.checkMode);
  } else if (const auto label = labels.find(id); label != labels.end()) {
    CXStatic& l = *label->second;
    l.SetLook(shown.look);
    l.SetBackgroundPicture(shown.backgroundPicture);
    l.SetText(shown.text);
  }
  if (control == nullptr) return;
  EnableWindow(control, shown.enabled);
  ShowWindow(control, shown.visible ? SW_SHOWNA : SW_HIDE);
}

void MainWindowFace::Parts::ApplyProgress() {
  const ProgressState& shown = state->m_controls.progress;
  progress.SetRange(shown.lower, shown.upper);
  progress.SetPosition(shown.position);
  ShowWindow(progress.Handle(), shown.visible ? SW_SHOWNA : SW_HIDE);
  InvalidateRect(progress.Handle(), nullptr, TRUE);
}

void MainWindowFace::Parts::PutSkinBehind(HWND control) const {
  RECT area;
  GetWindowRect(control, &area);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
  HDC dc = GetDC(dialog);
  skin.CopyTo(dc, area);
  ReleaseDC(dialog, dc);
}

void MainWindowFace::Parts::RedrawSkin() const {
  HDC dc = GetDC(dialog);
  skin.CopyTo(dc);
  ReleaseDC(dialog, dc);
  for (const auto& [id, button] : buttons) InvalidateRect(button->Handle(), nullptr, TRUE);
  for (const auto& [id, label] : labels) InvalidateRect(label->Handle(), nullptr, TRUE);
  // The skin was copied over the list's and the progress bar's borders too,
  // which lie outside their client areas: they are drawn again with them.
  for (HWND framed : {list.Handle(), progress.Handle()}) {
    RedrawWindow(framed, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
  }
}

void MainWindowFace::Parts::PaintIcon() const {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(dialog, &paint);
  SendMessageW(dialog, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  RECT client;
  GetClientRect(dialog, &client);
  const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
  if (icon != nullptr) DrawIcon(dc, x, y, icon);
  EndPaint(dialog, &paint);
}

bool MainWindowFace::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  Parts& p = *parts_;
  if (p.state == nullptr) return false;
  switch (message) {
    case WM_ERASEBKGND:
      if (TakeFirstErase(p.state->m_bFirstErase)) p.skin.CopyTo(reinterpret_cast<HDC>(wParam));
      *result = TRUE;
      return true;
    case WM_PAINT: {
      const PaintPlan plan = PlanPaint(IsIconic(p.dialog) != FALSE, p.state->m_bIsMinimized, p.state->m_bIsInstalling);
      if (plan.drawIcon) {
        p.PaintIcon();
      } else {
        PAINTSTRUCT paint;
        BeginPaint(p.dialog, &paint);
        EndPaint(p.dialog, &paint);
        for (int i = 0; i < plan.skinRedraws; ++i) p.RedrawSkin();
      }
      *result = 0;
      return true;
    }
    case WM_QUERYDRAGICON:
      *result = reinterpret_cast<LRESULT>(p.icon);
      return true;
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      *result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
      return true;
    case WM_DRAWITEM: {
      const auto button = p.buttons.find(static_cast<int>(wParam));
      if (button == p.buttons.end()) return false;
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // What the button's picture leaves uncovered shows the skin beneath, as
      // a label without a picture does, not the button's own grey fill.
      RECT area;
      GetWindowRect(item.hwndItem, &area);
      MapWindowPoints(nullptr, p.dialog, reinterpret_cast<POINT*>(&area), 2);
      p.skin.CopyUnder(item.hDC, area);
      button->second->Draw(item);
      *result = TRUE;
      return true;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom != p.list.Handle() || header->code != NM_CUSTOMDRAW) return false;
      LRESULT drawResult = CDRF_DODEFAULT;
      p.list.OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header), &drawResult);
      // A dialog procedure hands a notification's result back through DWLP_MSGRESULT.
      SetWindowLongPtrW(p.dialog, DWLP_MSGRESULT, drawResult);
      *result = TRUE;
      return true;
    }
    default:
      return false;
  }
}

bool MainWindowFace::OnListNotify(const NMHDR& header, LRESULT* result) {
  Parts& p = *parts_;
  *result = 0;
  if (p.state == nullptr || header.hwndFrom != p.list.Handle()) return false;
  if (header.code == NM_CUSTOMDRAW) {
    HandleMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header), result);
    return false;
  }
  return p.list.OnNotify(header);
}

}  // namespace quorvel::win32
