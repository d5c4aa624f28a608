#include <gtest/gtest.h>

#include <fstream>

#include "simulation/machine_profile.h"
#include "probe/early_hotfix_check.h"
#include "shell/early_checks.h"
#include "shell/pipeline.h"
#include "selection/list_population.h"
#include "session/process_globals.h"
#include "shell/window_construction.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

// A small medium on drive D: a driver, an application and an item shown only
// when the application is there.
constexpr char kCatalog[] =
    "[OS_Language_Tag]\r\n0409=ENG\r\nWNT_6.1_PROFESSIONAL=WIN7\r\n"
    "[Driver_CD]\r\nModel=M-540, M-560\r\nSystem_Type=64BIT\r\nOS_VERSION=WIN7\r\n"
    "[Items]\r\nItem_Quantity=3\r\n"
    "[Item_1]\r\nType=DRIVER\r\nCatalog=Driver\r\nTitle_ENG=Chipset Driver\r\nHW_ID_Quantity=1\r\n"
    "HW_ID_1=PCI\\VEN_8086&DEV_1C10\r\nVersion_1=9.2.0.1030\r\nDate_1=6-10-2011\r\n"
    "[Item_2]\r\nType=RECOMMENDED_APPLICATION\r\nCatalog=Utility\r\nTitle_ENG=Power Manager\r\nVersion=2.1.0\r\n"
    "Version_Path=SOFTWARE\\Morvant\\PowerManager\r\n"
    "[Item_3]\r\nType=OPTIONAL_APPLICATION\r\nCatalog=Utility\r\nTitle_ENG=Power Tips\r\nOS_Version=XP\r\n"
    "Language_ID=GER\r\nVisible_If_Item_Exist=Item_2\r\n";

// The machine: an M-540 with Windows 7 Professional 64-bit in English, the
// chipset driver current and an older Power Manager.
constexpr char kProfile[] =
    "[Board]\r\nProduct=M-540\r\n"
    "[Devices]\r\nDevice1=PCI\\VEN_8086&DEV_1C10&REV_05|{4d36e97d}\\0021|9.2.0.1030|6-10-2011|Intel\r\n"
    "[Registry]\r\nImport1=apps.reg\r\n";
constexpr char kRegistry[] =
    "Windows Registry Editor Version 5.00\r\n\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant]\r\n\"PowerManager\"=\"2.0.0\"\r\n";

class PipelineTest : public SimTest {
 protected:
  PipelineTest()
      : window_(ChooseDisplayVariant(machine_->system.screen.dpiX, machine_->system.screen.dpiY,
                                     machine_->system.screen.width, machine_->system.screen.height)) {
    WriteFile(L"D:\\Lib\\Omnirun.ini", kCatalog);
    WriteFile(L"D:\\Lib\\SoftwareCatalog.ini", "[SoftwareCatalog]\r\nItem1=Driver\r\nItem2=Utility\r\n");
    WriteFile(L"D:\\lib\\Language.ini", "[ENG]\r\nNOTSUITABLE=This computer is not supported.\r\n");
    WriteFile(L"D:\\I386\\MvInsDrv.exe", "MZ");
  }
  void LoadProfile(const std::string& profile) {
    const auto folder = root_ / "profile";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "machine.ini", std::ios::binary) << profile;
    std::ofstream(folder / "apps.reg", std::ios::binary) << kRegistry;
    std::wstring error;
    ASSERT_TRUE(sim::LoadMachineProfile(folder / "machine.ini", *machine_, &error)) << ToUtf8(error);
  }
  bool Start(const std::vector<std::wstring>& arguments = {L"D:\\Quorvel.exe"}) {
    ConstructMainWindow(window_);
    return RunInitialisationPipeline(window_, arguments);
  }
  // The main log's lines with the time of each masked as "MM/DD hh:mm:ss".
  std::vector<std::wstring> MainLogLines() {
    const std::string bytes = ReadFile(L"C:\\Windows\\MvCDProc.log");
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::wstring text = FromUtf16LE(std::string_view(bytes).substr(std::min<size_t>(2, bytes.size())));
    std::vector<std::wstring> lines;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find(L"\r\n", start);
      if (end == std::wstring::npos) end = text.size();
      std::wstring line = text.substr(start, end - start);
      if (line.size() >= 15 && line[2] == L'/' && line[5] == L' ' && line[14] == L'\t') {
        line.replace(0, 14, L"MM/DD hh:mm:ss");
      }
      lines.push_back(line);
      start = end + 2;
    }
    return lines;
  }
  static void ExpectLines(const std::vector<std::wstring>& actual, const std::vector<std::wstring>& expected) {
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
      EXPECT_EQ(i < actual.size() ? actual[i] : L"<missing>", i < expected.size() ? expected[i] : L"<extra>")
          << "line " << i + 1;
    }
  }

  MainWindowState window_;
};

