#include "session/interface_texts.h"

#include "ini/profile.h"
#include "platform/platform.h"

namespace quorvel {
namespace {

struct LanguageRow {
  uint16_t languageId;
  const wchar_t* tag;
};

// Exact identifiers only: a sub-language without a row of its own (Brazilian
// Portuguese, Mexican Spanish) reads the English texts.
constexpr LanguageRow kLanguageTags[] = {
    {1025, L"ARA"}, {1028, L"CHT"}, {1031, L"GER"}, {1033, L"ENG"}, {1036, L"FRN"}, {1040, L"ITN"},
    {1041, L"JPN"}, {1042, L"KOR"}, {1049, L"RUS"}, {2052, L"CHS"}, {2070, L"POR"}, {3082, L"SPA"},
};

}  // namespace

std::wstring LanguageTagFor(uint16_t languageId) {
  for (const auto& row : kLanguageTags) {
    if (row.languageId == languageId) return row.tag;
  }
  return L"ENG";
}

std::wstring InterfaceLanguageTag() {
  SystemInfo& system = *Sys().system;
  return LanguageTagFor(system.UserDefaultUILanguage().value_or(system.SystemDefaultLangID()));
}

std::wstring InterfaceFontFamily(const std::wstring& tag) {
  return tag == L"CHT" ? L"\u5FAE\u8EDF\u6B63\u9ED1\u9AD4" : L"Arial";
}

std::wstring LanguageIniPath(const std::wstring& mediaRoot) { return mediaRoot + L"\\lib\\Language.ini"; }

std::wstring ReadInterfaceText(const std::wstring& mediaRoot, const std::wstring& key) {
  return ReadProfileString(LanguageIniPath(mediaRoot), InterfaceLanguageTag(), key, L"", kInterfaceTextBufferChars);
}

void LoadMessageTexts(MainWindowState& window) {
  const std::wstring path = LanguageIniPath(window.m_szMediaRoot);
  const std::wstring tag = InterfaceLanguageTag();
  const auto read = [&](const wchar_t* key) {
    return ReadProfileString(path, tag, key, L"", kInterfaceTextBufferChars);
  };
  window.m_sTextInstalling = read(L"INSTALLING");
  window.m_sTextDone = read(L"DONE");
  window.m_sTextFailed = read(L"FAILED");
  window.m_sTextNotSuitable = read(L"NOTSUITABLE");
  window.m_sTextInstallNow = read(L"INSTALLNOW");
  window.m_sTextChooseOne = read(L"CHOOSEONE");
  window.m_sTextReboot = read(L"REBOOT");
  window.m_sTextWrongType = read(L"WRONGTYPE");
  window.m_sTextCancelInstall = read(L"CANCELINSTALL");
}

}  // namespace quorvel
