// The files Windows starts at the logon after a restart: whatever stood in
// their place before, they are written new where no ordinary user can change
// them, and a hook that could not be written as meant is not registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "resume/restart.h"
#include "support/resume_fixture.h"

namespace quorvel {
namespace {

using testing::kMachineRunKey;
using testing::kPickupBytes;
using testing::kStubBytes;
using testing::kStubFile;
using testing::kStubFolder;
using testing::kStubRunCommand;
using testing::kUserRunKey;
using testing::ResumeTest;

const std::wstring kPickupFolder = L"C:\\Windows\\Temp\\Omnirun";
const std::wstring kPickupCopy = kPickupFolder + L"\\Pickup.exe";
const std::wstring kNoResumeText =
    L"The installation cannot continue by itself after the restart. When Windows has started again, start this "
    L"program again to finish it.";

class HookFilesTest : public ResumeTest {
 public:
  // For the tables' arrangements.
  sim::SimMachine& machine() { return *machine_; }
  using ResumeTest::WriteFile;
  std::filesystem::path Host(const std::wstring& path) { return *machine_->files.HostPath(path); }

 protected:
  // The restart, with the hook of the running Windows.
  void Restart() {
    window().sRestartInstallList = L"12@15";
    NewLogLines();
    ASSERT_TRUE(RestartAndContinueLater(window()));
  }

  std::optional<std::wstring> PickupRunValue() { return Text(RegRoot::LocalMachine, kMachineRunKey, L"Omnirun"); }

  std::vector<std::string> NamesIn(const std::wstring& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Host(folder))) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  bool Logged(const std::vector<std::wstring>& lines, const std::wstring& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// What may stand where a hook's folder goes, put there by anyone.
struct Planted {
  const char* name;
  std::function<void(HookFilesTest&, const std::wstring& folder, const std::wstring& file)> plant;
};

std::vector<Planted> PlantedCases() {
  return {
      {"nothing", [](HookFilesTest&, const std::wstring&, const std::wstring&) {}},
      {"a user's file in the hook's place",
       [](HookFilesTest& t, const std::wstring&, const std::wstring& file) { t.WriteFile(file, "user's program"); }},
      {"a folder of the name with more in it",
       [](HookFilesTest& t, const std::wstring& folder, const std::wstring& file) {
         t.WriteFile(file, "an older, longer copy of the program");
         t.WriteFile(folder + L"\\evil.dll", "loaded beside it");
         t.WriteFile(folder + L"\\Sub\\more.exe", "x");
       }},
      {"a file where the folder goes",
       [](HookFilesTest& t, const std::wstring& folder, const std::wstring&) { t.WriteFile(folder, "a file"); }},
      {"a link to another folder",
       [](HookFilesTest& t, const std::wstring& folder, const std::wstring&) {
         t.WriteFile(L"C:\\Elsewhere\\system.dll", "not to be removed");
         std::filesystem::create_directory_symlink(t.Host(L"C:\\Elsewhere"), t.Host(folder));
       }},
  };
}

TEST_F(HookFilesTest, TheStubIsWrittenNewWhereOnlyAdministratorsCanChangeIt) {
  for (const Planted& c : PlantedCases()) {
    SCOPED_TRACE(c.name);
    machine_->files.RemoveTree(kStubFolder);
    c.plant(*this, kStubFolder, kStubFile);
    Restart();
    EXPECT_EQ(ReadFile(kStubFile), kStubBytes);
    EXPECT_EQ(NamesIn(kStubFolder), std::vector<std::string>{"VuDidIvi.exe"});
    EXPECT_TRUE(machine_->files.IsProtectedFolder(kStubFolder));
    EXPECT_FALSE(machine_->files.OrdinaryUserCanChange(kStubFile));
    EXPECT_EQ(StubRunValue(), kStubRunCommand);
    EXPECT_TRUE(machine_->view.BoxTexts().empty());
  }
  EXPECT_EQ(ReadFile(L"C:\\Elsewhere\\system.dll"), "not to be removed");
}

TEST_F(HookFilesTest, PickupIsCopiedNewWhereOnlyAdministratorsCanChangeIt) {
  UseWindowsXp(2);
  for (const Planted& c : PlantedCases()) {
    SCOPED_TRACE(c.name);
    machine_->files.RemoveTree(kPickupFolder);
    c.plant(*this, kPickupFolder, kPickupCopy);
    Restart();
    EXPECT_EQ(ReadFile(kPickupCopy), kPickupBytes);
    EXPECT_EQ(NamesIn(kPickupFolder), (std::vector<std::string>{"Pickup.exe", "Pickup.ini"}));
    EXPECT_TRUE(machine_->files.IsProtectedFolder(kPickupFolder));
    EXPECT_FALSE(machine_->files.OrdinaryUserCanChange(kPickupCopy));
    EXPECT_EQ(PickupRunValue(), L"\"" + kPickupCopy + L"\"");
    EXPECT_TRUE(machine_->view.BoxTexts().empty());
  }
  EXPECT_EQ(ReadFile(L"C:\\Elsewhere\\system.dll"), "not to be removed");
}

// A hook is registered only once its file is in place as meant; a value left
// by an earlier restart goes, and the user learns that the installation will
// not go on by itself. The restart still happens, with the key for a start by
// hand.
struct Unwritable {
  const char* name;
  bool xp;
  std::function<void(HookFilesTest&)> arrange;
  std::wstring logged;
};

class UnwritableHookTest : public HookFilesTest, public ::testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableHookTest, IsNotRegisteredAndTheUserIsTold) {
  const Unwritable& c = GetParam();
  if (c.xp) UseWindowsXp(3);
  // What the restart before this one left.
  machine_->registry.SetString(RegRoot::CurrentUser, kUserRunKey, L"VuDidIvi", kStubRunCommand);
  machine_->registry.SetString(RegRoot::LocalMachine, kMachineRunKey, L"Omnirun", L"\"" + kPickupCopy + L"\"");
  c.arrange(*this);
  Restart();
  const auto lines = NewLogLines();
  EXPECT_TRUE(Logged(lines, c.logged));
  EXPECT_FALSE(Logged(lines, L"[SetRun] Extract VuDidIvi.exe!"));
  EXPECT_TRUE(Logged(lines, L"[RestartAndContinueLater] Error, no logon hook: the installation does not continue "
                            L"by itself after the restart"));
  EXPECT_FALSE((c.xp ? PickupRunValue() : StubRunValue()).has_value());
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{kNoResumeText});
  EXPECT_TRUE(Text(RegRoot::LocalMachine, c.xp ? L"SOFTWARE\\Omnirun" : L"SOFTWARE\\Wow6432Node\\Omnirun",
                   L"InstallWaitingList")
                  .has_value());
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 1);
}

