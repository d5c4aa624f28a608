// Drives Quorvel.exe's window from outside, as a user would, for the tests of
// the window under Wine: waits for windows, reads controls and the item list
// (across processes, by the list view's own messages), clicks buttons and
// ticks, reads and answers message boxes. One action per run; what it reads
// goes to standard output as UTF-8, one line per item.
//
//   quorvel_drive wait CLASS SECONDS       the window's screen rectangle once it is visible
//   quorvel_drive gone CLASS SECONDS       exit 0 once no such window exists
//   quorvel_drive control CLASS ID         x y width height (client coordinates), visible, enabled
//   quorvel_drive text CLASS ID            the control's text
//   quorvel_drive click CLASS ID           presses a button (posted: a question it opens does not block)
//   quorvel_drive rows CLASS               one line per list row: tick, then the three cells, tab-separated
//   quorvel_drive watch CLASS SECONDS      the rows as `rows` prints them, each time one changes, until the
//                                          window is gone or the time is up (a status shown for a moment
//                                          before a restart is seen too)
//   quorvel_drive tick CLASS ROW           turns the row's tick over through the list view's item state
//   quorvel_drive tickpoint CLASS ROW      the screen point of the row's check box, for a real mouse click
//   quorvel_drive box SECONDS              the text of the program's message box once one is open
//   quorvel_drive answer SECONDS yes|no|ok presses that button of the open message box, then waits
//                                          until the box is gone (exit 3 when it stays)
//   quorvel_drive splash SECONDS           the please-wait splash's text once it is visible
//   quorvel_drive screen WIDTHxHEIGHT SECONDS
//                                          waits until programs are told the screen has that size
//   quorvel_drive scroll CLASS ROW         scrolls the list so that the row is in sight
//   quorvel_drive insight CLASS ROW        exit 0 when the whole row lies in the list's visible area
//   quorvel_drive ink CLASS ROW COLUMN     how many pixels of the cell, as the screen shows it, stand out
//                                          from the cell's own background (its commonest colour)
//   quorvel_drive facefill CLASS ID        how many of the control's pixels on the screen have the
//                                          system's colour of a button's face (a fill, not the skin)
//   quorvel_drive frame CLASS ID SECONDS   waits until the control's border shows on the screen: its
//                                          bottom edge is darker than the window's face just below;
//                                          prints the colours and how much of the edge is so
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kListId = 1025;
constexpr int kSplashTextId = 1015;

void PrintLine(const std::wstring& text) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                          nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr,
                        nullptr);
  std::printf("%s\n", utf8.c_str());
  std::fflush(stdout);
}

HWND WaitForWindow(const wchar_t* windowClass, double seconds) {
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  do {
    HWND window = ::FindWindowW(windowClass, nullptr);
    if (window != nullptr && ::IsWindowVisible(window)) return window;
    ::Sleep(100);
  } while (static_cast<int>(until - ::GetTickCount()) > 0);
  return nullptr;
}

HWND MainWindow(const wchar_t* windowClass) { return ::FindWindowW(windowClass, nullptr); }

std::wstring TextOf(HWND window) {
  wchar_t buffer[4096] = {};
  ::GetWindowTextW(window, buffer, 4096);
  return buffer;
}

BOOL CALLBACK IsMessageBox(HWND window, LPARAM result) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (std::wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window) && ::GetDlgItem(window, 0xFFFF) != nullptr) {
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  }
  return TRUE;
}