const std::vector<std::wstring> kStartLines = {
    L"",
    L"MM/DD hh:mm:ss\t=======================Quorvel(2012/03/07 09:05:03)=======================",
    L"MM/DD hh:mm:ss\t[OnInitDialog] InitVariables done!",
    L"MM/DD hh:mm:ss\t[OnInitDialog] Get_Cmd_Line_Param done!",
    L"MM/DD hh:mm:ss\t[OnInitDialog] GetAllNeedingPath done!",
    L"MM/DD hh:mm:ss\t[GetOSPlatformInfo] OS is 6.1",
    L"MM/DD hh:mm:ss\t[GetOSPlatformInfo] OS is 6.1 (48 - 0x00000030)",
    L"MM/DD hh:mm:ss\t[GetOSPlatformInfo] OS Version = \"WNT_6.1_PROFESSIONAL\"",
    L"MM/DD hh:mm:ss\t[OnInitDialog] GetOSPlatformInfo done!",
    L"MM/DD hh:mm:ss\t[OnInitDialog] InitUI done!",
};

// The step lines that follow the gate, whatever the gate decided.
const std::vector<std::wstring> kStepsAfterTheGate = {
    L"[OnInitDialog] IsMorvantMachineAndOSVersion done!",
    L"[OnInitDialog] GetAllItem done !",
    L"[OnInitDialog] GetCatalogItem done !",
    L"[OnInitDialog] VerifyAllDevicesExistStatus done!",
    L"[OnInitDialog] VerifyAllItemsVersionStatus done!",
    L"[OnInitDialog] CheckingRule done!",
    L"[OnInitDialog] VerifyAllItemsOSVersionAppropriate done!",
    L"[OnInitDialog] VerifyAllItemsLanguageIDAppropriate done!",
    L"[OnInitDialog] CheckVisibleAndInvisible done!",
    L"[OnInitDialog] InitListCtrl done!",
    L"[OnInitDialog] WhatCanShowOnListCtrl done!",
    L"[OnInitDialog] Close PleaseWait dialog done!",
};

