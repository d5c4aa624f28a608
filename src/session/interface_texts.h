// Words of the window from the medium's lib\Language.ini, in the section of
// the user's interface language.
#pragma once

#include <cstdint>
#include <string>

#include "session/main_window_state.h"

namespace quorvel {

// Each text is read into a buffer of this many characters, terminator included.
inline constexpr size_t kInterfaceTextBufferChars = 65535;

// The Language.ini section for a user-interface language identifier ("ENG"
// for any language without a section of its own).
std::wstring LanguageTagFor(uint16_t languageId);

// The section of the running user: GetUserDefaultUILanguage, or the system's
// default language where that function is missing.
std::wstring InterfaceLanguageTag();

// The font family of every text of the window and the splash: Arial, or the
// Traditional Chinese interface font for "CHT" (the drawing falls back to the
// generic sans-serif family where a system lacks it).
std::wstring InterfaceFontFamily(const std::wstring& tag);

// <media root>\lib\Language.ini
std::wstring LanguageIniPath(const std::wstring& mediaRoot);

// One text of the user's section; empty when the file, section or key is missing.
std::wstring ReadInterfaceText(const std::wstring& mediaRoot, const std::wstring& key);

// Reads the nine message texts into the window.
void LoadMessageTexts(MainWindowState& window);

}  // namespace quorvel
