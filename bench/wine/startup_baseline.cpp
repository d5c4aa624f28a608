// What any program of this toolchain pays to show a populated dialog under
// Wine, as Quorvel.exe's start-up does: four child programs started and
// waited for (the start-up runs MvInsDrv.exe twice and two checks), then a
// modal dialog with a list view filled with rows. startup_timer.exe measures
// it against Quorvel.exe; the difference is Quorvel's own share.
//   startup_baseline.exe CHILD.exe
#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

constexpr int kListId = 1025;
constexpr int kChildStarts = 4;
constexpr int kRows = 12;

void RunChild(const std::wstring& child) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring line = L"\"" + child + L"\"";
  if (!::CreateProcessW(child.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
    return;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT client{};
      ::GetClientRect(dialog, &client);
      HWND list = ::CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 10,
                                    client.right - 20, client.bottom - 20, dialog,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)), nullptr, nullptr);
      LVCOLUMNW column{};
      column.mask = LVCF_WIDTH | LVCF_TEXT;
      column.cx = 300;
      column.pszText = const_cast<wchar_t*>(L"NAME");
      ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
      for (int row = 0; row < kRows; ++row) {
        std::wstring text = L"Item " + std::to_wstring(row + 1);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = text.data();
        ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) ::EndDialog(dialog, 0);
      return TRUE;
    case WM_CLOSE:
      ::EndDialog(dialog, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

// A dialog template in memory: no resource file for a stand-in.
struct DialogTemplate {
  DLGTEMPLATE header;
  WORD menu = 0;
  WORD windowClass = 0;
  WORD title[32] = {};
};

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  // The C runtime has split the command line already (a wide program's __wargv).
  const std::wstring child = __argc > 1 ? __wargv[1] : L"";
  for (int i = 0; i < kChildStarts && !child.empty(); ++i) RunChild(child);
  DialogTemplate form{};
  form.header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_CENTER;
  form.header.cx = 400;
  form.header.cy = 300;
  const wchar_t title[] = L"Quorvel start-up baseline";
  for (size_t i = 0; i < sizeof title / sizeof title[0] && i < 32; ++i) form.title[i] = title[i];
  return static_cast<int>(::DialogBoxIndirectParamW(instance, &form.header, nullptr, DialogProc, 0));
}
