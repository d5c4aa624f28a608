#include <gtest/gtest.h>

#include <algorithm>

#include "log/log.h"
#include "probe/machine_gate.h"
#include "session/display_variant.h"
#include "session/message_box.h"
#include "session/process_globals.h"
#include "support/log_capture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::LoggedSimTest;
using testing::U16;

const std::wstring kUacSystemKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const std::wstring kUacSavedKey = L"SOFTWARE\\Morvant\\InstallationWizard";

class MachineGateTest : public LoggedSimTest {
 protected:
  MachineGateTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) {
    window_.m_szMediaRoot = L"D:";
    window_.m_szCatalogFilePath = L"D:\\Lib\\OMNIRUN.INI";
    window_.m_szOSVersion = L"WNT_6.1_PROFESSIONAL";
    window_.m_bIs64BitOS = true;
    window_.m_sTextNotSuitable = L"Not for this machine.";
    window_.m_sTextWrongType = L"Not for this system:";
    machine_->wmi.product = L" mv-5000 ";
  }

  // A catalog with the OS tag table and the Driver_CD section, at its own path
  // so that every case of a table is a file of its own.
  void WriteCatalog(const std::wstring& driverCd,
                    const std::wstring& osTags = L"WNT_6.1_PROFESSIONAL = WIN7 ; seven\r\n0409=ENG\r\n") {
    window_.m_szCatalogFilePath = FormatW(L"D:\\Lib\\Omnirun%d.ini", catalogs_++);
    WriteUtf16File(window_.m_szCatalogFilePath,
                   L"[OS_Language_Tag]\r\n" + osTags + L"\r\n[Driver_CD]\r\n" + driverCd + L"\r\n");
  }

  uint32_t SystemEnableLua() {
    const auto value = machine_->registry.GetValue(RegRoot::LocalMachine, kUacSystemKey, L"EnableLUA");
    return value ? static_cast<uint8_t>(value->data[0]) : 0xFFu;
  }

  // UAC as the Install button leaves it: off, with the earlier value saved.
  void SwitchedOffUac() {
    machine_->registry.SetDword(RegRoot::LocalMachine, kUacSystemKey, L"EnableLUA", 0);
    machine_->registry.SetDword(RegRoot::LocalMachine, kUacSavedKey, L"EnableLUA", 1);
  }

  size_t CountTraces(const std::wstring& line) {
    const auto traces = Traces();
    return static_cast<size_t>(std::count(traces.begin(), traces.end(), line));
  }

  MainWindowState window_;
  int catalogs_ = 0;
};

const std::wstring kRetryTrace = L"[Quorvel][Notify]OnInitDialog -> GetDMIModelName failed, retry!\r\n";

TEST_F(MachineGateTest, ListedMachineOnListedSystemPasses) {
  WriteCatalog(L"Model=MV-4000, MV-5000\r\nSystem_Type=32BIT,64BIT\r\nOS_VERSION=WIN7, WIN8");
  EXPECT_TRUE(IsMorvantMachineAndOSVersion(window_));
  EXPECT_EQ(window_.m_strDMIModel, L"MV-5000");
  EXPECT_EQ(window_.m_szOSTag, L"WIN7");
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{
                                L"[GetDMIModelName] Model = \" mv-5000 \"",
                                L"[OnInitDialog] GetDMIModelName done!",
                                L"[CheckModelName] Model in Driver_CD = \"MV-4000, MV-5000\" @ CheckModelName",
                                L"[CheckModelName] After trim: \"MV-4000, MV-5000\" @ CheckModelName",
                                L"OS Display Version = \"WIN7\"",
                            }));
}

TEST_F(MachineGateTest, ModelMustEqualAListedNameIgnoringCaseAndSurroundingBlanks) {
  WriteCatalog(L"Model = MV-4000 , MV-5000 ; the two boards of this medium");
  const struct {
    const wchar_t* product;
    bool accepted;
  } cases[] = {
      {L" mv-5000", true},   {L"MV-4000\t", true}, {L"Mv-4000", true},
      {L"MV-4000X", false},  // a listed name that is only a prefix of the board
      {L"MV-500", false},    {L"MV", false},       {L"", false},
  };
  for (const auto& c : cases) {
    machine_->wmi.product = c.product;
    ASSERT_TRUE(GetDMIModelName(window_));
    EXPECT_EQ(CheckModelName(window_), c.accepted) << c.product;
  }
  const auto lines = MainLogLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], L"[CheckModelName] Model in Driver_CD = \"MV-4000 , MV-5000 ; the two boards of this medium\" @ "
                      L"CheckModelName");
  EXPECT_EQ(lines[2], L"[CheckModelName] After trim: \"MV-4000 , MV-5000\" @ CheckModelName");
}