std::vector<Unwritable> UnwritableCases() {
  return {
        Unwritable{"StubFolderWithAFileHeldOpen", false,
                   [](HookFilesTest& t) {
                     t.WriteFile(kStubFolder + L"\\held.exe", "x");
                     t.machine().files.HoldOpen(kStubFolder + L"\\held.exe");
                   },
                   L"[SetRun] could not remove [C:\\Windows\\Temp\\VuDidIvi], Err: 32"},
        Unwritable{"DiskThatFillsUp", false, [](HookFilesTest& t) { t.machine().files.ShortenNextNewFile(kStubFile, 4, true); },
                   L"[ExtractResource] could not write [C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe], Err: 112"},
        Unwritable{"WriteThatLosesBytesUnsaid", false,
                   [](HookFilesTest& t) { t.machine().files.ShortenNextNewFile(kStubFile, 4, false); },
                   L"[ExtractResource] [C:\\Windows\\Temp\\VuDidIvi\\VuDidIvi.exe] does not hold the bytes written"},
        Unwritable{"ProgramWithoutTheStub", false, [](HookFilesTest& t) { t.machine().resources.Set(L"EXE", 133, ""); },
                   L"[ExtractResource] Error, no resource 133 of type EXE"},
        Unwritable{"PickupFolderWithAFileHeldOpen", true,
                   [](HookFilesTest& t) {
                     t.WriteFile(kPickupCopy, "user's");
                     t.machine().files.HoldOpen(kPickupCopy);
                   },
                   L"[RestartAndContinueLater] could not remove [C:\\Windows\\Temp\\Omnirun], Err: 32"},
        Unwritable{"MediumWithoutPickup", true,
                   [](HookFilesTest& t) { t.machine().files.Delete(L"D:\\Lib\\Pickup.exe"); },
                   L"[RestartAndContinueLater] file not exist [D:\\Lib\\Pickup.exe]"}};
}

std::string CaseName(const ::testing::TestParamInfo<Unwritable>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableHookTest, ::testing::ValuesIn(UnwritableCases()), CaseName);

TEST_F(HookFilesTest, TheUserIsToldInTheMediumsOwnWords) {
  WriteFile(L"D:\\lib\\Language.ini", "[ENG]\r\nNORESUME=Start the wizard again after the restart.\r\n");
  machine_->resources.Set(L"EXE", 133, "");
  Restart();
  EXPECT_EQ(machine_->view.BoxTexts(), std::vector<std::wstring>{L"Start the wizard again after the restart."});
}

}  // namespace
}  // namespace quorvel
