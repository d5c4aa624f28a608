#include <gtest/gtest.h>

#include <map>

#include "medium/sample_setup.h"
#include "text/wide_text.h"

namespace quorvel::medium {
namespace {

using Values = std::map<std::wstring, std::wstring>;

SampleSetup Read(const Values& values) {
  return ReadSampleSetup([&](const wchar_t* key) {
    const auto found = values.find(key);
    return found == values.end() ? std::wstring() : found->second;
  });
}

TEST(SampleSetupTest, ReadsAnApplicationWithItsFolderFilesUninstallEntryAndVersionValue) {
  const SampleSetup setup = Read({{L"Kind", L"application"},
                                  {L"Product", L"Morvant Power Manager"},
                                  {L"Version", L"2.1.0"},
                                  {L"Folder", L"Morvant\\Power Manager"},
                                  {L"Files", L"PowerManager.exe, , Readme.txt,"},
                                  {L"UninstallKey", L"{6C1F0B4E-3A7D-4C2B-9F5E-1D2A3B4C5D6E}"},
                                  {L"VersionValue", L"SOFTWARE\\Morvant\\PowerManager"}});
  ASSERT_EQ(setup.error, L"");
  EXPECT_EQ(setup.kind, SetupKind::kApplication);
  EXPECT_EQ(setup.publisher, L"Morvant");
  EXPECT_EQ(setup.files, (std::vector<std::wstring>{L"PowerManager.exe", L"Readme.txt"}));
  EXPECT_EQ(setup.versionKey, L"SOFTWARE\\Morvant");
  EXPECT_EQ(setup.versionName, L"PowerManager");
  EXPECT_EQ(setup.exitCode, 0u);
}

TEST(SampleSetupTest, ReadsDriverHotfixAndCheckPrograms) {
  const SampleSetup driver = Read({{L"Kind", L"Driver"},
                                   {L"Version", L"6.0.1.6562"},
                                   {L"HardwareId", L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269"},
                                   {L"Date", L"2-1-2012"},
                                   {L"Provider", L"Realtek Semiconductor Corp."}});
  ASSERT_EQ(driver.error, L"");
  EXPECT_EQ(driver.kind, SetupKind::kDriver);
  EXPECT_EQ(driver.hardwareId, L"HDAUDIO\\FUNC_01&VEN_10EC&DEV_0269");
  EXPECT_EQ(driver.driverDate, L"2-1-2012");

  for (const wchar_t* update : {L"KB2533623", L"kb2533623", L"2533623"}) {
    const SampleSetup hotfix = Read({{L"Kind", L"Hotfix"}, {L"Update", update}});
    EXPECT_EQ(hotfix.error, L"") << ToUtf8(update);
    EXPECT_EQ(hotfix.update, 2533623u) << ToUtf8(update);
  }

  const SampleSetup check = Read({{L"Kind", L"Check"}, {L"Exit", L"1"}});
  ASSERT_EQ(check.error, L"");
  EXPECT_EQ(check.kind, SetupKind::kCheck);
  EXPECT_EQ(check.exitCode, 1u);
}

TEST(SampleSetupTest, RefusesFilesThatDoNotSayEnoughOrPointOutsideTheirPlace) {
  const Values application = {{L"Kind", L"Application"}, {L"Product", L"P"}, {L"Version", L"1.0"},
                              {L"Folder", L"Morvant\\P"}};
  const struct {
    const char* name;
    Values change;
    const wchar_t* error;
  } cases[] = {
      {"no kind", {{L"Kind", L""}}, L"no Kind"},
      {"unknown kind", {{L"Kind", L"Firmware"}}, L"unknown Kind \"Firmware\""},
      {"exit not a number", {{L"Exit", L"-1"}}, L"Exit \"-1\" is not a decimal exit code"},
      {"application without folder", {{L"Folder", L""}}, L"an application needs Product, Version and Folder"},
      {"folder climbing out", {{L"Folder", L"..\\Windows"}}, L"Folder must be a folder below Program Files"},
      {"folder on a drive", {{L"Folder", L"C:\\Morvant"}}, L"Folder must be a folder below Program Files"},
      {"file with a folder", {{L"Files", L"a.exe, ..\\b.exe"}}, L"Files: \"..\\b.exe\" is not a file name"},
      {"uninstall key with a path", {{L"UninstallKey", L"A\\B"}}, L"UninstallKey is one key name"},
      {"version value without a name", {{L"VersionValue", L"SOFTWARE\\Morvant\\"}}, L"VersionValue is a key"},
      {"version value without a key", {{L"VersionValue", L"Version"}}, L"VersionValue is a key"},
      {"driver without hardware ID", {{L"Kind", L"Driver"}}, L"a driver needs HardwareId and Version"},
      {"hotfix without number", {{L"Kind", L"Hotfix"}, {L"Update", L"KB"}}, L"a hotfix needs Update"},
      {"hold on a relative path", {{L"HoldUntil", L"release"}}, L"HoldUntil \"release\" is not a full path"},
      {"hold on a path of the drive", {{L"HoldUntil", L"\\Temp\\release"}}, L"HoldUntil \"\\Temp\\release\" is not"},
      {"hold on a drive alone", {{L"HoldUntil", L"C:\\"}}, L"HoldUntil \"C:\\\" is not a full path"},
      {"hold on a drive's current folder", {{L"HoldUntil", L"C:release"}}, L"HoldUntil \"C:release\" is not"},
  };
  for (const auto& c : cases) {
    Values values = application;
    for (const auto& [key, text] : c.change) values[key] = text;
    const std::wstring error = Read(values).error;
    EXPECT_TRUE(StartsWith(error, c.error)) << c.name << ": " << ToUtf8(error);
  }
}

TEST(SampleSetupTest, AnyKindCanBeHeldUntilAFileNamedByItsFullPathExists) {
  EXPECT_EQ(Read({{L"Kind", L"Check"}}).holdUntil, L"");
  for (const wchar_t* path : {L"C:\\Windows\\Temp\\release-audio", L"d:\\r", L"\\\\server\\share\\release"}) {
    for (const wchar_t* kind : {L"Check", L"Hotfix"}) {
      const SampleSetup setup = Read({{L"Kind", kind}, {L"Update", L"938596"}, {L"HoldUntil", path}});
      EXPECT_EQ(setup.error, L"") << ToUtf8(path);
      EXPECT_EQ(setup.holdUntil, path) << ToUtf8(path);
    }
  }
}

TEST(SampleSetupTest, UninstallsOnlyWhenAskedByAnUninstallSwitch) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"/u /s", true},          {L"/S /uninstall", true}, {L"/uninstall /silent", true}, {L"-U", true},
      {L"/s", false},            {L"", false},             {L"/quiet /norestart", false}, {L"/uninstaller", false},
      {L"u", false},             {L"/v/qn", false},        {L"\"/u\"", true},
  };
  for (const auto& [arguments, uninstall] : cases) EXPECT_EQ(AsksToUninstall(arguments), uninstall) << ToUtf8(arguments);
}

