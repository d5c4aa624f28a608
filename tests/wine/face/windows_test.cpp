// Our controls, the main window's face and the splash in real windows: they
// need a window system, so without an X display they skip here and run again
// on a virtual display of their own (Win32FaceOnAVirtualDisplay).
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <future>
#include <thread>

#include "canvas.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "scratch_folder.h"
#include "session/control_ids.h"
#include "session/dialog_layout.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "shell/controls/cx_button.h"
#include "shell/controls/item_list.h"
#include "shell/list_face.h"
#include "shell/win32/main_window_face.h"
#include "shell/win32/splash_face.h"

namespace quorvel::wine_tests {
namespace {

using controls::CXButton;
using controls::ItemList;

// Every canvas in these tests starts out in this colour, which no test bitmap, row or text uses,
// so a pixel that still reads as kPaper was never painted.
constexpr Rgb kPaper{255, 0, 255};
constexpr Rgb kGreen{0, 160, 0};
// Row() gives these to the cells as text and back colours, and the drawing test looks for exactly
// the same values in the printed pixels.
constexpr Rgb kEvenText{116, 116, 116};
constexpr Rgb kEvenBack{242, 242, 242};
constexpr Rgb kOddText{65, 65, 65};
constexpr Rgb kOddBack{231, 239, 243};

// A plain top-level window that hands the list's notifications to an ItemList,
// as the main window does.
struct Host {
  // Null until the fixture has attached its list. Until then HostProc leaves every notification to
  // DefWindowProcW, including those sent while the list view is being created.
  ItemList* list = nullptr;
  // Counts the notifications for which OnNotify returned true, whether or not the click changed a
  // tick.
  int clicks = 0;
};

// Finds its Host through the window's user data, which MakeHost stores only after CreateWindowExW
// has returned. The messages sent during creation therefore see a null host and get the default
// handling.
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* host = reinterpret_cast<Host*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NOTIFY && host != nullptr && host->list != nullptr) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->hwndFrom == host->list->Handle()) {
      // The answer to a custom draw notification tells the list view which further drawing stages
      // to announce, so the list's result must be returned as it is. Answering 0 as for the other
      // notifications would end the row and cell drawing at the first stage.
      if (header->code == NM_CUSTOMDRAW) {
        LRESULT result = CDRF_DODEFAULT;
        host->list->OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(header), &result);
        return result;
      }
      if (host->list->OnNotify(*header)) ++host->clicks;
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// The window keeps a plain pointer to the host, so the host must outlive it. Returns null when the
// class cannot be registered or the window cannot be created.
HWND MakeHost(Host& host) {
  // The static makes the registration happen once per process. Each test builds a new host window,
  // and registering the same class name a second time would fail.
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QuorvelFaceTestHost";
    return RegisterClassW(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  HWND window = CreateWindowExW(0, L"QuorvelFaceTestHost", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 500, 300, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window != nullptr) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
  return window;
}

// The parity only picks the colours; the caller has to match it to the row's position. Cells after
// the second keep an empty text, which lets the drawing test sample a plain background there.
ListRow Row(int parity, const wchar_t* title, bool checked, bool enabled) {
  ListRow row;
  const Rgb text = parity == 0 ? kEvenText : kOddText;
  const Rgb back = parity == 0 ? kEvenBack : kOddBack;
  for (ListCell& cell : row.cells) cell = {L"", text, back};
  row.cells[0].text = title;
  row.cells[1].text = L"1.0";
  row.checked = checked;
  row.enabled = enabled;
  return row;
}

// Builds a two-row list view inside a host window. Tests change the model directly and then call
// ShowAll or ShowRow, or act through window messages and look at what reached the model. The
// window is destroyed in TearDown, while the list, host and model it refers to still exist.
class ItemListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QUORVEL_FACE_NEEDS_DISPLAY();
    // The list view's window class must be registered before CreateWindowExW names it, or the
    // creation fails.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    // Row 0 is enabled and unticked, row 1 disabled and ticked, so a wrongly accepted change shows
    // up in either row as a flipped tick.
    model.rows = {Row(0, L"Audio", false, true), Row(1, L"Chipset", true, false)};
    model.emptyText = L"Nothing to install";
    window = MakeHost(host);
    ASSERT_NE(window, nullptr);
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 10, 10, 400, 200, window,
                                reinterpret_cast<HMENU>(kIdcList), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(view, nullptr);
    list.Attach(view, model);
    // Comes after Attach because HostProc compares a notification's sender with the list's
    // Handle().
    host.list = &list;
    // The bitmap has to be on disk before Setup is given its path.
    WriteSolidBitmap(folder / L"list_BG.bmp", 8, 8, kGreen);
    list.Setup({folder / L"list_BG.bmp", 16, 22});
    list.ShowAll();
  }
  // Also runs when SetUp skipped or failed early, hence the null check. Destroying the host
  // destroys the list view with it.
  void TearDown() override {
    if (window != nullptr) DestroyWindow(window);
  }

  HWND View() const { return list.Handle(); }
  PixelRect ItemRect(int row) const {
    RECT rect{};
    // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the whole
    // rectangle. LVIR_BOUNDS asks for the full row over all columns, in the view's client
    // coordinates.
    rect.left = LVIR_BOUNDS;
    SendMessageW(View(), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return {rect.left, rect.top, rect.right, rect.bottom};
  }
  // The click notification the list view sends for a click at the centre of
  // the row's check box.
  void ClickCheckBox(int row) {
    const PixelRect box = CheckBoxRect(ItemRect(row));
    NMITEMACTIVATE click{};
    click.hdr = {View(), static_cast<UINT_PTR>(kIdcList), static_cast<UINT>(NM_CLICK)};
    click.iItem = row;
    click.ptAction = {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    // Goes to the host, not to the view, so it takes the path of a real notification through
    // HostProc into OnNotify. SendMessageW returns only when that is done, so the model can be
    // checked at once.
    SendMessageW(window, WM_NOTIFY, kIdcList, reinterpret_cast<LPARAM>(&click));
  }
  // The state image index sits in bits 12 to 15 and counts from 1: 1 is an unticked box, 2 a
  // ticked one. A state of 0x2000 gives 2.
  int StateImage(int row) const {
    const auto state = SendMessageW(View(), LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK);
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
  }
  // Draws the view into a memory canvas of its client size, so rectangles from ItemRect can be
  // used on the canvas without conversion.
  std::unique_ptr<Canvas> Print() const {
    RECT client;
    GetClientRect(View(), &client);
    auto canvas = std::make_unique<Canvas>(client.right, client.bottom, kPaper);
    // As a paint does: the erase message first, then the painting.
    SendMessageW(View(), WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas->Dc()), 0);
    SendMessageW(View(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->Dc()), PRF_CLIENT);
    return canvas;
  }

  ScratchFolder folder;
  ListModel model;
  Host host;
  // Declared after the folder, model and host, so it is destroyed before them.
  ItemList list;
  HWND window = nullptr;
};

