// The private message by which the installation worker reports to the window,
// and the window's progress timer.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr uint32_t kWmUser = 0x0400;
inline constexpr uint32_t UM_INTERNAL = kWmUser + 1;
// wParam values of UM_INTERNAL; lParam is 0 and not read.
inline constexpr uint32_t WM_INSTALLATION_COMPLETE = 1028;
inline constexpr uint32_t WM_RESTART_AND_CONTINUE = 1029;

// Timer 1 of the main window: the running row's progress, every 500 ms.
inline constexpr uint32_t TIMER_PROGRES_BAR = 1;
inline constexpr uint32_t kProgressTimerMs = 500;

}  // namespace quorvel