TEST_F(PipelineTest, MainLogHoldsEveryStepInOrder) {
  LoadProfile(kProfile);
  ASSERT_TRUE(Start());
  std::vector<std::wstring> expected = kStartLines;
  const std::vector<std::wstring> rest = {
      L"MM/DD hh:mm:ss\t[GetDMIModelName] Model = \"M-540\"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] GetDMIModelName done!",
      L"MM/DD hh:mm:ss\t[CheckModelName] Model in Driver_CD = \"M-540, M-560\" @ CheckModelName",
      L"MM/DD hh:mm:ss\t[CheckModelName] After trim: \"M-540, M-560\" @ CheckModelName",
      L"MM/DD hh:mm:ss\tOS Display Version = \"WIN7\"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] IsMorvantMachineAndOSVersion done!",
      L"MM/DD hh:mm:ss\t[OnInitDialog] GetAllItem done !",
      L"MM/DD hh:mm:ss\t[OnInitDialog] GetCatalogItem done !",
      L"",
      L"MM/DD hh:mm:ss\t[VerifyAllDevicesExistStatus] Item Name : Chipset Driver (DRIVER)",
      L"MM/DD hh:mm:ss\t[VerifyAllDevicesExistStatus] HWID: PCI\\VEN_8086&DEV_1C10, Exist: 1",
      L"",
      L"MM/DD hh:mm:ss\t[VerifyAllDevicesExistStatus] Item Name : Power Manager (AP Kind)",
      L"",
      L"MM/DD hh:mm:ss\t[VerifyAllDevicesExistStatus] Item Name : Power Tips (AP Kind)",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] VerifyAllDevicesExistStatus done!",
      L"",
      L"MM/DD hh:mm:ss\t[VerifyItemVersionStatusForDriver] sIniHW_ID: PCI\\VEN_8086&DEV_1C10, sIniVersion: 9.2.0.1030, "
      L"sIniDate: 6-10-2011",
      L"MM/DD hh:mm:ss\t[VerifyItemVersionStatusForDriver] Version status : Same",
      L"",
      L"MM/DD hh:mm:ss\t[VerifyItemVersionStatusForOthers] sIniVersion_Path: SOFTWARE\\Morvant\\PowerManager, "
      L"sIniVersion: 2.1.0, sIniDate: ",
      L"MM/DD hh:mm:ss\tVersion_Path is: SOFTWARE\\Morvant\\PowerManager, Check VALUE!",
      L"MM/DD hh:mm:ss\tsKeyPath is: [SOFTWARE\\Morvant]!",
      L"MM/DD hh:mm:ss\tsValueName is: [PowerManager]!",
      L"MM/DD hh:mm:ss\tVersion status : Application VersionPath found in 32 OS registry",
      L"MM/DD hh:mm:ss\tsRegistryVersion: 2.0.0, Version Status : Ini newer",
      L"MM/DD hh:mm:ss\tError : Failed to open VersionPath in 64 bit registry (try again case)",
      L"",
      L"MM/DD hh:mm:ss\t[VerifyItemVersionStatusForOthers] sIniVersion_Path: , sIniVersion: , sIniDate: ",
      L"MM/DD hh:mm:ss\tError : Version_Path is empty, nothing to check! Set ini newer!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] VerifyAllItemsVersionStatus done!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] CheckingRule done!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] VerifyAllItemsOSVersionAppropriate done!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] VerifyAllItemsLanguageIDAppropriate done!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] CheckVisibleAndInvisible done!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] InitListCtrl done!",
      L"",
      L"MM/DD hh:mm:ss\t[PutCtrlListItemIntoList] PutCtrlListItemIntoList function",
      L"MM/DD hh:mm:ss\t[GetContinueInstallList] Error : Failed to open SOFTWARE\\Omnirun!",
      L"MM/DD hh:mm:ss\t[PutCtrlListItemIntoList] sListMode : SelectAll, ",
      L"MM/DD hh:mm:ss\t[PutCtrlListItemIntoList] Item Name : Chipset Driver, Device Exist status : True, "
      L"Appropriate OS_Version status : True, Appropriate Language_ID status : True, "
      L"Ini Newer Version status : False, bIsInWaitingList : 0, ",
      L"MM/DD hh:mm:ss\t[PutCtrlListItemIntoList] Item Name : Power Manager, Device Exist status : True, "
      L"Appropriate OS_Version status : True, Appropriate Language_ID status : True, "
      L"Ini Newer Version status : True, bIsInWaitingList : 0, ",
      L"MM/DD hh:mm:ss\t[PutCtrlListItemIntoList] Item Name : Power Tips, Device Exist status : True, "
      L"Appropriate OS_Version status : False, Appropriate Language_ID status : False, "
      L"Ini Newer Version status : True, bIsInWaitingList : 0, ",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] WhatCanShowOnListCtrl done!",
      L"",
      L"MM/DD hh:mm:ss\t[OnInitDialog] Close PleaseWait dialog done!",
  };
  expected.insert(expected.end(), rest.begin(), rest.end());
  ExpectLines(MainLogLines(), expected);
  EXPECT_TRUE(machine_->view.BoxTexts().empty());
  EXPECT_EQ(machine_->view.QuitCode(), std::nullopt);
}