TEST_F(ItemListWindowTest, TheListViewCarriesTheRowsTextsAndTicks) {
  ASSERT_EQ(SendMessageW(View(), LVM_GETITEMCOUNT, 0, 0), 2);
  wchar_t text[64] = {};
  LVITEMW item{};
  // Together with the 1 in wParam below this asks for the second column of the second row.
  item.iSubItem = 1;
  item.pszText = text;
  item.cchTextMax = 64;
  SendMessageW(View(), LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, L"1.0");
  EXPECT_EQ(StateImage(0), 1);
  EXPECT_EQ(StateImage(1), 2);
  // The name column takes 55 percent of the view's width of 400, which is 220 pixels.
  EXPECT_EQ(list.ColumnWidths().name, 400 * 55 / 100);
}

TEST_F(ItemListWindowTest, AClickOnAnEnabledRowsCheckBoxTicksItAndADisabledRowsStaysAsItIs) {
  ClickCheckBox(0);
  EXPECT_TRUE(model.rows[0].checked);
  EXPECT_EQ(StateImage(0), 2);
  ClickCheckBox(1);
  EXPECT_TRUE(model.rows[1].checked);
  EXPECT_EQ(StateImage(1), 2);
  EXPECT_EQ(host.clicks, 2) << "every click is the window's to pass on";
}