// A message box of the program: a dialog of the standard class with the
// box's text control.
HWND FindMessageBox() {
  HWND found = nullptr;
  ::EnumWindows(IsMessageBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

BOOL CALLBACK IsSplash(HWND window, LPARAM result) {
  wchar_t name[64] = {};
  ::GetClassNameW(window, name, 64);
  if (std::wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(window) && ::GetDlgItem(window, kSplashTextId) != nullptr) {
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
  }
  return TRUE;
}

// The please-wait splash: a dialog of the standard class with its text.
HWND WaitForSplash(double seconds) {
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  do {
    HWND found = nullptr;
    ::EnumWindows(IsSplash, reinterpret_cast<LPARAM>(&found));
    if (found != nullptr) return found;
    ::Sleep(50);
  } while (static_cast<int>(until - ::GetTickCount()) > 0);
  return nullptr;
}

HWND WaitForMessageBox(double seconds) {
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  do {
    if (HWND box = FindMessageBox()) return box;
    ::Sleep(100);
  } while (static_cast<int>(until - ::GetTickCount()) > 0);
  return nullptr;
}

// Memory in the program's process for the list view's replies.
class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, size_t size) : size_(size) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process_ != nullptr) {
      address_ = ::VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
  }
  ~RemoteBuffer() {
    if (address_ != nullptr) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) ::CloseHandle(process_);
  }
  bool Ok() const { return address_ != nullptr; }
  void* Address() const { return address_; }
  bool Write(const void* data, size_t size, size_t offset = 0) {
    return ::WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr) != FALSE;
  }
  bool Read(void* data, size_t size, size_t offset = 0) {
    return ::ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size, nullptr) != FALSE;
  }

 private:
  size_t size_;
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

// The cell's text, or nothing when the row is gone meanwhile (the list is
// refilled at every change of view): the reply area is cleared first, so a
// message that fails cannot leave the previous cell's text behind.
std::wstring CellText(HWND list, RemoteBuffer& buffer, int row, int column) {
  constexpr int kChars = 1024;
  LVITEMW item{};
  item.iSubItem = column;
  item.cchTextMax = kChars;
  item.pszText = reinterpret_cast<LPWSTR>(static_cast<char*>(buffer.Address()) + sizeof(LVITEMW));
  const wchar_t empty = L'\0';
  buffer.Write(&item, sizeof(item));
  buffer.Write(&empty, sizeof(empty), sizeof(LVITEMW));
  const auto length =
      ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
  if (length <= 0) return {};
  wchar_t text[kChars] = {};
  buffer.Read(text, sizeof(text) - sizeof(wchar_t), sizeof(LVITEMW));
  return text;
}

std::wstring RowLine(HWND list, RemoteBuffer& buffer, int row) {
  const auto state = ::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
  const bool ticked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
  std::wstring line = ticked ? L"x" : L"-";
  for (int column = 0; column < 3; ++column) line += L"\t" + CellText(list, buffer, row, column);
  return line;
}

int Rows(const wchar_t* windowClass) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  if (list == nullptr) return 2;
  RemoteBuffer buffer(list, sizeof(LVITEMW) + 1024 * sizeof(wchar_t));
  if (!buffer.Ok()) return 2;
  const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) PrintLine(RowLine(list, buffer, row));
  return 0;
}

int Watch(const wchar_t* windowClass, double seconds) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  if (list == nullptr) return 2;
  RemoteBuffer buffer(list, sizeof(LVITEMW) + 1024 * sizeof(wchar_t));
  if (!buffer.Ok()) return 2;
  std::vector<std::wstring> shown;
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  while (::IsWindow(list) && static_cast<int>(until - ::GetTickCount()) > 0) {
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    shown.resize(static_cast<size_t>(count));
    for (int row = 0; row < count; ++row) {
      std::wstring line = RowLine(list, buffer, row);
      if (line.size() < 3 || line[2] == L'\t') continue;  // a row without its name is being refilled
      if (line != shown[static_cast<size_t>(row)]) {
        PrintLine(line);
        shown[static_cast<size_t>(row)] = std::move(line);
      }
    }
    ::Sleep(200);
  }
  return 0;
}