TEST_F(MachineGateTest, EmptyModelListAcceptsEveryBoard) {
  WriteCatalog(L"Model= ; to be filled in\r\nOS_VERSION=WIN8");
  g_bIgnoreOSChecking = true;
  window_.m_szOSTag = L"untouched";
  machine_->wmi.product = L"Any Board";
  EXPECT_TRUE(IsMorvantMachineAndOSVersion(window_));
  EXPECT_EQ(window_.m_szOSTag, L"untouched");
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{
                                L"[GetDMIModelName] Model = \"Any Board\"",
                                L"[OnInitDialog] GetDMIModelName done!",
                                L"[CheckModelName] Model in Driver_CD = \"; to be filled in\" @ CheckModelName",
                                L"[CheckModelName] After trim: \"\" @ CheckModelName",
                                L"ModelNameFromIni.IsEmpty()!",
                            }));
}

TEST_F(MachineGateTest, UnlistedModelIsRefusedEvenWithTheIgnoreOsMarker) {
  WriteCatalog(L"Model=MV-4000\r\nOS_VERSION=WIN8");
  g_bIgnoreOSChecking = true;
  SwitchedOffUac();
  EXPECT_FALSE(IsMorvantMachineAndOSVersion(window_));
  const auto boxes = machine_->view.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Not for this machine.");
  EXPECT_EQ(boxes[0].caption, kMessageBoxCaption);
  EXPECT_EQ(boxes[0].type, kMbOk);
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(SystemEnableLua(), 1u);  // the quit sequence restored UAC
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{
                                L"[GetDMIModelName] Model = \" mv-5000 \"",
                                L"[OnInitDialog] GetDMIModelName done!",
                                L"[CheckModelName] Model in Driver_CD = \"MV-4000\" @ CheckModelName",
                                L"[CheckModelName] After trim: \"MV-4000\" @ CheckModelName",
                                L"[MyPostQuitMessage] SetUAC on done!",
                            }));
}

TEST_F(MachineGateTest, IgnoreOsMarkerLetsAnUnlistedSystemThrough) {
  WriteCatalog(L"Model=MV-5000\r\nSystem_Type=32BIT\r\nOS_VERSION=WIN8");
  g_bIgnoreOSChecking = true;
  window_.m_szOSTag = L"left to the catalog loader";
  EXPECT_TRUE(IsMorvantMachineAndOSVersion(window_));
  EXPECT_EQ(window_.m_szOSTag, L"left to the catalog loader");
  EXPECT_TRUE(machine_->view.Boxes().empty());
  EXPECT_FALSE(machine_->view.QuitCode().has_value());
  EXPECT_EQ(MainLogLines().back(), L"[CheckModelName] After trim: \"MV-5000\" @ CheckModelName");
}

TEST_F(MachineGateTest, WordSizeAndOsListsComposeTheRefusal) {
  const struct {
    const wchar_t* driverCd;
    bool is64Bit;
    const wchar_t* osTags;
    const wchar_t* message;
    const wchar_t* osTag;
  } cases[] = {
      {L"System_Type=32BIT\r\nOS_VERSION=WIN7, WIN8", true, nullptr, L"Not for this system:\n32 bit\nWIN7\nWIN8\n",
       L"WIN7"},
      {L"System_Type=32BIT\r\nOS_VERSION=WIN7, WIN8", false, nullptr, L"", L"WIN7"},
      {L"System_Type=32BIT,64BIT\r\nOS_VERSION=WIN7", true, nullptr, L"", L"WIN7"},
      {L"System_Type=32BIT,64BIT\r\nOS_VERSION=WIN7", false, nullptr, L"", L"WIN7"},
      {L"System_Type=32BIT, 64BIT\r\nOS_VERSION=WIN8", true, nullptr, L"Not for this system:\n32, 64 bit\nWIN8\n",
       L"WIN7"},
      {L"System_Type=64bit, 32bit\r\nOS_VERSION=WIN8", false, nullptr, L"Not for this system:\n64, 32 bit\nWIN8\n",
       L"WIN7"},
      {L"System_Type=64BIT\r\nOS_VERSION=", false, nullptr, L"Not for this system:\n64 bit\n", L"WIN7"},
      {L"System_Type=AMD64\r\nOS_VERSION=WIN7", true, nullptr, L"Not for this system:\n bit\nWIN7\n", L"WIN7"},
      {L"OS_VERSION=WIN8,,WIN81", true, nullptr, L"Not for this system:\nWIN8\nWIN81\n", L"WIN7"},
      {L"OS_VERSION=win7", true, nullptr, L"", L"WIN7"},
      {L"System_Type=64BIT\r\nOS_VERSION=WIN7", true, L"WNT_6.1_HOME_PREMIUM=WIN7\r\n",
       L"Not for this system:\n64 bit\nWIN7\n", L""},
      {L"Model=X", true, L"", L"", L""},
  };
  for (const auto& c : cases) {
    if (c.osTags != nullptr) {
      WriteCatalog(c.driverCd, c.osTags);
    } else {
      WriteCatalog(c.driverCd);
    }
    window_.m_bIs64BitOS = c.is64Bit;
    window_.m_szOSTag = L"stale";
    std::wstring message = L"stale";
    CheckOSAndSystemType(window_, message);
    EXPECT_EQ(message, c.message) << c.driverCd;
    EXPECT_EQ(window_.m_szOSTag, c.osTag) << c.driverCd;
  }
  EXPECT_TRUE(machine_->view.Boxes().empty());
}