TEST_F(ItemListWindowTest, ATickSetThroughTheListViewIsTakenOnlyForAnEnabledRow) {
  // Sets the tick without a click. HostProc answers 0 to the view's change notifications, so the
  // view is not stopped from making the change, and a refused tick has to be put back afterwards.
  // The mask limits the change to the state image.
  const auto setTick = [&](int row, bool checked) {
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageW(View(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  };
  setTick(0, true);
  EXPECT_TRUE(model.rows[0].checked);
  setTick(1, false);
  EXPECT_TRUE(model.rows[1].checked);
  EXPECT_EQ(StateImage(1), 2) << "the disabled row shows its tick again";
}

TEST_F(ItemListWindowTest, TheListDrawsItsRowsInTheirColoursOverItsTiledBackground) {
  const auto canvas = Print();
  const PixelRect first = ItemRect(0);
  const PixelRect second = ItemRect(1);
  PixelRect cells[kListColumns];
  SplitRowIntoCells(first, list.ColumnWidths(), cells);
  // The third cell has no text, so a point just inside its corner shows the row's background
  // alone.
  EXPECT_EQ(canvas->Pixel(cells[2].left + 2, first.top + 1), kEvenBack);
  SplitRowIntoCells(second, list.ColumnWidths(), cells);
  EXPECT_EQ(canvas->Pixel(cells[2].left + 2, second.top + 1), kOddBack);
  EXPECT_GT(canvas->Count(kOddText, cells[1].left, second.top, cells[1].right, second.bottom), 0);
  // Two rows do not reach the bottom of a view 200 pixels high, so only the tiled bitmap can give
  // this colour here.
  EXPECT_EQ(canvas->Pixel(5, canvas->Height() - 3), kGreen) << "no tiled background below the rows";
}

TEST_F(ItemListWindowTest, AnEmptyListShowsItsEmptyText) {
  model.rows.clear();
  list.ShowAll();
  const auto canvas = Print();
  EXPECT_GT(canvas->Count(kEmptyTextColour, 0, 0, canvas->Width(), 30), 10);
}

TEST_F(ItemListWindowTest, TheRowsProgressBarIsDrawnAfterARowRedraw) {
  model.rows[0].progressShown = true;
  model.rows[0].progressPercent = 60;
  model.rows[0].progressText = L"INSTALLING";
  // Redraws the one row instead of calling ShowAll, so the bar must appear from this call alone.
  list.ShowRow(0);
  const auto canvas = Print();
  PixelRect cells[kListColumns];
  SplitRowIntoCells(ItemRect(0), list.ColumnWidths(), cells);
  const PixelRect fill = ProgressFillRect(ProgressFrameRect(cells[2]), 60);
  // The text lies over the bar; most of the filled part shows the bar's colour.
  EXPECT_GT(canvas->Count(kProgressBarColour, fill.left, fill.top, fill.right, fill.bottom), fill.Width() * fill.Height() / 3);
}

TEST(ButtonWindowTest, AButtonFollowsTheMouseOverItForItsHoverPicture) {
  QUORVEL_FACE_NEEDS_DISPLAY();
  HWND button = CreateWindowExW(0, L"BUTTON", L"OK", WS_POPUP | BS_PUSHBUTTON, 0, 0, 50, 20, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(button, nullptr);
  {
    // Lives in an inner block so that it is gone before the button's window is destroyed.
    CXButton skinned;
    skinned.Attach(button);
    EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    skinned.SetPictures({L"n.bmp", L"h.bmp", L"c.bmp"});
    EXPECT_EQ(skinned.PicturePath(false), L"n.bmp");
    // The hover and leave messages are sent directly, so the result does not depend on where the
    // real mouse pointer is.
    SendMessageW(button, WM_MOUSEHOVER, 0, 0);
    EXPECT_TRUE(skinned.Hovering());
    EXPECT_EQ(skinned.PicturePath(false), L"h.bmp");
    // The pressed picture wins even while the button is still hovered.
    EXPECT_EQ(skinned.PicturePath(true), L"c.bmp");
    SendMessageW(button, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(skinned.PicturePath(false), L"n.bmp");
  }
  DestroyWindow(button);
}

// The small 96-dpi layout: main template 102, splash template 106, Lib\Image.
const DisplayVariant& SmallVariant() { return ChooseDisplayVariant(96, 96, 1280, 800); }

TextLook Look(Rgb colour) {
  TextLook look;
  look.fontFamily = L"Arial";
  look.fontPixels = 14;
  look.bold = true;
  look.hasColour = true;
  look.colour = colour;
  return look;
}

// Carries both pointers through the dialog's creation parameter. It owns neither, and the dialog
// keeps its address, so all three objects must outlive the window.
struct FaceDialog {
  MainWindowState* state;
  win32::MainWindowFace* face;
};

INT_PTR CALLBACK FaceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Stored before the face is attached, so that messages sent to the dialog while the face moves
    // and fills it already find their way to HandleMessage.
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* parts = reinterpret_cast<FaceDialog*>(lParam);
    parts->face->Attach(dialog, *parts->state);
    parts->face->ApplyInitUI();
    parts->face->ApplyListSetup();
    return TRUE;
  }
  auto* parts = reinterpret_cast<FaceDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, find no parts yet.
  if (parts == nullptr) return FALSE;
  LRESULT result = 0;
  if (parts->face->HandleMessage(message, wParam, lParam, &result)) {
    // A dialog procedure normally returns TRUE and leaves the real result in DWLP_MSGRESULT. These
    // two messages are exceptions whose result is the return value itself. For WM_NOTIFY this
    // procedure does not write DWLP_MSGRESULT.
    if (message == WM_CTLCOLORSTATIC || message == WM_QUERYDRAGICON) return static_cast<INT_PTR>(result);
    if (message != WM_NOTIFY) SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return FALSE;
}

TEST(MainWindowFaceWindowTest, TheFaceShapesTheWindowAndPlacesAndFillsItsControls) {
  QUORVEL_FACE_NEEDS_DISPLAY();
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&classes);
  ScratchFolder folder;
  WriteSolidBitmap(folder / L"BG.bmp", 734, 584, kGreen);
  const DisplayVariant& variant = SmallVariant();
  ASSERT_EQ(variant.dialogTemplate, 102);
  MainWindowState state(variant);
  // The position centres the window on the variant's 1280 by 800 screen: (1280 - 734) / 2 = 273
  // and (800 - 584) / 2 = 108.
  state.m_skin = {folder / L"BG.bmp", 734, 584, 273, 108};
  state.m_bFirstErase = true;
  state.m_controls[kIdcApName].text = L"Morvant Installation Wizard";
  state.m_controls[kIdcApName].look = Look({89, 89, 89});
  state.m_controls[kIdcCancel].visible = false;
  state.m_controls[kIdcInstall].pictureNormal = folder / L"button_normal.bmp";
  state.m_controls.progress = {0, 3, 1, true};
  state.m_listctrl.emptyText = L"Nothing to install";
  win32::MainWindowFace face;
  FaceDialog parts{&state, &face};
  // WM_INITDIALOG is handled before this call returns, so the face has already been applied when
  // the checks begin. The template is taken from the test program's own resources.
  HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102), nullptr, FaceDialogProc,
                                   reinterpret_cast<LPARAM>(&parts));
  ASSERT_NE(dialog, nullptr);

  RECT window;
  GetWindowRect(dialog, &window);
  EXPECT_EQ(window.left, 273);
  EXPECT_EQ(window.top, 108);
  EXPECT_EQ(window.right - window.left, 734);
  EXPECT_EQ(window.bottom - window.top, 584);
  EXPECT_NE(GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(GetWindowLongPtrW(dialog, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);

  for (const int id : {kIdcInstall, kIdcApName, kIdcList, kIdcProgress}) {
    RECT at;
    GetWindowRect(GetDlgItem(dialog, id), &at);
    // Turns the screen rectangle into the dialog's client coordinates, the ones ControlPixels
    // uses. A RECT is passed as its two corner points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&at), 2);
    const DialogRect expected = ControlPixels(variant, id);
    EXPECT_EQ(at.left, expected.x) << id;
    EXPECT_EQ(at.top, expected.y) << id;
    EXPECT_EQ(at.right - at.left, expected.width) << id;
    EXPECT_EQ(at.bottom - at.top, expected.height) << id;
  }
  wchar_t text[64] = {};
  GetDlgItemTextW(dialog, kIdcApName, text, 64);
  EXPECT_STREQ(text, L"Morvant Installation Wizard");
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kIdcCancel)));
  EXPECT_EQ(SendDlgItemMessageW(dialog, kIdcProgress, PBM_GETPOS, 0, 0), 1);

  // The skin's first erase copies the face; later ones leave the window alone.
  Canvas first(734, 584, kPaper);
  LRESULT result = 0;
  EXPECT_TRUE(face.HandleMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(first.Dc()), 0, &result));
  Canvas second(734, 584, kPaper);
  face.HandleMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(second.Dc()), 0, &result);
  // The dialog may have erased once already while it opened.
  if (first.Pixel(10, 10) == kPaper) {
    EXPECT_FALSE(state.m_bFirstErase);
  } else {
    EXPECT_EQ(first.Pixel(10, 10), kGreen);
  }
  EXPECT_EQ(second.Pixel(10, 10), kPaper);
  DestroyWindow(dialog);
}

