#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/snapshot.h"
#include "platform/sim/sim_system_actions.h"
#include "support/log_capture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::LoggedSimTest;

class SnapshotTest : public LoggedSimTest {
 protected:
  // Whether some trace starts with the text.
  bool TracedStartingWith(const std::wstring& start) const {
    for (const auto& trace : Traces()) {
      if (StartsWith(trace, start)) return true;
    }
    return false;
  }
};

TEST_F(SnapshotTest, SavesTheDesktopAsAJpegNamedAfterTheItemInTheWindowsFolder) {
  machine_->system.windowsFolder = L"D:\\Windows";

  EXPECT_TRUE(SnapshotDesktop(12));

  ASSERT_EQ(machine_->screen.Captures().size(), 1u);
  EXPECT_EQ(machine_->screen.Captures()[0].path, L"D:\\Windows\\MvCD_Item_12.jpg");
  EXPECT_EQ(machine_->screen.Captures()[0].quality, 50u);
  EXPECT_EQ(ReadFile(L"D:\\Windows\\MvCD_Item_12.jpg"), sim::SimScreenCapture::MarkerBytes(50));
}

TEST_F(SnapshotTest, ALaterPictureOfTheSameItemReplacesTheEarlierOne) {
  WriteFile(L"C:\\Windows\\MvCD_Item_7.jpg", "an older and much longer picture of the desktop");

  EXPECT_TRUE(SnapshotDesktop(7));

  EXPECT_EQ(ReadFile(L"C:\\Windows\\MvCD_Item_7.jpg"), sim::SimScreenCapture::MarkerBytes(50));
}

TEST_F(SnapshotTest, WithoutAWindowsFolderThePictureGoesToCWindows) {
  machine_->system.windowsFolder.clear();

  EXPECT_TRUE(SnapshotDesktop(3));

  EXPECT_TRUE(TracedStartingWith(L"[Quorvel]SnapshotDesktop -> SHGetSpecialFolderPath (CSIDL_WINDOWS) failed error: "));
  EXPECT_TRUE(FileExists(L"C:\\Windows\\MvCD_Item_3.jpg"));
}

struct FailureCase {
  const char* name;
  CaptureStep step;
  uint32_t error;
  const wchar_t* trace;  // what the error trace starts with
};

class SnapshotFailure : public SnapshotTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SnapshotFailure, IsTracedWithTheStepThatFailedAndSavesNothing) {
  const FailureCase& c = GetParam();
  machine_->screen.FailAt(CaptureResult{c.step, c.error});

  EXPECT_FALSE(SnapshotDesktop(12));

  EXPECT_TRUE(TracedStartingWith(c.trace)) << ToUtf8(Traces().empty() ? L"" : Traces().back());
  EXPECT_FALSE(FileExists(L"C:\\Windows\\MvCD_Item_12.jpg"));
}

const FailureCase kFailureCases[] = {
    {"DesktopWindow", CaptureStep::kDesktopWindow, 1400,
     L"[Quorvel]SnapshotDesktop -> GetDesktopWindow failed! error: 1400 (0x00000578)"},
    {"WindowRect", CaptureStep::kWindowRect, 1400,
     L"[Quorvel]SnapshotDesktop -> GetWindowRect failed! error: 1400 (0x00000578)"},
    {"ScreenContext", CaptureStep::kScreenContext, 8,
     L"[Quorvel]SnapshotDesktop -> GetWindowDC failed! error: 8 (0x00000008)"},
    {"CaptureContext", CaptureStep::kCaptureContext, 8,
     L"[Quorvel]SnapshotDesktop -> GetWindowDC failed (hCapDC)! error: 8 (0x00000008)"},
    {"NoJpegEncoder", CaptureStep::kEncoder, 2, L"[Quorvel]SnapshotDesktop -> GetEncoderClsid failed! error: 2"},
    {"Save", CaptureStep::kSave, 7, L"[Quorvel]SnapshotDesktop -> pBitmap->Save failed! error: 7"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SnapshotFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quorvel