// Turns the row's tick over as the list view's own check box would: the
// window hears of the change and takes it as the user's (a disabled row
// keeps its tick).
int Tick(const wchar_t* windowClass, int row) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  if (list == nullptr) return 2;
  const auto state = ::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
  const bool ticked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
  RemoteBuffer buffer(list, sizeof(LVITEMW));
  if (!buffer.Ok()) return 2;
  LVITEMW item{};
  item.stateMask = LVIS_STATEIMAGEMASK;
  item.state = INDEXTOSTATEIMAGEMASK(ticked ? 1 : 2);
  buffer.Write(&item, sizeof(item));
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
  return 0;
}

// The middle of the row's check box on the screen: the box is drawn 4 pixels
// in from the row's left edge, centred vertically, at most 13 pixels square.
int TickPoint(const wchar_t* windowClass, int row) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  if (list == nullptr) return 2;
  RemoteBuffer buffer(list, sizeof(RECT));
  if (!buffer.Ok()) return 2;
  RECT rect{};
  rect.left = LVIR_BOUNDS;
  buffer.Write(&rect, sizeof(rect));
  if (::SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address())) ==
      0) {
    return 1;
  }
  buffer.Read(&rect, sizeof(rect));
  const int height = rect.bottom - rect.top;
  const int side = height - 4 < 13 ? (height - 4 > 0 ? height - 4 : 0) : 13;
  POINT point{rect.left + 4 + side / 2, rect.top + height / 2};
  ::ClientToScreen(list, &point);
  wchar_t line[64];
  std::swprintf(line, 64, L"%ld %ld", point.x, point.y);
  PrintLine(line);
  return 0;
}

int Control(const wchar_t* windowClass, int id) {
  HWND window = MainWindow(windowClass);
  HWND control = ::GetDlgItem(window, id);
  if (control == nullptr) return 2;
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
  wchar_t line[128];
  std::swprintf(line, 128, L"%ld %ld %ld %ld %ls %ls", rect.left, rect.top, rect.right - rect.left,
                rect.bottom - rect.top, ::IsWindowVisible(control) ? L"visible" : L"hidden",
                ::IsWindowEnabled(control) ? L"enabled" : L"disabled");
  PrintLine(line);
  return 0;
}

int Answer(double seconds, const std::wstring& button) {
  HWND box = WaitForMessageBox(seconds);
  if (box == nullptr) return 1;
  const int id = button == L"yes" ? IDYES : button == L"no" ? IDNO : IDOK;
  HWND target = ::GetDlgItem(box, id);
  if (target == nullptr) return 2;
  PrintLine(TextOf(::GetDlgItem(box, 0xFFFF)));
  ::PostMessageW(target, BM_CLICK, 0, 0);
  // Done once the box is destroyed, which is after its own message loop has
  // ended: a look for the next box cannot find this one again, and the next
  // message sent to the program's window is handled after the code that
  // asked the question has gone on.
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  while (::IsWindow(box)) {
    if (static_cast<int>(until - ::GetTickCount()) <= 0) return 3;
    ::Sleep(50);
  }
  return 0;
}

// Wine keeps the screen's size in the prefix's registry, written by its
// desktop process when that starts. A prefix last used without a display says
// 1024 x 768 until then, and a program that asks early gets that size. Asking
// for the desktop window starts the desktop process, which writes the real size.
int Screen(const wchar_t* wanted, double seconds) {
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  wchar_t size[32];
  for (;;) {
    ::GetDesktopWindow();
    std::swprintf(size, 32, L"%dx%d", ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (std::wcscmp(size, wanted) == 0) break;
    if (static_cast<int>(until - ::GetTickCount()) <= 0) break;
    ::Sleep(200);
  }
  PrintLine(size);
  return std::wcscmp(size, wanted) == 0 ? 0 : 1;
}

// The screen's pixels in a rectangle, as 0x00RRGGBB, row by row.
std::vector<unsigned> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  std::vector<unsigned> pixels;
  if (width <= 0 || height <= 0) return pixels;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr) {
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    ::GdiFlush();
    const auto* data = static_cast<const unsigned*>(bits);
    pixels.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (unsigned& p : pixels) p &= 0xFFFFFFu;
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
  }
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

