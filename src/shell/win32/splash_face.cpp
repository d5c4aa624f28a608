#include "shell/win32/splash_face.h"

#include "platform/platform.h"
#include "session/control_ids.h"
#include "shell/controls/cx_static.h"
#include "shell/controls/skin_surface.h"
#include "shell/splash_close_latch.h"
#include "shell/splash_look.h"

namespace quorvel::win32 {
namespace {

// One splash per run; the latch outlives every thread that may ask it to close.
SplashCloseLatch& Latch() {
  static SplashCloseLatch latch([](void* window) { PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0); });
  return latch;
}

struct Splash {
  SplashLook look;
  controls::SkinSurface face;
  controls::CXStatic label;
};

void OpenSplash(HWND dialog, Splash& splash) {
  const SplashLook& look = splash.look;
  if (!splash.face.Load(look.picture)) OutputDebugStringW(L"Quorvel PleaseWait load image fail.");
  controls::SkinSurface::ShapeWindow(dialog, look.left, look.top, look.width, look.height);
  splash.face.Prepare(dialog, look.width, look.height);
  if (HWND text = GetDlgItem(dialog, kIdcSplashText); text != nullptr) {
    splash.label.Attach(text);
    splash.label.SetLook(look.look);
    splash.label.SetText(look.text);
  }
}

INT_PTR CALLBACK SplashProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* splash = reinterpret_cast<Splash*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      OpenSplash(dialog, *reinterpret_cast<Splash*>(lParam));
      // Last: a close asked for before now arrives as soon as the loop runs.
      Latch().Opened(dialog);
      return TRUE;
    case WM_ERASEBKGND:
      // With a picture the paint covers everything; without one the dialog's
      // own background stays under the label.
      if (splash == nullptr || !splash->face.HasPicture()) return FALSE;
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(dialog, &paint);
      if (splash != nullptr && IsIconic(dialog) == FALSE) splash->face.CopyTo(dc);
      EndPaint(dialog, &paint);
      // The label draws its text over the picture, after it.
      if (splash != nullptr && splash->label.Handle() != nullptr) {
        InvalidateRect(splash->label.Handle(), nullptr, FALSE);
        UpdateWindow(splash->label.Handle());
      }
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(GetStockObject(HOLLOW_BRUSH));
    case WM_HELP:
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      Latch().Gone(dialog);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

void RunSplash(HINSTANCE instance, const DisplayVariant& variant, const std::wstring& mediaRoot) {
  Splash splash;
  splash.look = ComputeSplashLook(variant, mediaRoot, Sys().system->Screen());
  DialogBoxParamW(instance, MAKEINTRESOURCEW(variant.splashTemplate), nullptr, SplashProc,
                  reinterpret_cast<LPARAM>(&splash));
}

void CloseSplashWindow() { Latch().RequestClose(); }

}  // namespace quorvel::win32
