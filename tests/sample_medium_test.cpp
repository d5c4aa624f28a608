// The sample medium in media/ as the program reads it: its catalog's commands
// and the hotfix language table beside the hotfix installers.
#include <gtest/gtest.h>

#include <cwctype>

#include "catalog/value_rule.h"
#include "engine/command_preparation.h"
#include "ini/ini_cache.h"
#include "ini/profile.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

class SampleMediumTest : public SimTest {
 protected:
  SampleMediumTest() {
    machine_->files.MapDrive(L'D', std::filesystem::path(__FILE__).parent_path().parent_path() / "media");
  }
};

// The worker quotes a command without "%%" as one program path, and a command
// with it as the program before the "%%" and the parameters after it: every
// sample command must name its program alone, with the parameters apart.
TEST_F(SampleMediumTest, EveryCommandNamesItsProgramApartFromItsParametersAsTheWorkerSplitsIt) {
  const auto catalog = LoadIniFile(L"D:\\Lib\\Omnirun.ini");
  ASSERT_NE(catalog, nullptr);
  size_t commands = 0;
  for (int n : catalog->ItemSectionNumbers()) {
    const std::wstring section = FormatW(L"Item_%d", n);
    const std::wstring install = ReadCatalogValue(catalog.get(), section, L"Slient_Install_Cmd");
    const std::wstring uninstall = ReadCatalogValue(catalog.get(), section, L"Slient_Uninstall_Cmd");
    const PreparedCommands prepared = PrepareCommands(L"D:", install, uninstall);
    // An uninstaller of the system (Windows Installer) is run from the system,
    // not from the medium.
    const struct {
      std::wstring command;
      std::wstring line;
      bool onMedium;
    } lines[] = {{install, prepared.installLine, true}, {uninstall, prepared.uninstallLine, prepared.fUninstIfInCD}};
    for (const auto& [command, line, onMedium] : lines) {
      if (command.empty()) continue;
      ++commands;
      const SplitCommand split = SplitCommandLine(line);
      const std::string what = ToUtf8(section + L": " + command);
      EXPECT_EQ(StartsWith(split.path, L"D:\\I386\\"), onMedium) << what;
      EXPECT_EQ(split.path.find(L' '), std::wstring::npos) << what;
      EXPECT_TRUE(EqualsNoCase(split.path.substr(split.path.size() - 4), L".exe") ||
                  EqualsNoCase(split.path.substr(split.path.size() - 4), L".msu"))
          << what;
      EXPECT_FALSE(split.parameters.empty()) << what;
      EXPECT_EQ(split.parameters.find(L'"'), std::wstring::npos) << "one \"%%\" only: " << what;
    }
  }
  EXPECT_GE(commands, 10u);
}

TEST_F(SampleMediumTest, HotfixLanguageTableNamesTheEnglishFileAndUsesTheLookedUpKeys) {
  const auto table = LoadIniFile(L"D:\\I386\\Hotfix\\Lang.ini");
  ASSERT_NE(table, nullptr) << "I386\\Hotfix\\Lang.ini is missing from the sample medium";
  EXPECT_EQ(GetProfileValue(table.get(), L"Language", L"0x0409", L"", 32), L"ENU");
  const auto keys = table->KeyNames(L"Language");
  EXPECT_GE(keys.size(), 12u);
  for (const auto& key : keys) {
    // The key is looked up as "0x%04x": four lower-case hexadecimal digits.
    bool lookedUpForm = key.size() == 6 && StartsWith(key, L"0x");
    for (size_t i = 2; lookedUpForm && i < key.size(); ++i) {
      lookedUpForm = std::iswxdigit(static_cast<wint_t>(key[i])) && !std::iswupper(static_cast<wint_t>(key[i]));
    }
    EXPECT_TRUE(lookedUpForm) << ToUtf8(key);
    const std::wstring code = GetProfileValue(table.get(), L"Language", key, L"", 32);
    EXPECT_EQ(code.size(), 3u) << ToUtf8(key) << "=" << ToUtf8(code);
  }
}

}  // namespace
}  // namespace quorvel
