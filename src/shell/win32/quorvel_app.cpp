#include "shell/win32/quorvel_app.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_wmi.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "shell/early_checks.h"
#include "shell/win32/main_window.h"
#include "shell/win32/main_window_face.h"
#include "shell/win32/main_window_view.h"
#include "shell/win32/splash_face.h"
#include "shell/window_construction.h"
#include "shell/window_events.h"

namespace quorvel::win32 {
namespace {

constexpr wchar_t kInstanceMutex[] = L"Quorvel";
constexpr int kApplicationIcon = 128;

// A second start ends silently: no window, no log line. The first instance's
// mutex is never released; it goes with the process.
bool IsAnotherInstanceRunning() {
  HANDLE existing = ::OpenMutexW(SYNCHRONIZE, FALSE, kInstanceMutex);
  if (existing != nullptr) {
    ::CloseHandle(existing);
    return true;
  }
  HANDLE mine = ::CreateMutexW(nullptr, TRUE, kInstanceMutex);
  return mine == nullptr || ::GetLastError() == ERROR_ALREADY_EXISTS;
}

const DisplayVariant& VariantForScreen() {
  const ScreenInfo screen = Sys().system->Screen();
  return ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height);
}

// The main window's class is the dialog class under the layout's name, so the
// window can be found by it.
void RegisterWindowClass(HINSTANCE instance, const DisplayVariant& variant) {
  WNDCLASSEXW dialogClass{};
  dialogClass.cbSize = sizeof(dialogClass);
  if (!::GetClassInfoExW(nullptr, L"#32770", &dialogClass)) return;
  dialogClass.hInstance = instance;
  dialogClass.lpszClassName = variant.className;
  ::RegisterClassExW(&dialogClass);
}

std::wstring MediaRoot() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring root(path, length);
  const size_t slash = root.rfind(L'\\');
  return slash == std::wstring::npos ? root : root.substr(0, slash);
}

struct SplashStart {
  HINSTANCE instance;
  std::wstring mediaRoot;
};

// The splash chooses its layout by itself, by the same rule as the window.
DWORD WINAPI PleaseWaitThreadProc(void* argument) {
  const SplashStart* start = static_cast<const SplashStart*>(argument);
  RunSplash(start->instance, VariantForScreen(), start->mediaRoot);
  return 0;
}

std::vector<std::wstring> ProcessArguments() {
  int count = 0;
  LPWSTR* words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::wstring> arguments;
  for (int i = 0; words != nullptr && i < count; ++i) arguments.emplace_back(words[i]);
  if (words != nullptr) ::LocalFree(words);
  return arguments;
}

}  // namespace

bool CQuorvelApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&controls);
  ::CoInitialize(nullptr);

  Win32Platform machine;
  MainWindowFace face;
  MainWindowView view(face);
  Platform platform = machine.platform();
  platform.view = &view;
  const ScopedPlatform installed(platform);

  if (IsAnotherInstanceRunning()) {
    ::CoUninitialize();
    return false;
  }

  const DisplayVariant& variant = VariantForScreen();
  RegisterWindowClass(instance_, variant);

  // The splash thread lives as long as the process: its start record too.
  static SplashStart splash;
  splash = {instance_, MediaRoot()};
  HANDLE splashThread = ::CreateThread(nullptr, 0, PleaseWaitThreadProc, &splash, 0, nullptr);
  if (splashThread != nullptr) ::CloseHandle(splashThread);

  {
    MainWindowState state(variant);
    // The driver tool's first run, and the check of the catalog's first
    // hotfix, go on while the window and its controls are made; the
    // pipeline's first step waits for the construction's end, its version
    // step for the check. All of it on this thread: under Wine with qemu a
    // program started while another thread of the process is busy can hang
    // before it runs.
    MainWindowConstruction construction(state);
    construction.Begin();
    StartFirstHotfixCheckEarly();
    MainWindowRun run{state, face, view, ProcessArguments(),
                      ::LoadIconW(instance_, MAKEINTRESOURCEW(kApplicationIcon)), false,
                      [&construction] {
                        // While the tool's second run goes on, WMI's locator
                        // library, which the machine gate's first question
                        // would otherwise wait for.
                        construction.Finish(LoadWmiLocatorLibrary);
                      }};
    RunMainWindow(instance_, run);
    // The window could not be made: the construction still ends, and a check
    // started ahead is let go before the machine's ports go.
    construction.Finish();
    EndEarlyChecks();
    // A splash still up (the window ended early) goes with the window.
    CloseSplashWindow();
    EndOfRun(state);
  }

  ::CoUninitialize();
  return false;
}

}  // namespace quorvel::win32
