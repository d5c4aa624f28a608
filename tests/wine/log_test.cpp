// The log facility writing real files in the prefix's Windows folder through
// the real ports. The clock is fixed so that the bytes can be compared whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "log/log.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "scratch_folder.h"
#include "text/wide_text.h"

namespace quorvel::wine_tests {
namespace {

class FixedClock final : public Clock {
 public:
  LocalTime Now() override { return LocalTime{2012, 3, 7, 9, 5, 3, 250}; }
  uint32_t TickCount() override { return 0; }
  void Sleep(uint32_t) override {}
};

const std::wstring kMainLog = L"C:\\Windows\\MvCDProc.log";
const std::wstring kDebugLog = L"C:\\Windows\\MvDebug.log";
const std::wstring kStamp = L"03/07 09:05:03\t";
const std::wstring kBanner = L"=======================Quorvel(2012/03/07 09:05:03)=======================\r\n";

std::string Utf16(const std::wstring& text) { return ToUtf16LE(text); }

// The logs and the switch file are removed before and after, so every test
// starts as a first run on a fresh machine.
class Win32LogTest : public ::testing::Test {
 protected:
  Win32LogTest() {
    platform_ = win32_.platform();
    platform_.clock = &clock_;
    installed_ = std::make_unique<ScopedPlatform>(platform_);
    switchFile_ = std::filesystem::path(*win32_.platform().system->ModuleFileName()).parent_path() / L"MvLog.ini";
    Clean();
    ResetLogFacility();
  }
  ~Win32LogTest() override {
    Clean();
    ResetLogFacility();
  }
  void Clean() {
    for (const auto& path : {std::filesystem::path(kMainLog), std::filesystem::path(kDebugLog), switchFile_}) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }

  win32::Win32Platform win32_;
  FixedClock clock_;
  Platform platform_;
  std::unique_ptr<ScopedPlatform> installed_;
  std::filesystem::path switchFile_;
};

TEST_F(Win32LogTest, FirstStartWritesMarkBlankLineAndTimedBanner) {
  EXPECT_EQ(StartLog(L"CQuorvelDlg"), kBanner);
  EXPECT_EQ(ReadBytes(kMainLog), "\xFF\xFE" + Utf16(L"\r\n" + kStamp + kBanner));
  EXPECT_FALSE(std::filesystem::exists(kDebugLog));  // no switch file, no debug log

  ResetLogFacility();  // a second run appends to the same file
  StartLog(L"CQuorvelDlg");
  LogLine(L"[Test] \u00e9\u20ac");
  EXPECT_EQ(ReadBytes(kMainLog),
            "\xFF\xFE" + Utf16(L"\r\n" + kStamp + kBanner + L"\r\n" + kStamp + kBanner + kStamp + L"[Test] \u00e9\u20ac\r\n"));
}

TEST_F(Win32LogTest, SwitchFileBesideTheProgramTurnsTheDebugLogOnWithSystemTexts) {
  WriteBytes(switchFile_.wstring(), "");
  StartLog(L"CQuorvelDlg");
  ASSERT_TRUE(IsDebugLogOn());
  DebugTrace(2, L"D:\\x.exe", L"CreateNormalProcess", false);
  const std::wstring created =
      L"[Quorvel][Notify][CQuorvelDlg] QueryFileExistence failed, create file!\r\n -> C:\\Windows\\MvCDProc.log\r\n";
  // The system's own text for error 2, whatever its wording.
  const std::wstring failed = L"[Quorvel]CreateNormalProcess -> D:\\x.exe error: 2 (0x00000002) - " +
                              Sys().errors->MessageText(2);
  EXPECT_EQ(ReadBytes(kDebugLog), "\xFF\xFE" + Utf16(kStamp + created + kStamp + failed));
}

}  // namespace
}  // namespace quorvel::wine_tests
