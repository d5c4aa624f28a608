#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "probe/os_info.h"
#include "session/display_variant.h"
#include "session/message_box.h"
#include "support/log_capture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::LoggedSimTest;

class OsInfoTest : public LoggedSimTest {
 protected:
  OsInfoTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) {}

  void SetVersion(uint32_t major, uint32_t minor, uint8_t productType = 1) {
    machine_->system.version = OsVersionRecord{major, minor, 2600, 2, L"", 0, 0, 0, productType};
  }

  MainWindowState window_;
};

TEST_F(OsInfoTest, VersionStringNamesReleaseAndEdition) {
  const struct {
    const char* what;
    uint32_t major, minor;
    uint8_t productType;
    std::set<int> metrics;
    std::optional<uint16_t> architecture;
    std::optional<uint32_t> edition;
    const wchar_t* expected;
  } cases[] = {
      {"Windows 2000", 5, 0, 1, {}, 0, 0x30, L""},
      {"XP", 5, 1, 1, {}, 0, 0x30, L"WNT_5.1_XP"},
      {"XP Tablet PC", 5, 1, 1, {kSmTabletPc}, 0, 0x30, L"WNT_5.1_TABLET"},
      {"XP Media Center", 5, 1, 1, {kSmMediaCenter}, 0, 0x30, L"WNT_5.1_MCE"},
      {"XP Starter", 5, 1, 1, {kSmStarter}, 0, 0x30, L"WNT_5.1_STARTER"},
      {"tablet wins over media center", 5, 1, 1, {kSmTabletPc, kSmMediaCenter}, 0, 0x30, L"WNT_5.1_TABLET"},
      {"media center wins over starter", 5, 1, 1, {kSmMediaCenter, kSmStarter}, 0, 0x30, L"WNT_5.1_MCE"},
      {"XP x64", 5, 2, 1, {}, kProcessorArchitectureAmd64, 0x30, L"WNT_5.2_XP64"},
      {"2003 R2 wins over XP x64", 5, 2, 1, {kSmServerR2}, kProcessorArchitectureAmd64, 0x30, L"WNT_5.2_2003R2"},
      {"2003 x64 server", 5, 2, 3, {}, kProcessorArchitectureAmd64, 0x30, L"WNT_5.2_2003"},
      {"5.2 workstation on x86", 5, 2, 1, {}, kProcessorArchitectureIntel, 0x30, L"WNT_5.2_2003"},
      {"5.2 without GetNativeSystemInfo", 5, 2, 1, {}, std::nullopt, 0x30, L"WNT_5.2_2003"},
      {"5.3", 5, 3, 1, {}, 0, 0x30, L""},
      {"NT 4", 4, 0, 1, {}, 0, 0x30, L""},
      {"Vista", 6, 0, 1, {}, 0, 0x30, L"WNT_6.0"},
      {"Server 2008", 6, 0, 3, {}, 0, 0x30, L"WNT_6.0"},
      {"Windows 7 Professional", 6, 1, 1, {}, 0, 0x30, L"WNT_6.1_PROFESSIONAL"},
      {"Windows 7 without GetProductInfo", 6, 1, 1, {}, 0, std::nullopt, L"WNT_6.1"},
      {"Windows 8", 6, 2, 1, {}, 0, 0x30, L"WNT_6.2"},
      {"6.3 (a manifest that names it)", 6, 3, 1, {}, 0, 0x30, L""},
  };
  for (const auto& c : cases) {
    SetVersion(c.major, c.minor, c.productType);
    machine_->system.metrics = c.metrics;
    machine_->system.nativeArchitecture = c.architecture;
    machine_->system.edition = c.edition;
    window_.m_szOSVersion = L"stale";
    GetOSPlatformInfo(window_);
    EXPECT_EQ(window_.m_szOSVersion, c.expected) << c.what;
  }
}

TEST_F(OsInfoTest, EveryProductTypeHasItsEditionSuffix) {
  const struct {
    uint32_t type;
    const wchar_t* suffix;
  } cases[] = {
      {0, L"_UNDEFINED"},
      {1, L"_ULTIMATE"},
      {2, L"_HOME_BASIC"},
      {3, L"_HOME_PREMIUM"},
      {4, L"_ENTERPRISE"},
      {5, L"_HOME_BASIC_N"},
      {6, L"_BUSINESS"},
      {7, L"_STANDARD_SERVER"},
      {8, L"_DATACENTER_SERVER"},
      {9, L"_SMALLBUSINESS_SERVER"},
      {10, L"_ENTERPRISE_SERVER"},
      {11, L"_STARTER"},
      {12, L"_DATACENTER_SERVER_CORE"},
      {13, L"_STANDARD_SERVER_CORE"},
      {14, L"_ENTERPRISE_SERVER_CORE"},
      {15, L"_ENTERPRISE_SERVER_IA64"},
      {16, L"_BUSINESS_N"},
      {17, L"_WEB_SERVER"},
      {18, L"_CLUSTER_SERVER"},
      {19, L"_HOME_SERVER"},
      {20, L"_STORAGE_EXPRESS_SERVER"},
      {21, L"_STORAGE_STANDARD_SERVER"},
      {22, L"_STORAGE_WORKGROUP_SERVER"},
      {23, L"_STORAGE_ENTERPRISE_SERVER"},
      {24, L"_SERVER_FOR_SMALLBUSINESS"},
      {25, L"_SMALLBUSINESS_SERVER_PREMIUM"},
      {48, L"_PROFESSIONAL"},
      {49, L"_PROFESSIONAL_N"},
      {0xABCDABCD, L"_ULTIMATE"},
      {26, L"_UNKNOWN"},
      {47, L"_UNKNOWN"},
      {50, L"_UNKNOWN"},
      {0xFFFFFFFF, L"_UNKNOWN"},
  };
  SetVersion(6, 1);
  for (const auto& c : cases) {
    machine_->system.edition = c.type;
    GetOSPlatformInfo(window_);
    EXPECT_EQ(window_.m_szOSVersion, std::wstring(L"WNT_6.1") + c.suffix) << c.type;
  }
}