TEST_F(PipelineTest, ItemsLeaveTheEvaluationWithTheirFlagsAndTheWindowIsDrawnStepByStep) {
  LoadProfile(kProfile);
  ASSERT_TRUE(Start());
  const CItem* driver = window_.m_items.FindByNumber(1);
  const CItem* application = window_.m_items.FindByNumber(2);
  const CItem* tips = window_.m_items.FindByNumber(3);
  ASSERT_TRUE(driver && application && tips);
  EXPECT_TRUE(driver->m_bIsDeviceExist);
  EXPECT_FALSE(driver->m_bIsIniNewer);  // the same driver runs already
  EXPECT_TRUE(application->m_bIsInstalledOnMachine);
  EXPECT_TRUE(application->m_bIsIniNewer);
  EXPECT_TRUE(tips->m_bIsDeviceExist);  // shown because Power Manager is there
  EXPECT_FALSE(tips->m_bIsOSVersionAppropriate);
  EXPECT_FALSE(tips->m_bIsLanguageIDAppropriate);
  EXPECT_TRUE(application->m_bIsOSVersionAppropriate && application->m_bIsLanguageIDAppropriate);
  EXPECT_EQ(window_.m_strDMIModel, L"M-540");
  EXPECT_EQ(window_.m_szOSTag, L"WIN7");
  EXPECT_EQ(window_.m_szOSLanguageTag, L"ENG");
  EXPECT_EQ(window_.sListMode, L"SelectAll");
  EXPECT_EQ(machine_->view.Calls(),
            (std::vector<std::wstring>{L"SetWindowText(Morvant Installation Wizard)", L"InitUI(4)", L"InitListCtrl(4)",
                                       L"CloseSplash(4)"}));
}

// A driver whose quantity exceeds its keys is judged as the Part's full lists
// of empty entries would judge it: an empty hardware ID names no device.
TEST_F(PipelineTest, HardwareQuantityBeyondTheKeysJudgesTheItemAsItsEmptyEntriesWould) {
  LoadProfile(kProfile);
  const struct {
    const wchar_t* rule;
    const wchar_t* ignoreHw;
    bool deviceExist;
    bool iniNewer;
  } cases[] = {
      {L"AND", L"0", false, false}, {L"OR", L"0", true, false}, {L"AND", L"1", true, true}, {L"OR", L"1", true, false}};
  for (const auto& c : cases) {
    for (const wchar_t* quantity : {L"2", L"2147483647"}) {
      WriteUtf16File(L"D:\\Lib\\Omnirun.ini",
                     FormatW(L"[OS_Language_Tag]\r\n0409=ENG\r\nWNT_6.1_PROFESSIONAL=WIN7\r\n"
                             L"[Driver_CD]\r\nModel=M-540\r\n[Items]\r\nItem_Quantity=1\r\n"
                             L"[Item_1]\r\nType=DRIVER\r\nTitle_ENG=Chipset\r\nHW_ID_Quantity=%ls\r\n"
                             L"HW_ID_CheckRule=%ls\r\nIgnore_HW_Checking=%ls\r\nHW_ID_1=PCI\\VEN_8086&DEV_1C10\r\n"
                             L"Version_1=9.2.0.1030\r\nDate_1=6-10-2011\r\n",
                             quantity, c.rule, c.ignoreHw));
      InitVariables(window_);
      ASSERT_TRUE(Start());
      const CItem* driver = window_.m_items.FindByNumber(1);
      ASSERT_NE(driver, nullptr);
      const std::wstring what = std::wstring(c.rule) + L" " + c.ignoreHw + L" " + quantity;
      EXPECT_EQ(driver->m_bIsDeviceExist, c.deviceExist) << what;
      EXPECT_EQ(driver->m_bIsIniNewer, c.iniNewer) << what;
      EXPECT_FALSE(driver->m_bIsInstalledOnMachine) << what;  // the last entry names no device
      EXPECT_EQ(ChainLength(driver->GetHWIDList()), 2u) << what;
    }
  }
}

