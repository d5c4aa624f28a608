// Message boxes of the main window. The window has no caption bar of its own,
// so its boxes carry the window's title, the name the user sees in the task
// bar, as their caption.
#pragma once

#include <cstdint>
#include <string>

#include "platform/view.h"

namespace quorvel {

inline constexpr wchar_t kMessageBoxCaption[] = L"Morvant Installation Wizard";

// Shows text in a box owned by the main window; returns the button pressed.
int ShowWindowMessage(const std::wstring& text, uint32_t type = kMbOk);

}  // namespace quorvel