TEST_F(OsInfoTest, WindowsSevenProfessionalLogsReleaseEditionAndVersionString) {
  GetOSPlatformInfo(window_);  // the simulated machine is Windows 7 Professional under WOW64
  EXPECT_EQ(window_.m_szOSVersion, L"WNT_6.1_PROFESSIONAL");
  EXPECT_TRUE(window_.m_bIs64BitOS);
  EXPECT_TRUE(g_bIs64BitOS);
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{
                                L"[GetOSPlatformInfo] OS is 6.1",
                                L"[GetOSPlatformInfo] OS is 6.1 (48 - 0x00000030)",
                                L"[GetOSPlatformInfo] OS Version = \"WNT_6.1_PROFESSIONAL\"",
                            }));
  EXPECT_TRUE(machine_->view.Boxes().empty());
}

TEST_F(OsInfoTest, WordSizeFollowsWow64AndIsFalseWithoutTheFunction) {
  const struct {
    std::optional<bool> wow64;
    bool expected;
  } cases[] = {{true, true}, {false, false}, {std::nullopt, false}};
  for (const auto& c : cases) {
    machine_->system.wow64 = c.wow64;
    window_.m_bIs64BitOS = !c.expected;
    g_bIs64BitOS = !c.expected;
    GetOSPlatformInfo(window_);
    EXPECT_EQ(window_.m_bIs64BitOS, c.expected);
    EXPECT_EQ(g_bIs64BitOS, c.expected);
    EXPECT_EQ(window_.m_szOSVersion, L"WNT_6.1_PROFESSIONAL");
  }
}

TEST_F(OsInfoTest, EditionWithoutGetProductInfoWritesNoSecondLine) {
  machine_->system.edition = std::nullopt;
  GetOSPlatformInfo(window_);
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{
                                L"[GetOSPlatformInfo] OS is 6.1",
                                L"[GetOSPlatformInfo] OS Version = \"WNT_6.1\"",
                            }));
}

TEST_F(OsInfoTest, LanguageCodeIsFourLowerCaseHexadecimalDigits) {
  const struct {
    std::optional<uint16_t> uiLanguage;
    uint16_t systemLanguage;
    const wchar_t* expected;
  } cases[] = {
      {0x0409, 0x0407, L"0409"}, {0x0C0A, 0x0409, L"0c0a"}, {0x1009, 0x0409, L"1009"},
      {0x0007, 0x0409, L"0007"}, {0xFFFF, 0x0409, L"ffff"},
      {std::nullopt, 0x0804, L"0804"},  // no GetUserDefaultUILanguage: the system's language
  };
  for (const auto& c : cases) {
    machine_->system.uiLanguage = c.uiLanguage;
    machine_->system.systemLanguage = c.systemLanguage;
    GetOSPlatformInfo(window_);
    EXPECT_EQ(window_.m_szUILanguageCode, c.expected);
  }
}

TEST_F(OsInfoTest, NonNtPlatformGetsAnEmptyStringAndNoLanguageCode) {
  machine_->system.version = OsVersionRecord{4, 10, 2222, 1, L"", 0, 0, 0, 0};
  window_.m_szOSVersion = L"stale";
  window_.m_szUILanguageCode = L"keep";
  GetOSPlatformInfo(window_);
  EXPECT_EQ(window_.m_szOSVersion, L"");
  EXPECT_EQ(window_.m_szUILanguageCode, L"keep");
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{L"[GetOSPlatformInfo] OS Version = \"\""}));
}

TEST_F(OsInfoTest, RefusedExtendedRecordFallsBackToThePlainOne) {
  machine_->system.extendedRecordFails = true;
  GetOSPlatformInfo(window_);
  EXPECT_EQ(window_.m_szOSVersion, L"WNT_6.1_PROFESSIONAL");
  // The plain record carries no product type, so XP x64 is taken for a server.
  SetVersion(5, 2, 1);
  GetOSPlatformInfo(window_);
  EXPECT_EQ(window_.m_szOSVersion, L"WNT_5.2_2003");
}