TEST_F(PipelineTest, RefusedMachineIsToldSoAndTheRemainingStepsStillRun) {
  LoadProfile("[Board]\r\nProduct=X-100\r\n");
  EXPECT_FALSE(Start());
  std::vector<std::wstring> steps;
  for (auto line : MainLogLines()) {
    if (line.rfind(L"MM/DD hh:mm:ss\t[OnInitDialog] ", 0) != 0) continue;
    line.erase(0, 15);
    if (steps.empty() && line != kStepsAfterTheGate.front()) continue;
    steps.push_back(line);
  }
  EXPECT_EQ(steps, kStepsAfterTheGate);
  const auto calls = machine_->view.Calls();
  EXPECT_EQ(calls, (std::vector<std::wstring>{L"SetWindowText(Morvant Installation Wizard)", L"InitUI(4)",
                                              L"MessageBox(This computer is not supported.)", L"PostQuitMessage(0)",
                                              L"InitListCtrl(4)",
                                              L"CloseSplash(4)"}));
  const auto lines = MainLogLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), L"MM/DD hh:mm:ss\t[MyPostQuitMessage] SetUAC on done!"),
            lines.end());
}

TEST_F(PipelineTest, RescanReloadsAndEvaluatesTheItemsWithoutTheStartUpSteps) {
  LoadProfile(kProfile);
  ASSERT_TRUE(Start());
  const CCatalog* catalogs = window_.m_pCatalogList.get();
  const size_t linesBefore = MainLogLines().size();
  // The installation brought Power Manager up to date and asked for a rescan.
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Morvant", L"PowerManager", L"2.1.0");
  window_.m_bIsRescan = true;
  window_.m_bIsInAdvanceMode = true;
  window_.m_hWorkerThread = 0x1234;
  window_.sListMode = L"Driver";
  RefreshAfterInstall(window_);

  EXPECT_EQ(window_.m_pCatalogList.get(), catalogs);  // the software catalogs are not read again
  const CItem* driver = window_.m_items.FindByNumber(1);
  const CItem* application = window_.m_items.FindByNumber(2);
  ASSERT_TRUE(driver && application);
  EXPECT_FALSE(application->m_bIsIniNewer);
  EXPECT_TRUE(application->m_bIsInstalledOnMachine);
  EXPECT_TRUE(driver->m_bIsDeviceExist);
  EXPECT_FALSE(driver->m_bIsIniNewer);
  EXPECT_EQ(driver->GetVersionList()->m_nStatus, VER_COMPARE_SAME);
  EXPECT_FALSE(window_.m_bIsRescan);
  EXPECT_FALSE(window_.m_bIsInAdvanceMode);
  EXPECT_EQ(window_.m_hWorkerThread, 0u);
  EXPECT_EQ(window_.sListMode, L"Driver");
  // Nothing is left to offer, so the "Install" view lists what suits the
  // machine as installed.
  ASSERT_EQ(window_.m_listctrl.RowCount(), 2);
  EXPECT_EQ(window_.m_listctrl.rows[0].cells[0].text, L"Chipset Driver");
  EXPECT_EQ(window_.m_listctrl.rows[1].cells[0].text, L"Power Manager");
  EXPECT_EQ(window_.m_listctrl.rows[1].cells[2].text, L"Installed");
  const auto lines = MainLogLines();
  ASSERT_GT(lines.size(), linesBefore);
  for (size_t i = linesBefore; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].find(L"[OnInitDialog]"), std::wstring::npos) << ToUtf8(lines[i]);
  }
}

