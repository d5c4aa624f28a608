// The sample medium in media/ as the program reads it: its catalog's commands
// and the hotfix language table beside the hotfix installers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "catalog/value_rule.h"
#include "engine/command_preparation.h"
#include "ini/ini_cache.h"
#include "ini/profile.h"
#include "medium/sample_setup.h"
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
      // A Windows Installer package opens through its file association.
      const std::wstring extension = split.path.substr(split.path.size() - 4);
      EXPECT_TRUE(EqualsNoCase(extension, L".exe") || EqualsNoCase(extension, L".msu") ||
                  EqualsNoCase(extension, L".msi"))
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

// On Windows XP before Service Pack 3 the worker runs
// I386\Hotfix\WindowsXP-KB938596-x86-<code>.exe for the code the table gives:
// every code it can give has its package, a sample installer of the update
// (the build puts the program beside each INI file).
TEST_F(SampleMediumTest, EveryLanguageCodeOfTheHotfixTableHasItsKB938596Package) {
  const auto table = LoadIniFile(L"D:\\I386\\Hotfix\\Lang.ini");
  ASSERT_NE(table, nullptr);
  size_t packages = 0;
  for (const auto& key : table->KeyNames(L"Language")) {
    const std::wstring code = GetProfileValue(table.get(), L"Language", key, L"", 32);
    const auto package = LoadIniFile(L"D:\\I386\\Hotfix\\WindowsXP-KB938596-x86-" + code + L".ini");
    ASSERT_NE(package, nullptr) << "no package for " << ToUtf8(key) << "=" << ToUtf8(code);
    const medium::SampleSetup setup = medium::ReadSampleSetup(
        [&](const wchar_t* name) { return GetProfileValue(package.get(), L"Setup", name, L"", 1024); });
    EXPECT_EQ(setup.error, L"") << ToUtf8(code);
    EXPECT_EQ(setup.kind, medium::SetupKind::kHotfix) << ToUtf8(code);
    EXPECT_EQ(setup.update, 938596u) << ToUtf8(code);
    EXPECT_EQ(setup.holdUntil, L"") << ToUtf8(code);
    ++packages;
  }
  EXPECT_GE(packages, 12u);
}

// Six catalog captions in twelve languages: where the window shows a caption
// on two lines (CATALOG_1 in JPN and RUS, CATALOG_4 in GER, RUS, SPA and POR)
// its text holds the two lines joined by "/"; anywhere else a "/" would show
// as it stands, so only the Japanese CATALOG_1, which the large window shows
// on one line, may hold one, and then it must read well as one line too.
TEST_F(SampleMediumTest, CatalogCaptionsHoldTwoLinesExactlyWhereTheWindowSplitsThem) {
  const auto texts = LoadIniFile(L"D:\\Lib\\Language.ini");
  ASSERT_NE(texts, nullptr);
  const struct {
    const wchar_t* key;
    std::vector<std::wstring> splitIn;
  } captions[] = {{L"CATALOG_1", {L"JPN", L"RUS"}}, {L"CATALOG_2", {}}, {L"CATALOG_3", {}},
                  {L"CATALOG_4", {L"GER", L"RUS", L"SPA", L"POR"}}, {L"CATALOG_5", {}}, {L"CATALOG_6", {}}};
  for (const wchar_t* tag : {L"ARA", L"CHT", L"GER", L"ENG", L"FRN", L"ITN", L"JPN", L"KOR", L"RUS", L"CHS", L"POR",
                             L"SPA"}) {
    for (const auto& caption : captions) {
      const std::wstring value = GetProfileValue(texts.get(), tag, caption.key, L"", 65535);
      const std::string what = ToUtf8(std::wstring(tag) + L" " + caption.key + L"=" + value);
      const bool split =
          std::find(caption.splitIn.begin(), caption.splitIn.end(), std::wstring(tag)) != caption.splitIn.end();
      const size_t slash = value.find(L'/');
      EXPECT_FALSE(value.empty()) << what;
      if (split) {
        ASSERT_NE(slash, std::wstring::npos) << what;
        EXPECT_GT(slash, 0u) << what;
        EXPECT_LT(slash + 1, value.size()) << what;
        EXPECT_EQ(value.find(L'/', slash + 1), std::wstring::npos) << what;
      } else {
        EXPECT_EQ(slash, std::wstring::npos) << what;
      }
    }
  }
}