TEST_F(OsInfoTest, UnreadableVersionLeavesTheProfileAndTheLogUntouched) {
  machine_->system.versionCallFails = true;
  window_.m_szOSVersion = L"initial";
  window_.m_szUILanguageCode = L"init";
  GetOSPlatformInfo(window_);
  EXPECT_EQ(window_.m_szOSVersion, L"initial");
  EXPECT_EQ(window_.m_szUILanguageCode, L"init");
  EXPECT_TRUE(window_.m_bIs64BitOS);  // read before the version, from WOW64
  EXPECT_TRUE(MainLogLines().empty());
  EXPECT_TRUE(machine_->view.Boxes().empty());
}

TEST_F(OsInfoTest, ShowOsShowsTheVersionLineInABox) {
  SetVersion(6, 2);
  window_.m_bShowOS = true;
  GetOSPlatformInfo(window_);
  const auto boxes = machine_->view.Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, L"[GetOSPlatformInfo] OS Version = \"WNT_6.2\"");
  EXPECT_EQ(boxes[0].caption, kMessageBoxCaption);
  EXPECT_EQ(boxes[0].type, kMbOk);
}

class WinOsVersionTest : public LoggedSimTest {};

std::wstring Notify(const std::wstring& subject) {
  return L"[Quorvel][Notify]GetWinOSVerion -> " + subject + L"\r\n";
}

TEST_F(WinOsVersionTest, ReleaseClassAndItsTraces) {
  const struct {
    uint32_t major, minor;
    uint16_t spMajor, spMinor;
    uint32_t build;
    int expected;
    std::vector<std::wstring> traces;
  } cases[] = {
      {5, 0, 4, 0, 2195, kWin2K, {L"GetVersionEx: m_WinOSVersion is Win2K"}},
      {5, 1, 2, 0, 2600, kWinXP,
       {L"GetVersionEx: m_WinOSVersion is WinXP", L"ServicePack: 2.0, BuildNumber: 2600"}},
      {5, 1, 0, 0, 2600, kWinXP,
       {L"GetVersionEx: m_WinOSVersion is WinXP", L"ServicePack: 0.0, BuildNumber: 2600"}},
      {5, 1, 3, 1, 2600, kWinXPSP3,
       {L"GetVersionEx: m_WinOSVersion is WinXP", L"ServicePack: 3.1, BuildNumber: 2600",
        L"GetVersionEx: m_WinOSVersion is WinXPSP3"}},
      {5, 2, 2, 0, 3790, kWinUnknown, {L"GetVersionEx: [5.2] is Unknown"}},
      {6, 0, 2, 0, 6002, kWinVista, {L"GetVersionEx: m_WinOSVersion is Vista"}},
      {6, 1, 1, 0, 7601, kWin7, {L"GetVersionEx: m_WinOSVersion is Win7"}},
      {6, 2, 0, 0, 9200, kWin8, {L"GetVersionEx: m_WinOSVersion is Win8"}},
      {6, 3, 0, 0, 9600, kWinUnknown, {L"GetVersionEx: [6.3] is Unknown"}},
      {4, 0, 6, 0, 1381, kWinUnknown, {L"GetVersionEx: [4.0] is Unknown"}},
  };
  for (const auto& c : cases) {
    const size_t before = Traces().size();
    machine_->system.version = OsVersionRecord{c.major, c.minor, c.build, 2, L"", c.spMajor, c.spMinor, 0, 1};
    int release = -1;
    EXPECT_TRUE(GetWinOSVerion(release));
    EXPECT_EQ(release, c.expected) << c.major << "." << c.minor << " SP" << c.spMajor;
    std::vector<std::wstring> expectedTraces;
    for (const auto& t : c.traces) expectedTraces.push_back(Notify(t));
    const auto traces = Traces();
    EXPECT_EQ(std::vector<std::wstring>(traces.begin() + static_cast<std::ptrdiff_t>(before), traces.end()),
              expectedTraces)
        << c.major << "." << c.minor << " SP" << c.spMajor;
  }
}

TEST_F(WinOsVersionTest, UnreadableVersionIsUnknownAndTracedAsAnError) {
  machine_->system.versionCallFails = true;
  int release = kWin7;
  EXPECT_FALSE(GetWinOSVerion(release));
  EXPECT_EQ(release, kWinUnknown);
  EXPECT_EQ(Traces(), (std::vector<std::wstring>{
                          L"[Quorvel]GetWinOSVerion -> GetVersionEx failed! error: 87 (0x00000057) - The parameter "
                          L"is incorrect.\r\n"}));
}

TEST_F(WinOsVersionTest, XpWhoseServicePackCannotBeReadStaysPlainXp) {
  machine_->system.version = OsVersionRecord{5, 1, 2600, 2, L"Service Pack 3", 3, 0, 0, 1};
  machine_->system.extendedRecordFails = true;
  int release = 0;
  EXPECT_TRUE(GetWinOSVerion(release));
  EXPECT_EQ(release, kWinXP);
  EXPECT_EQ(Traces(), (std::vector<std::wstring>{Notify(L"GetVersionEx: m_WinOSVersion is WinXP")}));
}

}  // namespace
}  // namespace quorvel