// A driver whose installation failed is still older on the machine: the
// rebuilt list offers it again instead of calling it installed.
TEST_F(PipelineTest, RescanOffersADriverThatIsStillOlderOnTheMachine) {
  std::string profile = kProfile;
  profile.replace(profile.find("9.2.0.1030|6-10-2011"), 20, "9.1.0.1000|1-10-2011");
  LoadProfile(profile);
  ASSERT_TRUE(Start());
  window_.m_bIsRescan = true;
  RefreshAfterInstall(window_);

  const CItem* driver = window_.m_items.FindByNumber(1);
  ASSERT_NE(driver, nullptr);
  EXPECT_TRUE(driver->m_bIsIniNewer);
  ASSERT_GE(window_.m_listctrl.RowCount(), 1);
  EXPECT_EQ(window_.m_listctrl.rows[0].cells[0].text, L"Chipset Driver");
  EXPECT_EQ(window_.m_listctrl.rows[0].cells[2].text, L"");
}

// The start-up may start the catalog's first hotfix check before the window
// is made: the version step takes that run over, and the pipeline lets go of
// one that nobody asked for, saying so.
TEST_F(PipelineTest, HotfixCheckStartedAheadIsTheVersionStepsOwnAndNoneOutlivesThePipeline) {
  WriteFile(L"D:\\I386\\Kbprobe.exe", "MZ");
  WriteFile(L"D:\\MvLog.ini", "");  // traces on
  const auto kbprobeRuns = [this] {
    size_t n = 0;
    for (const auto& run : machine_->processes.Runs()) n += run.program == L"D:\\I386\\Kbprobe.exe" ? 1 : 0;
    return n;
  };
  const auto leftOverTraces = [this] {
    size_t n = 0;
    for (const auto& line : machine_->debug.Lines()) n += line.find(L"was not asked for") != std::wstring::npos;
    return n;
  };
  {
    std::string catalog = kCatalog;
    catalog.replace(catalog.find("Item_Quantity=3"), 15, "Item_Quantity=4");
    WriteFile(L"D:\\Lib\\Omnirun.ini",
              catalog + "[Item_4]\r\nType=HOTFIX\r\nCatalog=Hotfix\r\nTitle_ENG=Update\r\nSystem_Type=64BIT\r\n"
                        "Version_Path=2533623\r\n");
    LoadProfile(kProfile);
    ConstructMainWindow(window_);
    StartFirstHotfixCheckEarly();
    ASSERT_EQ(kbprobeRuns(), 1u);
    RunInitialisationPipeline(window_, {L"D:\\Quorvel.exe"});
    EXPECT_EQ(kbprobeRuns(), 1u);
    const CItem* hotfix = window_.m_items.FindByNumber(4);
    ASSERT_NE(hotfix, nullptr);
    EXPECT_TRUE(hotfix->m_bIsIniNewer);  // not on the machine: the check said so
    size_t answers = 0;
    for (const auto& line : MainLogLines()) {
      answers += line.find(L"[VerifyItemVersionStatusForOthers - Hotfix] WaitForSingleObject succeed") != std::wstring::npos;
    }
    EXPECT_EQ(answers, 1u);
    EXPECT_EQ(leftOverTraces(), 0u);
    EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
  }
  // A check nobody asks for (the catalog has no such hotfix): let go, traced.
  window_.m_items.Clear();
  ASSERT_TRUE(StartHotfixCheckEarly(L"938596"));
  RunInitialisationPipeline(window_, {L"D:\\Quorvel.exe"});
  EXPECT_EQ(kbprobeRuns(), 3u);  // the one ahead, and the version step's own
  EXPECT_EQ(leftOverTraces(), 1u);
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
}