// The count's word follows the number: one word for 0 and 1, another from 2
// on, and both must be there in every language.
TEST_F(SampleMediumTest, EveryLanguageHasBothWordsForTheSelectedCount) {
  const auto texts = LoadIniFile(L"D:\\Lib\\Language.ini");
  ASSERT_NE(texts, nullptr);
  for (const wchar_t* tag : {L"ARA", L"CHT", L"GER", L"ENG", L"FRN", L"ITN", L"JPN", L"KOR", L"RUS", L"CHS", L"POR",
                             L"SPA"}) {
    EXPECT_FALSE(GetProfileValue(texts.get(), tag, L"SELECT3", L"", 65535).empty()) << ToUtf8(tag);
    EXPECT_FALSE(GetProfileValue(texts.get(), tag, L"SELECT3S", L"", 65535).empty()) << ToUtf8(tag);
  }
  EXPECT_EQ(GetProfileValue(texts.get(), L"ENG", L"SELECT3", L"", 65535), L"item");
  EXPECT_EQ(GetProfileValue(texts.get(), L"ENG", L"SELECT3S", L"", 65535), L"items");
  EXPECT_EQ(GetProfileValue(texts.get(), L"GER", L"SELECT3S", L"", 65535), L"Elemente");
}

// The medium's programs are built: the sample installer is put beside every
// INI file of I386 with a [Setup] section (X.exe beside X.ini). A program the
// catalog runs without such a file would be missing from the built medium.
struct MediumProgram {
  int item;
  std::wstring key;   // the catalog key that names it
  std::wstring path;  // D:\I386\...\X.exe
  bool uninstall;     // run with the item's uninstall parameters
};

// The engine packages of the medium (Windows Installer and NSIS), built from
// tools/medium/packages: the version and the uninstall entry each one writes,
// read from the build's own lines (tools/medium/CMakeLists.txt) and the NSIS
// script, so that the catalog and the build cannot drift apart.
struct EnginePackage {
  std::string version;
  std::string uninstallKey;  // the key name under ...\CurrentVersion\Uninstall
};

const std::filesystem::path kSourceRoot = std::filesystem::path(__FILE__).parent_path().parent_path();

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The words of the build line that makes OUTPUT (a function call whose first
// argument is OUTPUT), from its source on: source, version, and for Windows
// Installer the product code.
std::vector<std::string> BuildLine(const std::string& function, const std::string& output) {
  std::istringstream lines(FileText(kSourceRoot / "tools" / "medium" / "CMakeLists.txt"));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(function + "(" + output + " ", 0) != 0) continue;
    std::istringstream words(line.substr(function.size() + 1 + output.size()));
    std::vector<std::string> result;
    for (std::string word; words >> word;) result.push_back(word);
    return result;
  }
  return {};
}

std::optional<EnginePackage> MsiPackage(const std::string& output) {
  const std::vector<std::string> words = BuildLine("quorvel_msi_package", output);
  if (words.size() < 3) return std::nullopt;
  return EnginePackage{words[1], words[2]};
}

std::optional<EnginePackage> NsisPackage(const std::string& output) {
  const std::vector<std::string> words = BuildLine("quorvel_nsis_package", output);
  if (words.size() < 2) return std::nullopt;
  const std::string script = FileText(kSourceRoot / "tools" / "medium" / "packages" / words[0]);
  const std::string define = "!define UNINSTALL_KEY \"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  const size_t at = script.find(define);
  if (at == std::string::npos) return std::nullopt;
  const size_t from = at + define.size();
  return EnginePackage{words[1], script.substr(from, script.find('"', from) - from)};
}

