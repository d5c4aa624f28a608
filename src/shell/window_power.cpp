#include "log/log.h"
#include "platform/platform.h"
#include "shell/window_events.h"

namespace quorvel {
namespace {

struct PowerEvent {
  uint32_t wParam;
  const wchar_t* name;
};

// The notifications of WM_POWERBROADCAST by their value.
constexpr PowerEvent kPowerEvents[] = {
    {0, L"PBT_APMQUERYSUSPEND"},       {2, L"PBT_APMQUERYSUSPENDFAILED"}, {4, L"PBT_APMSUSPEND"},
    {6, L"PBT_APMRESUMECRITICAL"},     {7, L"PBT_APMRESUMESUSPEND"},      {9, L"PBT_APMBATTERYLOW"},
    {10, L"PBT_APMPOWERSTATUSCHANGE"}, {11, L"PBT_APMOEMEVENT"},          {18, L"PBT_APMRESUMEAUTOMATIC"},
};
constexpr uint32_t kResumeSuspend = 7;

const wchar_t* PowerEventName(uint32_t wParam) {
  for (const PowerEvent& event : kPowerEvents) {
    if (event.wParam == wParam) return event.name;
  }
  return nullptr;
}

}  // namespace

bool OnPowerBroadcast(MainWindowState&, uint32_t wParam) {
  const wchar_t* name = PowerEventName(wParam);
  if (name == nullptr) {
    DebugTrace(wParam, L"WM_POWERBROADCAST, unknown wParam value is", L"WndProc", false);
    LogLine(L"Receive WM_POWERBROADCAST (Unknown wParam) !! Check!!");
    return true;
  }
  DebugTrace(0, std::wstring(L"wParam == ") + name, L"WM_POWERBROADCAST @ WndProc", true);
  LogLine(std::wstring(L"Receive WM_POWERBROADCAST (") + name + L") !! Check!!");
  // Back from sleep: the window may show what it had before the suspend.
  if (wParam == kResumeSuspend) Sys().view->UpdateNow();
  return true;
}

}  // namespace quorvel
