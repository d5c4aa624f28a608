// What the window's controls show from the start: each label's and button's
// words from Language.ini with their fonts, colours and alignments, the
// pictures of the skin, and the window's size and place on the screen. The
// window draws exactly this.
#pragma once

#include <string>

#include "platform/system_info.h"
#include "session/main_window_state.h"

namespace quorvel {

// The caption of catalog button n (1 to 6) with its leading blanks: one line,
// or the value's two parts (cut at "/") on two lines for the languages whose
// words would not fit on one.
std::wstring CatalogCaption(const std::wstring& tag, int n, const std::wstring& value, bool largeLayout);

// The size in pixels of the INSTALL and CANCEL captions for the interface language.
int ActionCaptionPixels(const std::wstring& tag, bool largeLayout);

// The words: labels and captioned buttons, with their looks.
void ApplyInterfaceTexts(MainWindowState& window);
// The pictures: the skin and the window's place, the labels' backgrounds, the
// buttons' pictures and check modes, the hidden progress bar.
void ApplySkinPictures(MainWindowState& window, const ScreenInfo& screen);

}  // namespace quorvel