// What the build puts where on the medium.
std::optional<EnginePackage> EnginePackageAt(const std::wstring& program) {
  if (EqualsNoCase(program, L"D:\\I386\\Touchpad\\TouchpadUtility.msi")) return MsiPackage("TouchpadUtility.msi");
  if (EqualsNoCase(program, L"D:\\I386\\Camera\\CameraStudio.msi")) return MsiPackage("CameraStudio.msi");
  if (EqualsNoCase(program, L"D:\\I386\\Recovery\\Setup.exe")) return NsisPackage("RecoverySetup.exe");
  return std::nullopt;
}

class SampleInstallersTest : public SampleMediumTest {
 protected:
  SampleInstallersTest() : catalog_(LoadIniFile(L"D:\\Lib\\Omnirun.ini")) {}

  std::wstring Value(int item, const wchar_t* key) {
    return ReadCatalogValue(catalog_.get(), FormatW(L"Item_%d", item), key);
  }

  std::vector<MediumProgram> Programs() {
    std::vector<MediumProgram> programs;
    if (catalog_ == nullptr) {
      ADD_FAILURE() << "D:\\Lib\\Omnirun.ini cannot be read";
      return programs;
    }
    for (int n : catalog_->ItemSectionNumbers()) {
      const PreparedCommands prepared = PrepareCommands(L"D:", Value(n, L"Slient_Install_Cmd"),
                                                        Value(n, L"Slient_Uninstall_Cmd"));
      if (!Value(n, L"Slient_Install_Cmd").empty()) {
        programs.push_back({n, L"Slient_Install_Cmd", SplitCommandLine(prepared.installLine).path, false});
      }
      if (!Value(n, L"Slient_Uninstall_Cmd").empty() && prepared.fUninstIfInCD) {
        programs.push_back({n, L"Slient_Uninstall_Cmd", SplitCommandLine(prepared.uninstallLine).path, true});
      }
      // The optical-drive check (MoreCheckIfRun) is a program of its own,
      // built into the medium; the other checks are sample installer copies.
      for (const wchar_t* key : {L"PreCheck", L"PostCheck"}) {
        if (!Value(n, key).empty()) programs.push_back({n, key, L"D:" + Value(n, key), false});
      }
    }
    return programs;
  }

  // The [Setup] section of the INI file beside the program; error set when
  // there is none.
  medium::SampleSetup SetupOf(const std::wstring& program) {
    const std::wstring ini = program.substr(0, program.size() - 4) + L".ini";
    const auto document = LoadIniFile(ini);
    if (document == nullptr || document->KeyNames(L"Setup").empty()) {
      medium::SampleSetup missing;
      missing.error = L"no " + ini + L" with a [Setup] section";
      return missing;
    }
    return medium::ReadSampleSetup(
        [&](const wchar_t* key) { return TrimWhite(GetProfileValue(document.get(), L"Setup", key, L"", 1024)); });
  }

  std::shared_ptr<const IniDocument> catalog_;
};

TEST_F(SampleInstallersTest, EveryProgramTheCatalogRunsFromTheMediumHasAnInstallerFileThatSaysWhatItDoes) {
  const std::vector<MediumProgram> programs = Programs();
  EXPECT_GE(programs.size(), 20u);
  int packages = 0;
  for (const MediumProgram& program : programs) {
    const std::string what = ToUtf8(FormatW(L"Item_%d %ls: %ls", program.item, program.key.c_str(), program.path.c_str()));
    if (EnginePackageAt(program.path)) {
      ++packages;
      continue;
    }
    EXPECT_TRUE(EqualsNoCase(program.path.substr(program.path.size() - 4), L".exe")) << what;
    EXPECT_EQ(SetupOf(program.path).error, L"") << what;
  }
  // Touchpad Utility and Camera Studio (Windows Installer), Recovery Manager
  // (NSIS) for its install and its uninstall.
  EXPECT_EQ(packages, 4);
}