TEST_F(MachineGateTest, ThirtyTwoBitOnlyMediumRefusesSixtyFourBitWindows) {
  WriteCatalog(L"Model=MV-5000\r\nSystem_Type=32BIT\r\nOS_VERSION=WIN7");
  SwitchedOffUac();
  EXPECT_FALSE(IsMorvantMachineAndOSVersion(window_));
  EXPECT_EQ(machine_->view.BoxTexts(), (std::vector<std::wstring>{L"Not for this system:\n32 bit\nWIN7\n"}));
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(SystemEnableLua(), 1u);
  const auto lines = MainLogLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::wstring>(lines.end() - 3, lines.end()),
            (std::vector<std::wstring>{L"Wrong OS or System, Not for this system:\n32 bit\nWIN7\n",
                                       L"OS Display Version = \"WIN7\"", L"[MyPostQuitMessage] SetUAC on done!"}));
}

TEST_F(MachineGateTest, DiagnosticSwitchesAddTheirBoxesBeforeTheRefusal) {
  WriteCatalog(L"Model=MV-5000\r\nSystem_Type=32BIT\r\nOS_VERSION=WIN8");
  window_.m_bShowErrorMessage = true;
  window_.m_bShowOS = true;
  EXPECT_FALSE(IsMorvantMachineAndOSVersion(window_));
  EXPECT_EQ(machine_->view.BoxTexts(),
            (std::vector<std::wstring>{L"Wrong system", L"Wrong OS", L"OS Display Version = \"WIN7\"",
                                       L"Not for this system:\n32 bit\nWIN8\n"}));
}

TEST_F(MachineGateTest, OnlyTheFailingCheckGetsItsDiagnosticBox) {
  WriteCatalog(L"System_Type=64BIT\r\nOS_VERSION=WIN8");
  window_.m_bShowErrorMessage = true;
  std::wstring message;
  CheckOSAndSystemType(window_, message);
  EXPECT_EQ(machine_->view.BoxTexts(), (std::vector<std::wstring>{L"Wrong OS"}));
}

TEST_F(MachineGateTest, OverlongRefusalIsCutInTheLogButShownWhole) {
  WriteCatalog(L"OS_VERSION=WIN8");
  window_.m_sTextWrongType = std::wstring(1100, L'W');
  std::wstring message;
  CheckOSAndSystemType(window_, message);
  EXPECT_EQ(message, std::wstring(1100, L'W') + L"\nWIN8\n");
  const std::wstring line = L"Wrong OS or System, " + message;
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{line.substr(0, 1021)}));
  const std::string log = ReadFile(L"C:\\Windows\\MvCDProc.log");
  EXPECT_EQ(log.substr(log.size() - 4), U16(L"\r\n"));
}

TEST_F(MachineGateTest, WmiIsAskedUntilItAnswersWithPausesOfTwoHundredMilliseconds) {
  const struct {
    int failures;
    bool read;
    int attempts;
    uint64_t sleptMs;
  } cases[] = {{0, true, 1, 0}, {3, true, 4, 600}, {299, true, 300, 59800}, {300, false, 300, 60000}};
  for (const auto& c : cases) {
    WriteCatalog(L"Model=MV-5000");
    machine_->wmi.attempts = 0;
    machine_->wmi.failuresBeforeSuccess = c.failures;
    const uint64_t sleptBefore = machine_->clock.TotalSleptMilliseconds();
    const size_t retriesBefore = CountTraces(kRetryTrace);
    EXPECT_EQ(IsMorvantMachineAndOSVersion(window_), c.read) << c.failures;
    EXPECT_EQ(machine_->wmi.attempts, c.attempts) << c.failures;
    EXPECT_EQ(machine_->clock.TotalSleptMilliseconds() - sleptBefore, c.sleptMs) << c.failures;
    EXPECT_EQ(CountTraces(kRetryTrace) - retriesBefore, static_cast<size_t>(c.failures)) << c.failures;
  }
}