TEST(SampleSetupTest, AnApplicationWritesItsUninstallEntryAndItsVersionValue) {
  const SampleSetup setup = Read({{L"Kind", L"Application"},
                                  {L"Product", L"Morvant Camera Studio"},
                                  {L"Version", L"1.5.2"},
                                  {L"Folder", L"Morvant\\Camera Studio"},
                                  {L"UninstallKey", L"CameraStudio"},
                                  {L"VersionValue", L"SOFTWARE\\Morvant\\CameraStudio"}});
  const std::wstring key = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\CameraStudio";
  const std::vector<RegistryWrite> expected = {
      {key, L"DisplayName", L"Morvant Camera Studio"},
      {key, L"DisplayVersion", L"1.5.2"},
      {key, L"Publisher", L"Morvant"},
      {key, L"InstallLocation", L"C:\\PF\\Morvant\\Camera Studio"},
      {key, L"UninstallString", L"\"D:\\I386\\Camera\\Setup.exe\" /uninstall"},
      {L"SOFTWARE\\Morvant", L"CameraStudio", L"1.5.2"},
  };
  EXPECT_EQ(ApplicationRegistry(setup, L"C:\\PF\\Morvant\\Camera Studio", L"\"D:\\I386\\Camera\\Setup.exe\" /uninstall"),
            expected);

  SampleSetup bare = setup;
  bare.uninstallKey.clear();
  bare.versionKey.clear();
  EXPECT_TRUE(ApplicationRegistry(bare, L"C:\\PF", L"x").empty());
}

TEST(SampleSetupTest, AHotfixIsRecordedWhereWindowsOfItsTimeRecordsUpdates) {
  const SampleSetup setup = Read({{L"Kind", L"Hotfix"}, {L"Product", L"Update"}, {L"Update", L"KB2533623"}});
  const std::wstring packages = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\Packages\\";
  const struct {
    bool vista;
    bool is64;
    std::wstring key;
    bool dword;
    bool view64;
  } cases[] = {
      {true, true, packages + L"Package_for_KB2533623~31bf3856ad364e35~amd64~~6.1.1.0", true, true},
      {true, false, packages + L"Package_for_KB2533623~31bf3856ad364e35~x86~~6.1.1.0", true, false},
      {false, false, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\KB2533623", false, false},
  };
  for (const auto& c : cases) {
    const std::vector<RegistryWrite> writes = HotfixRegistry(setup, c.vista, c.is64);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].key, c.key);
    EXPECT_EQ(writes[0].isDword, c.dword);
    EXPECT_EQ(writes[0].view64, c.view64);
    EXPECT_EQ(writes[0].number, c.dword ? 0x70u : 0u);
  }
}

}  // namespace
}  // namespace quorvel::medium