// What each installer puts in place is what the catalog verifies afterwards:
// the driver values of one of the item's hardware IDs, the application's
// version where its Version_Path points, the hotfix the item probes for. The
// Bluetooth package is the one meant to fail: it is for another adapter.
TEST_F(SampleInstallersTest, EachInstallerInstallsExactlyWhatItsItemVerifies) {
  const int meantToFail = 14;
  int checked = 0;
  for (const MediumProgram& program : Programs()) {
    if (program.key != L"Slient_Install_Cmd") continue;
    const int n = program.item;
    const std::string what = ToUtf8(FormatW(L"Item_%d: %ls", n, program.path.c_str()));
    if (const auto package = EnginePackageAt(program.path)) {
      // The engine writes the uninstall entry the catalog checks, with the
      // package's version as DisplayVersion.
      ++checked;
      EXPECT_EQ(package->version, ToUtf8(Value(n, L"Version"))) << what;
      EXPECT_TRUE(EqualsNoCase(Value(n, L"Version_Path"), std::wstring(medium::kUninstallRoot) + L"\\" +
                                                              FromUtf8(package->uninstallKey) + L"\\"))
          << what << " checks " << ToUtf8(Value(n, L"Version_Path"));
      continue;
    }
    const medium::SampleSetup setup = SetupOf(program.path);
    ASSERT_EQ(setup.error, L"") << what;
    const std::wstring type = Value(n, L"Type");
    ++checked;
    if (type == L"DRIVER") {
      ASSERT_EQ(setup.kind, medium::SetupKind::kDriver) << what;
      bool installsAnEntry = false;
      for (int k = 1; k <= ParseDecimalInt(Value(n, L"HW_ID_Quantity")); ++k) {
        installsAnEntry |= EqualsNoCase(setup.hardwareId, Value(n, FormatW(L"HW_ID_%d", k).c_str())) &&
                           setup.version == Value(n, FormatW(L"Version_%d", k).c_str()) &&
                           setup.driverDate == Value(n, FormatW(L"Date_%d", k).c_str());
      }
      EXPECT_EQ(installsAnEntry, n != meantToFail) << what;
    } else if (type == L"HOTFIX") {
      ASSERT_EQ(setup.kind, medium::SetupKind::kHotfix) << what;
      EXPECT_EQ(FormatW(L"%u", setup.update), Value(n, L"Version_Path")) << what;
    } else {
      ASSERT_EQ(setup.kind, medium::SetupKind::kApplication) << what;
      EXPECT_EQ(setup.version, Value(n, L"Version")) << what;
      std::wstring path = Value(n, L"Version_Path");
      while (StartsWith(path, L"\\")) path.erase(0, 1);
      const std::wstring uninstallEntry = std::wstring(medium::kUninstallRoot) + L"\\" + setup.uninstallKey + L"\\";
      const std::wstring versionValue = setup.versionKey + L"\\" + setup.versionName;
      // A path ending in a backslash names a key whose DisplayVersion is read.
      const bool displayVersionOfKey =
          EqualsNoCase(path, setup.versionKey + L"\\") && setup.versionName == L"DisplayVersion";
      const bool found = path.back() == L'\\' ? EqualsNoCase(path, uninstallEntry) || displayVersionOfKey
                                                : EqualsNoCase(path, versionValue);
      EXPECT_TRUE(found) << what << " writes nothing at " << ToUtf8(path);
    }
  }
  EXPECT_GE(checked, 15);
}

// Touchpad Utility's older version, which the prepared Wine machine has, is
// removed by Windows Installer with its own product code before the new one,
// which has a product code of its own, goes on.
TEST_F(SampleInstallersTest, TheTouchpadUninstallRemovesTheOlderPackagesProduct) {
  const auto older = MsiPackage("TouchpadUtility-3.1.0.msi");
  const auto newer = MsiPackage("TouchpadUtility.msi");
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(older->version, "3.1.0");
  EXPECT_NE(older->uninstallKey, newer->uninstallKey);
  EXPECT_EQ(Value(13, L"Slient_Uninstall_Cmd"), L"MsiExec.exe%%/x " + FromUtf8(older->uninstallKey) + L" /qn /norestart");
  EXPECT_EQ(Value(13, L"GUID"), FromUtf8(newer->uninstallKey));
}

}  // namespace
}  // namespace quorvel