int Distance(unsigned a, unsigned b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d < 0 ? -d : d;
  }
  return sum;
}

int Brightness(unsigned colour) {
  return static_cast<int>((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF));
}

std::wstring ColourText(unsigned colour) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%u,%u,%u", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  return text;
}

// The list's rectangle of a row (LVIR_BOUNDS), or of one of its cells, in
// the list's client coordinates.
bool ListRect(HWND list, int row, int column, RECT* rect) {
  RemoteBuffer buffer(list, sizeof(RECT));
  if (!buffer.Ok()) return false;
  RECT asked{};
  asked.top = column;
  asked.left = LVIR_BOUNDS;
  buffer.Write(&asked, sizeof(asked));
  const UINT message = column < 0 ? LVM_GETITEMRECT : LVM_GETSUBITEMRECT;
  if (::SendMessageW(list, message, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address())) == 0) {
    return false;
  }
  return buffer.Read(rect, sizeof(*rect));
}

int InSight(const wchar_t* windowClass, int row) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  RECT rect{};
  if (list == nullptr || !ListRect(list, row, -1, &rect)) return 2;
  RECT client{};
  ::GetClientRect(list, &client);
  return rect.top >= client.top && rect.bottom <= client.bottom ? 0 : 1;
}

int Scroll(const wchar_t* windowClass, int row) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  if (list == nullptr) return 2;
  ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  ::UpdateWindow(list);
  return 0;
}

// Text drawn in the cell's background colour leaves no ink: the count is 0.
int Ink(const wchar_t* windowClass, int row, int column) {
  HWND list = ::GetDlgItem(MainWindow(windowClass), kListId);
  RECT cell{};
  if (list == nullptr || !ListRect(list, row, column, &cell)) return 2;
  ::MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&cell), 2);
  const std::vector<unsigned> pixels = ScreenPixels(cell);
  if (pixels.empty()) return 2;
  std::vector<std::pair<unsigned, int>> counts;
  for (const unsigned p : pixels) {
    bool found = false;
    for (auto& [colour, n] : counts) {
      if (colour == p) {
        ++n;
        found = true;
        break;
      }
    }
    if (!found && counts.size() < 4096) counts.emplace_back(p, 1);
  }
  unsigned background = counts.front().first;
  int most = 0;
  for (const auto& [colour, n] : counts) {
    if (n > most) {
      most = n;
      background = colour;
    }
  }
  int ink = 0;
  for (const unsigned p : pixels) {
    if (Distance(p, background) > 90) ++ink;
  }
  PrintLine(std::to_wstring(ink));
  return 0;
}

int FaceFill(const wchar_t* windowClass, int id) {
  HWND control = ::GetDlgItem(MainWindow(windowClass), id);
  if (control == nullptr) return 2;
  RECT rect{};
  ::GetWindowRect(control, &rect);
  const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
  const unsigned wanted = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
  int count = 0;
  for (const unsigned p : ScreenPixels(rect)) {
    if (p == wanted) ++count;
  }
  PrintLine(std::to_wstring(count));
  return 0;
}