TEST_F(PipelineTest, CommandLineWordsAreWholeOptionNamesInAnyCase) {
  const struct {
    std::vector<std::wstring> arguments;
    bool os, error, status, versionStatus;
  } cases[] = {
      {{L"D:\\Quorvel.exe"}, false, false, false, false},
      {{L"D:\\Quorvel.exe", L"showos"}, true, false, false, false},
      {{L"D:\\Quorvel.exe", L"/ShowOS", L"-ShowErrorMessage", L"ShowOSx"}, false, false, false, false},
      {{L"ShowErrorMessage", L"SHOWITEMSTATUS"}, false, true, true, false},  // argument 0 counts too
      {{L"x", L"ShowItemVersionStatus", L"ShowOS", L"other"}, true, false, false, true},
  };
  for (const auto& c : cases) {
    window_.m_bShowOS = window_.m_bShowErrorMessage = window_.m_bShowItemStatus = true;
    window_.m_bShowItemVersionStatus = true;
    Get_Cmd_Line_Param(window_, c.arguments);
    EXPECT_EQ(window_.m_bShowOS, c.os) << ToUtf8(c.arguments.back());
    EXPECT_EQ(window_.m_bShowErrorMessage, c.error) << ToUtf8(c.arguments.back());
    EXPECT_EQ(window_.m_bShowItemStatus, c.status) << ToUtf8(c.arguments.back());
    EXPECT_EQ(window_.m_bShowItemVersionStatus, c.versionStatus) << ToUtf8(c.arguments.back());
  }
}

TEST_F(PipelineTest, ShowOsOptionReachesTheOsIdentificationAndTheGate) {
  LoadProfile(kProfile);
  ASSERT_TRUE(Start({L"D:\\Quorvel.exe", L"ShowOS"}));
  EXPECT_EQ(machine_->view.BoxTexts(), (std::vector<std::wstring>{L"[GetOSPlatformInfo] OS Version = \"WNT_6.1_PROFESSIONAL\"",
                                                                  L"OS Display Version = \"WIN7\""}));
}

TEST_F(PipelineTest, InitVariablesStartsTheRunAfresh) {
  window_.m_szOSVersion = L"WNT_6.0";
  window_.m_bIs64BitOS = true;
  window_.m_strDMIModel = L"M-540";
  window_.m_szOSTag = L"VISTA";
  window_.m_items.Append(std::make_unique<CItem>());
  window_.m_nItemQuantity = 4;
  window_.m_bIsInAdvanceMode = window_.m_bIsResume = window_.m_bIsRescan = window_.m_bIsInstalling = true;
  window_.m_bIsMinimized = true;
  window_.m_bIsCatalogShown = window_.m_bIsFirstFill = false;
  InitVariables(window_);
  EXPECT_TRUE(window_.m_szOSVersion.empty());
  EXPECT_FALSE(window_.m_bIs64BitOS);
  EXPECT_TRUE(window_.m_strDMIModel.empty());
  EXPECT_TRUE(window_.m_szOSTag.empty());
  EXPECT_TRUE(window_.m_items.Empty());
  EXPECT_EQ(window_.m_nItemQuantity, 0);
  EXPECT_FALSE(window_.m_bIsInAdvanceMode || window_.m_bIsResume || window_.m_bIsRescan || window_.m_bIsInstalling ||
               window_.m_bIsMinimized);
  EXPECT_TRUE(window_.m_bIsCatalogShown && window_.m_bIsFirstFill);
  EXPECT_EQ(window_.m_sWindowTitle, L"Morvant Installation Wizard");
  EXPECT_EQ(window_.m_sWindowClassName, L"CQuorvelHighDlg");
  EXPECT_EQ(machine_->view.Calls(), (std::vector<std::wstring>{L"SetWindowText(Morvant Installation Wizard)"}));
}

}  // namespace
}  // namespace quorvel