TEST_F(MachineGateTest, EachFailedWmiAttemptIsTracedWithItsCode) {
  WriteCatalog(L"Model=MV-5000");
  machine_->wmi.failuresBeforeSuccess = 2;
  EXPECT_TRUE(IsMorvantMachineAndOSVersion(window_));
  const auto traces = Traces();
  EXPECT_EQ(std::vector<std::wstring>(traces.begin(), traces.begin() + 6),
            (std::vector<std::wstring>{
                L"[Quorvel]GetDMIModelName -> CoInitialize failed, return code is  error: 1 (0x00000001) - \r\n",
                L"[Quorvel]GetDMIModelName -> Next error (empty) (Win32_BaseBoard) error: 1 (0x00000001) - \r\n",
                kRetryTrace,
                L"[Quorvel]GetDMIModelName -> CoInitialize failed, return code is  error: 1 (0x00000001) - \r\n",
                L"[Quorvel]GetDMIModelName -> CoInitializeSecurity failed, return code is  error: 2147549465 "
                L"(0x80010119) - \r\n",
                L"[Quorvel]GetDMIModelName -> Next error (empty) (Win32_BaseBoard) error: 1 (0x00000001) - \r\n",
            }));
  // An attempt that got as far as the query still reports the model it holds.
  const auto lines = MainLogLines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + 4),
            (std::vector<std::wstring>{L"[GetDMIModelName] Model = \"\"", L"[GetDMIModelName] Model = \"\"",
                                       L"[GetDMIModelName] Model = \" mv-5000 \"",
                                       L"[OnInitDialog] GetDMIModelName done!"}));
}

TEST_F(MachineGateTest, FailedWmiStepsAreTracedAndOnlyLateOnesLogTheModel) {
  const struct {
    WmiStep step;
    int32_t code;
    const wchar_t* trace;
    bool logsModel;
  } cases[] = {
      {WmiStep::kCreateLocator, static_cast<int32_t>(0x80040154),
       L"[Quorvel]GetDMIModelName -> CoCreateInstance error: 2147746132 (0x80040154) - \r\n", false},
      {WmiStep::kConnectServer, static_cast<int32_t>(0x8004100E),
       L"[Quorvel]GetDMIModelName -> pLoc->ConnectServer error: 2147749902 (0x8004100E) - \r\n", false},
      {WmiStep::kSetProxyBlanket, static_cast<int32_t>(0x80070005),
       L"[Quorvel]GetDMIModelName -> CoSetProxyBlanket error: 2147942405 (0x80070005) - \r\n", false},
      {WmiStep::kExecQuery, static_cast<int32_t>(0x80041017),
       L"[Quorvel]GetDMIModelName -> ExecQuery (Win32_BaseBoard) error: 2147749911 (0x80041017) - \r\n", false},
      {WmiStep::kNext, static_cast<int32_t>(0x80041032),
       L"[Quorvel]GetDMIModelName -> Next error (empty) (Win32_BaseBoard) error: 2147749938 (0x80041032) - \r\n", true},
      {WmiStep::kGetProduct, static_cast<int32_t>(0x80041002),
       L"[Quorvel]GetDMIModelName -> Get Product @ Win32_BaseBoard error: 2147749890 (0x80041002) - \r\n", true},
  };
  for (const auto& c : cases) {
    machine_->wmi.attempts = 0;
    machine_->wmi.failuresBeforeSuccess = 1;
    machine_->wmi.failingStep = c.step;
    machine_->wmi.failingCode = c.code;
    const size_t linesBefore = MainLogLines().size();
    EXPECT_FALSE(GetDMIModelName(window_)) << c.trace;
    EXPECT_EQ(Traces().back(), c.trace);
    EXPECT_EQ(MainLogLines().size() - linesBefore, c.logsModel ? 1u : 0u) << c.trace;
  }
}

TEST_F(MachineGateTest, WmiThatNeverAnswersEndsTheRun) {
  WriteCatalog(L"Model=MV-5000");
  machine_->wmi.failuresBeforeSuccess = 1000;
  SwitchedOffUac();
  EXPECT_FALSE(IsMorvantMachineAndOSVersion(window_));
  const auto boxes = machine_->view.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"Unable to identify Morvant model!");
  EXPECT_EQ(boxes[0].caption, kMessageBoxCaption);
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(SystemEnableLua(), 1u);
  EXPECT_EQ(Traces().back(), L"[Quorvel][Notify]OnInitDialog -> GetDMIModelName all failed even retry!\r\n");
  EXPECT_EQ(CountTraces(kRetryTrace), 300u);
  const auto lines = MainLogLines();
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines.back(), L"[MyPostQuitMessage] SetUAC on done!");
}

}  // namespace
}  // namespace quorvel