// A border one pixel wide on the control's window edge, along its bottom
// side: darker than the window's face just below it. Without its border, the
// edge shows the face as it is below.
int Frame(const wchar_t* windowClass, int id, double seconds) {
  HWND control = ::GetDlgItem(MainWindow(windowClass), id);
  if (control == nullptr) return 2;
  const DWORD until = ::GetTickCount() + static_cast<DWORD>(seconds * 1000);
  for (;;) {
    RECT rect{};
    ::GetWindowRect(control, &rect);
    const RECT strip{rect.left + 8, rect.bottom - 1, rect.right - 8, rect.bottom + 1};
    const std::vector<unsigned> pixels = ScreenPixels(strip);
    const size_t width = pixels.size() / 2;
    size_t framed = 0;
    for (size_t x = 0; x < width; ++x) {
      if (Brightness(pixels[x]) + 60 < Brightness(pixels[width + x])) ++framed;
    }
    const bool whole = width > 0 && framed * 10 >= width * 9;
    if (whole || static_cast<int>(until - ::GetTickCount()) <= 0) {
      if (width > 0) {
        PrintLine(ColourText(pixels[width / 2]) + L" over " + ColourText(pixels[width + width / 2]) + L", " +
                  std::to_wstring(framed) + L" of " + std::to_wstring(width));
      }
      return whole ? 0 : 1;
    }
    ::Sleep(200);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    PrintLine(L"usage: quorvel_drive wait|gone|control|text|click|rows|watch|tick|tickpoint|box|answer ...");
    return 2;
  }
  const std::wstring action = argv[1];
  if (action == L"wait") {
    HWND window = WaitForWindow(argv[2], argc > 3 ? _wtof(argv[3]) : 30);
    if (window == nullptr) return 1;
    RECT rect{};
    ::GetWindowRect(window, &rect);
    wchar_t line[96];
    std::swprintf(line, 96, L"%ld %ld %ld %ld", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    PrintLine(line);
    return 0;
  }
  if (action == L"gone") {
    const DWORD until = ::GetTickCount() + static_cast<DWORD>((argc > 3 ? _wtof(argv[3]) : 30) * 1000);
    while (::FindWindowW(argv[2], nullptr) != nullptr) {
      if (static_cast<int>(until - ::GetTickCount()) <= 0) return 1;
      ::Sleep(100);
    }
    return 0;
  }
  if (action == L"control" && argc > 3) return Control(argv[2], _wtoi(argv[3]));
  if (action == L"text" && argc > 3) {
    HWND control = ::GetDlgItem(MainWindow(argv[2]), _wtoi(argv[3]));
    if (control == nullptr) return 2;
    PrintLine(TextOf(control));
    return 0;
  }
  if (action == L"click" && argc > 3) {
    HWND control = ::GetDlgItem(MainWindow(argv[2]), _wtoi(argv[3]));
    if (control == nullptr) return 2;
    ::PostMessageW(control, BM_CLICK, 0, 0);
    return 0;
  }
  if (action == L"rows") return Rows(argv[2]);
  if (action == L"watch" && argc > 3) return Watch(argv[2], _wtof(argv[3]));
  if (action == L"tick" && argc > 3) return Tick(argv[2], _wtoi(argv[3]));
  if (action == L"tickpoint" && argc > 3) return TickPoint(argv[2], _wtoi(argv[3]));
  if (action == L"box") {
    HWND box = WaitForMessageBox(_wtof(argv[2]));
    if (box == nullptr) return 1;
    PrintLine(TextOf(::GetDlgItem(box, 0xFFFF)));
    return 0;
  }
  if (action == L"answer" && argc > 3) return Answer(_wtof(argv[2]), argv[3]);
  if (action == L"splash") {
    HWND splash = WaitForSplash(_wtof(argv[2]));
    if (splash == nullptr) return 1;
    PrintLine(TextOf(::GetDlgItem(splash, kSplashTextId)));
    return 0;
  }
  if (action == L"screen" && argc > 3) return Screen(argv[2], _wtof(argv[3]));
  if (action == L"scroll" && argc > 3) return Scroll(argv[2], _wtoi(argv[3]));
  if (action == L"insight" && argc > 3) return InSight(argv[2], _wtoi(argv[3]));
  if (action == L"ink" && argc > 4) return Ink(argv[2], _wtoi(argv[3]), _wtoi(argv[4]));
  if (action == L"facefill" && argc > 3) return FaceFill(argv[2], _wtoi(argv[3]));
  if (action == L"frame" && argc > 4) return Frame(argv[2], _wtoi(argv[3]), _wtof(argv[4]));
  PrintLine(L"unknown action");
  return 2;
}
