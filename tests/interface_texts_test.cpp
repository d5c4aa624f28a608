#include <gtest/gtest.h>

#include "session/display_variant.h"
#include "session/interface_texts.h"
#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::SimTest;

TEST(LanguageTagTest, TwelveLanguagesHaveSectionsAndEveryOtherReadsEnglish) {
  const struct {
    uint16_t id;
    const wchar_t* tag;
  } cases[] = {
      {1025, L"ARA"}, {1028, L"CHT"}, {1031, L"GER"}, {1033, L"ENG"}, {1036, L"FRN"}, {1040, L"ITN"},
      {1041, L"JPN"}, {1042, L"KOR"}, {1049, L"RUS"}, {2052, L"CHS"}, {2070, L"POR"}, {3082, L"SPA"},
      {1046, L"ENG"},  // Brazilian Portuguese
      {2058, L"ENG"},  // Mexican Spanish
      {1034, L"ENG"},  // traditional-sort Spanish
      {2057, L"ENG"},  // British English
      {0, L"ENG"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageTagFor(c.id), c.tag) << c.id;
}

class InterfaceTextsTest : public SimTest {
 protected:
  InterfaceTextsTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) { window_.m_szMediaRoot = L"D:"; }

  static std::wstring Section(const std::wstring& tag, const std::wstring& prefix) {
    std::wstring text = L"[" + tag + L"]\r\n";
    for (const wchar_t* key : {L"INSTALLING", L"DONE", L"FAILED", L"NOTSUITABLE", L"INSTALLNOW", L"CHOOSEONE",
                               L"REBOOT", L"WRONGTYPE", L"CANCELINSTALL"}) {
      text += std::wstring(key) + L" = " + prefix + key + L"\r\n";
    }
    return text;
  }

  std::vector<std::wstring> MessageTexts() const {
    return {window_.m_sTextInstalling, window_.m_sTextDone,      window_.m_sTextFailed,
            window_.m_sTextNotSuitable, window_.m_sTextInstallNow, window_.m_sTextChooseOne,
            window_.m_sTextReboot,      window_.m_sTextWrongType,  window_.m_sTextCancelInstall};
  }

  static std::vector<std::wstring> Expected(const std::wstring& prefix) {
    std::vector<std::wstring> texts;
    for (const wchar_t* key : {L"INSTALLING", L"DONE", L"FAILED", L"NOTSUITABLE", L"INSTALLNOW", L"CHOOSEONE",
                               L"REBOOT", L"WRONGTYPE", L"CANCELINSTALL"}) {
      texts.push_back(prefix + key);
    }
    return texts;
  }

  MainWindowState window_;
};

TEST_F(InterfaceTextsTest, MessageTextsComeFromTheUsersLanguageSection) {
  WriteUtf16File(L"D:\\Lib\\Language.ini", Section(L"ENG", L"en ") + Section(L"GER", L"de ") +
                                               L"[CHT]\r\nREBOOT=\"\u91cd\u65b0\u555f\u52d5\u96fb\u8166?\"\r\n");
  machine_->system.uiLanguage = 1031;
  LoadMessageTexts(window_);
  EXPECT_EQ(MessageTexts(), Expected(L"de "));

  machine_->system.uiLanguage = 1028;
  LoadMessageTexts(window_);
  EXPECT_EQ(window_.m_sTextReboot, L"\u91cd\u65b0\u555f\u52d5\u96fb\u8166?");
  EXPECT_EQ(window_.m_sTextDone, L"");  // no such key in that section
}

TEST_F(InterfaceTextsTest, WithoutTheUserLanguageFunctionTheSystemLanguageChooses) {
  WriteUtf16File(L"D:\\lib\\language.ini", Section(L"ENG", L"en ") + Section(L"POR", L"pt "));
  machine_->system.uiLanguage = std::nullopt;
  machine_->system.systemLanguage = 2070;
  LoadMessageTexts(window_);
  EXPECT_EQ(MessageTexts(), Expected(L"pt "));
  EXPECT_EQ(ReadInterfaceText(window_.m_szMediaRoot, L"REBOOT"), L"pt REBOOT");
}

TEST_F(InterfaceTextsTest, MissingFileGivesEmptyTexts) {
  window_.m_sTextReboot = L"stale";
  LoadMessageTexts(window_);
  EXPECT_EQ(MessageTexts(), std::vector<std::wstring>(9));
}

TEST_F(InterfaceTextsTest, TextsAreCutToTheirBuffer) {
  WriteUtf16File(L"D:\\Lib\\Language.ini", L"[ENG]\r\nREBOOT=" + std::wstring(70000, L'r') + L"\r\n");
  LoadMessageTexts(window_);
  EXPECT_EQ(window_.m_sTextReboot, std::wstring(65534, L'r'));
}

}  // namespace
}  // namespace quorvel
