#include "shell/win32/main_window.h"

#include <windowsx.h>

#include "selection/selection_rules.h"
#include "session/control_ids.h"
#include "session/window_messages.h"
#include "shell/pipeline.h"
#include "shell/window_commands.h"
#include "shell/window_events.h"

namespace quorvel::win32 {
namespace {

MainWindowRun* RunOf(HWND window) {
  return reinterpret_cast<MainWindowRun*>(::GetWindowLongPtrW(window, DWLP_USER));
}

// A dialog procedure hands most results back through the window's message
// result; a few messages take the result as the procedure's own value.
INT_PTR Answer(HWND window, UINT message, LRESULT result) {
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_QUERYDRAGICON:
      return static_cast<INT_PTR>(result);
    default:
      ::SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
      return TRUE;
  }
}

void OnInitDialog(HWND window, MainWindowRun& run) {
  ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(&run));
  run.view.SetWindow(window);
  if (run.icon != nullptr) {
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(run.icon));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(run.icon));
  }
  run.face.Attach(window, run.state);
  // The dialog is still hidden here (it is shown once this message returns):
  // nothing it draws needs what the construction's end still writes.
  if (run.beforePipeline) run.beforePipeline();
  RunInitialisationPipeline(run.state, run.arguments);
}

void OnCommand(HWND window, MainWindowRun& run, WPARAM wParam) {
  const int id = LOWORD(wParam);
  if (id == IDCANCEL) {
    OnDialogCancel(run.state);
    run.cancelled = true;
    ::PostMessageW(window, WM_NULL, 0, 0);  // wakes the loop to see it
    return;
  }
  if (HIWORD(wParam) == BN_CLICKED) OnWindowCommand(run.state, id);
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    OnInitDialog(window, *reinterpret_cast<MainWindowRun*>(lParam));
    return TRUE;
  }
  MainWindowRun* run = RunOf(window);
  if (run == nullptr) return FALSE;

  LRESULT result = 0;
  if (run->face.HandleMessage(message, wParam, lParam, &result)) {
    // The list's custom drawing has put its answer where the dialog manager
    // reads it already.
    if (message == WM_NOTIFY) return TRUE;
    return Answer(window, message, result);
  }

  switch (message) {
    case UM_CALL_IN_WINDOW:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return Answer(window, message, 0);
    case DM_GETDEFID:
      // An owner-drawn button is no longer a default push button to the
      // dialog manager; Enter still means INSTALL. The window never sets its
      // default button by message: DM_SETDEFID shares its number with
      // UM_INTERNAL.
      return Answer(window, message, MAKELRESULT(kIdcInstall, DC_HASDEFID));
    case UM_INTERNAL:
      OnInternalMessage(run->state, static_cast<uint32_t>(wParam));
      return Answer(window, message, 1);
    case WM_TIMER:
      OnTimer(run->state, static_cast<uint32_t>(wParam));
      return TRUE;
    case WM_POWERBROADCAST:
      return Answer(window, message, OnPowerBroadcast(run->state, static_cast<uint32_t>(wParam)) ? TRUE : FALSE);
    case WM_COMMAND:
      OnCommand(window, *run, wParam);
      return TRUE;
    case WM_NOTIFY: {
      const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.idFrom != static_cast<UINT_PTR>(kIdcList)) return FALSE;
      const bool clicked = run->face.OnListNotify(header, &result);
      if (clicked) OnListClick(run->state);
      return Answer(window, message, result);
    }
    case WM_LBUTTONDOWN:
      // The window has no caption: its top band serves as one.
      if (IsInDragBand(run->state, GET_Y_LPARAM(lParam))) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(window, &point);
        ::PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
      }
      return FALSE;
    case WM_HELP:
      return TRUE;
    case WM_QUERYDRAGICON:
      return Answer(window, message, reinterpret_cast<LRESULT>(run->icon));
    case WM_DESTROY:
      OnWindowDestroyed();
      return FALSE;
    default:
      return FALSE;
  }
}

// Escape ends the run like the system's close command. The dialog manager
// sees the key only when a control has the focus, and the focused INSTALL is
// disabled while an installation runs: the active window then gets the key
// as a system key, which the dialog manager ignores.
bool IsEscapeFor(HWND window, const MSG& message) {
  return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && message.wParam == VK_ESCAPE &&
         (message.hwnd == window || ::IsChild(window, message.hwnd));
}

}  // namespace

void RunMainWindow(HINSTANCE instance, MainWindowRun& run) {
  const HWND window = ::CreateDialogParamW(instance, MAKEINTRESOURCEW(run.state.variant->dialogTemplate), nullptr,
                                           MainDialogProc, reinterpret_cast<LPARAM>(&run));
  if (window == nullptr) return;
  MSG message;
  // The quit message ends the run; so do Escape and the system's close
  // command, without asking.
  while (!run.cancelled && ::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsEscapeFor(window, message)) {
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      continue;
    }
    if (!::IsDialogMessageW(window, &message)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  ::DestroyWindow(window);
}

}  // namespace quorvel::win32
