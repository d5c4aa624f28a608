// Times a start-up under Wine: from the moment the program is created to the
// moment a visible window of its process holds a list with rows in it (for
// Quorvel.exe, the populated main window; for startup_baseline.exe, its
// dialog). Then it closes the window as a user would, waits for the program
// to end, and prints the milliseconds.
//   startup_timer.exe FOLDER PROGRAM [ARGUMENTS]   the program runs in FOLDER
// Exit 1 when no such window came within a minute, or a message box did.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kListId = 1025;
constexpr int kCancelId = 1001;
constexpr DWORD kLimitMs = 60000;

struct Search {
  DWORD processId;
  HWND populated = nullptr;
  HWND box = nullptr;
};

BOOL CALLBACK Look(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != search->processId || !::IsWindowVisible(window)) return TRUE;
  if (::GetDlgItem(window, 0xFFFF) != nullptr) search->box = window;
  HWND list = ::GetDlgItem(window, kListId);
  if (list != nullptr && ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) > 0) search->populated = window;
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fwprintf(stderr, L"usage: startup_timer FOLDER PROGRAM [ARGUMENTS]\n");
    return 2;
  }
  std::wstring line = L"\"" + std::wstring(argv[2]) + L"\"";
  for (int i = 3; i < argc; ++i) line += L" \"" + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER frequency{}, began{}, now{};
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&began);
  if (!::CreateProcessW(argv[2], line.data(), nullptr, nullptr, FALSE, 0, nullptr, argv[1], &startup, &process)) {
    std::fwprintf(stderr, L"startup_timer: cannot start %ls (error %lu)\n", argv[2], ::GetLastError());
    return 1;
  }
  Search search{process.dwProcessId};
  int status = 1;
  for (;;) {
    ::EnumWindows(Look, reinterpret_cast<LPARAM>(&search));
    ::QueryPerformanceCounter(&now);
    const double ms = 1000.0 * static_cast<double>(now.QuadPart - began.QuadPart) / static_cast<double>(frequency.QuadPart);
    if (search.populated != nullptr) {
      std::printf("%.1f\n", ms);
      status = 0;
      break;
    }
    if (search.box != nullptr) {
      wchar_t text[512] = {};
      ::GetWindowTextW(::GetDlgItem(search.box, 0xFFFF), text, 512);
      std::fwprintf(stderr, L"startup_timer: a message box at the start-up: %ls\n", text);
      ::PostMessageW(search.box, WM_CLOSE, 0, 0);
      break;
    }
    if (ms > kLimitMs || ::WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
      std::fwprintf(stderr, L"startup_timer: no window with a filled list appeared\n");
      break;
    }
    ::Sleep(2);
  }
  if (search.populated != nullptr) {
    HWND cancel = ::GetDlgItem(search.populated, kCancelId);
    ::PostMessageW(cancel != nullptr ? cancel : search.populated, cancel != nullptr ? BM_CLICK : WM_CLOSE, 0, 0);
  }
  if (::WaitForSingleObject(process.hProcess, kLimitMs) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return status;
}