// Writes a medium with the splash's picture and texts.
void WriteSplashMedium(const ScratchFolder& folder) {
  // CreateDirectoryW makes one level at a time, so the parent comes first.
  CreateDirectoryW((folder / L"Lib").c_str(), nullptr);
  CreateDirectoryW((folder / L"Lib\\Image").c_str(), nullptr);
  WriteSolidBitmap(folder / L"Lib\\Image\\luanch_page.bmp", 297, 289, kGreen);
  WriteBytes(folder / L"Lib\\Language.ini", "[ENG]\r\nAPNAME=Quorvel Splash Test\r\n");
}

// The thread's dialog, not the input-method window the system gives it.
BOOL CALLBACK TakeFirstWindow(HWND window, LPARAM out) {
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  // #32770 is the system's window class for dialogs. TRUE continues the enumeration and FALSE ends
  // it, so the first dialog found is the one kept.
  if (std::wstring(className) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(out) = window;
  return FALSE;
}

// Returns null while the thread has no dialog yet, which lets the caller poll.
HWND FindThreadWindow(DWORD thread) {
  HWND found = nullptr;
  EnumThreadWindows(thread, TakeFirstWindow, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The splash's whole life, in one test: the close request is for the run.
TEST(SplashWindowTest, TheSplashShowsItsPictureAndNameAndClosesAlsoWhenAskedBeforeItOpens) {
  QUORVEL_FACE_NEEDS_DISPLAY();
  win32::Win32Platform machine;
  const ScopedPlatform installed(machine.platform());
  ScratchFolder medium;
  WriteSplashMedium(medium);
  const DisplayVariant& variant = SmallVariant();
  ASSERT_EQ(variant.splashTemplate, 106);
  constexpr auto kHangGuard = std::chrono::seconds(120);

  // The threads are left alone should the splash hang: they own what they use.
  const std::wstring root = medium.Path();
  const auto runSplash = [&variant, root](std::shared_ptr<std::promise<void>> ended) {
    win32::RunSplash(GetModuleHandleW(nullptr), variant, root);
    ended->set_value();
  };
  std::promise<DWORD> threadId;
  // Shared between the test and the detached thread, so the promise still exists for whichever of
  // them finishes last.
  auto ended = std::make_shared<std::promise<void>>();
  std::thread open([&threadId, runSplash, ended] {
    // Published before the splash runs, because RunSplash does not return until the splash has
    // ended and the test needs the id to find its window.
    threadId.set_value(GetCurrentThreadId());
    runSplash(ended);
  });
  open.detach();
  const DWORD splashThread = threadId.get_future().get();
  HWND splash = nullptr;
  // Polls up to 1200 times with 50 ms pauses, about a minute, before giving up.
  for (int i = 0; i < 1200 && splash == nullptr; ++i) {
    splash = FindThreadWindow(splashThread);
    if (splash == nullptr) Sleep(50);
  }
  ASSERT_NE(splash, nullptr) << "the splash never opened";
  // Wait until the dialog has run its initialisation.
  for (int i = 0; i < 1200 && !IsWindowVisible(splash); ++i) Sleep(50);

  RECT at;
  GetWindowRect(splash, &at);
  EXPECT_EQ(at.right - at.left, 297);
  EXPECT_EQ(at.bottom - at.top, 289);
  // Centred with integer division: on a screen 1280 wide, (1280 - 297) / 2 gives 491.
  EXPECT_EQ(at.left, (GetSystemMetrics(SM_CXSCREEN) - 297) / 2);
  EXPECT_EQ(at.top, (GetSystemMetrics(SM_CYSCREEN) - 289) / 2);
  wchar_t text[64] = {};
  GetDlgItemTextW(splash, kIdcSplashText, text, 64);
  EXPECT_STREQ(text, L"Quorvel Splash Test");

  win32::CloseSplashWindow();
  // The promise is set only after RunSplash has returned, so from here on the window must be gone.
  ASSERT_EQ(ended->get_future().wait_for(kHangGuard), std::future_status::ready) << "the splash did not close";
  EXPECT_FALSE(IsWindow(splash));

  // The pipeline asked for the close before this splash's window existed.
  auto endedEarly = std::make_shared<std::promise<void>>();
  // No second close request is made: the one above must still hold and end this splash by itself.
  // This is why the early case comes last; run first, its request would also close the splash
  // whose window is examined.
  std::thread(runSplash, endedEarly).detach();
  EXPECT_EQ(endedEarly->get_future().wait_for(kHangGuard), std::future_status::ready)
      << "a close asked before the window existed was lost";
}

}  // namespace
}  // namespace quorvel::wine_tests
