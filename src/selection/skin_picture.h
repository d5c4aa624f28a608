// Full paths of the skin's pictures for the running display variant.
#pragma once

#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// <media root>\<the variant's image folder><file>
std::wstring SkinPicture(const MainWindowState& window, const wchar_t* file);

// Gives a control one picture for its normal, hover and pressed look.
void SetAllPictures(MainWindowState& window, int controlId, const std::wstring& picture);

}  // namespace quorvel
