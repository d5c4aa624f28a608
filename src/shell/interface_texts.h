// Words of the window from the medium's lib\Language.ini, in the section of
// the user's interface language.
#pragma once

#include <cstdint>
#include <string>

#include "shell/main_window_state.h"

namespace quorvel {

// The Language.ini section for a user-interface language identifier ("ENG"
// for any language without a section of its own).
std::wstring LanguageTagFor(uint16_t languageId);

// Reads the nine message texts into the window.
void LoadMessageTexts(MainWindowState& window);

}  // namespace quorvel
