#include <gtest/gtest.h>

#include "log/log.h"
#include "shell/needing_path.h"
#include "session/process_globals.h"
#include "shell/window_construction.h"
#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::SimTest;
using testing::U16;

TEST(DisplayVariantTest, DensityAndScreenSizeChooseTheLayout) {
  const struct {
    int dpiX, dpiY, width, height;
    int variant;
  } cases[] = {
      {144, 144, 800, 600, 1},   {144, 144, 1920, 1080, 1}, {120, 120, 1366, 768, 2},
      {120, 120, 1366, 767, 3},  {120, 120, 1365, 768, 3},  {96, 96, 1366, 768, 4},
      {96, 96, 1024, 768, 5},    {120, 96, 1366, 768, 4},   {120, 96, 1024, 600, 5},
      {144, 120, 1920, 1080, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseDisplayVariant(c.dpiX, c.dpiY, c.width, c.height).number, c.variant)
        << c.dpiX << "x" << c.dpiY << " " << c.width << "x" << c.height;
  }
  EXPECT_STREQ(ChooseDisplayVariant(96, 96, 1024, 768).className, L"CQuorvelDlg");
  EXPECT_EQ(ChooseDisplayVariant(144, 144, 0, 0).windowWidth, 970);
}

class ShellStartupTest : public SimTest {
 protected:
  // The medium's driver tool is there and does its work silently.
  ShellStartupTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) { WriteFile(L"D:\\I386\\MvInsDrv.exe", "MZ"); }
  MainWindowState window_;
};

TEST_F(ShellStartupTest, IgnoreOsMarkerIsLoggedRightAfterTheBanner) {
  WriteFile(L"D:\\Lib\\IgnoreOS.ini", "");
  ConstructMainWindow(window_);
  EXPECT_TRUE(g_bIgnoreOSChecking);
  EXPECT_EQ(window_.m_sStartBanner,
            L"=======================Quorvel(2012/03/07 09:05:03)=======================\r\n");
  EXPECT_EQ(ReadFile(L"C:\\Windows\\MvCDProc.log"),
            "\xFF\xFE" + U16(L"\r\n03/07 09:05:03\t" + window_.m_sStartBanner +
                             L"03/07 09:05:03\t[CQuorvelDlg] D:\\Lib\\IgnoreOS.ini exist! Set g_bIgnoreOSChecking "
                             L"true!\r\n"));
}

TEST_F(ShellStartupTest, NoMarkerLeavesOsCheckingOn) {
  ConstructMainWindow(window_);
  EXPECT_FALSE(g_bIgnoreOSChecking);
  EXPECT_EQ(ReadFile(L"C:\\Windows\\MvCDProc.log"),
            "\xFF\xFE" + U16(L"\r\n03/07 09:05:03\t" + window_.m_sStartBanner));
}

TEST_F(ShellStartupTest, UnreadableModulePathIsLoggedAndSkipsTheMarker) {
  WriteFile(L"D:\\Lib\\IgnoreOS.ini", "");
  WriteFile(L"C:\\Windows\\MvDebug.log", "");
  machine_->system.moduleFileName.clear();
  ConstructMainWindow(window_);
  EXPECT_FALSE(g_bIgnoreOSChecking);
  const std::string log = ReadFile(L"C:\\Windows\\MvCDProc.log");
  EXPECT_NE(log.find(U16(L"\t[CQuorvelDlg] GetModuleFileName failed!\r\n")), std::string::npos);
  const auto lines = machine_->debug.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            L"[Quorvel]CQuorvelDlg -> GetModuleFileName failed error: 122 (0x0000007A) - The data area passed to a "
            L"system call is too small.\r\n");
}

TEST_F(ShellStartupTest, PathsAreBuiltOnTheProgramsFolder) {
  std::filesystem::create_directories(root_ / "X" / "setup");
  machine_->system.moduleFileName = L"X:\\setup\\Quorvel.exe";
  GetAllNeedingPath(window_);
  EXPECT_EQ(window_.m_szMediaRoot, L"X:\\setup");
  EXPECT_EQ(window_.m_szCatalogFilePath, L"X:\\setup\\Lib\\OMNIRUN.INI");
  EXPECT_EQ(window_.m_szSoftwareCatalogPath, L"X:\\setup\\Lib\\SOFTWARECATALOG.INI");
  EXPECT_EQ(window_.m_szWindowsFolder, L"C:\\Windows");
  EXPECT_EQ(machine_->files.CurrentFolder(), L"X:\\setup");
  EXPECT_EQ(MediaRootOf(L"Quorvel.exe"), L"Quorvel.exe");
}

}  // namespace
}  // namespace quorvel
