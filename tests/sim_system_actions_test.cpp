#include <gtest/gtest.h>

#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::SimTest;

class SimSystemActionsTest : public SimTest {};

TEST_F(SimSystemActionsTest, ResourcesAreFoundByTypeWithoutRegardToCaseAndMissingOnesSayWhich) {
  machine_->resources.Set(L"EXE", 133, std::string("MZ\0\r\n\x1A", 6));
  std::string bytes;
  ASSERT_TRUE(Sys().resources->Read(L"exe", 133, &bytes));
  EXPECT_EQ(bytes, std::string("MZ\0\r\n\x1A", 6));

  struct Case {
    const wchar_t* type;
    uint16_t id;
    uint32_t error;
  };
  for (const Case& c : {Case{L"EXE", 134, 1814u}, Case{L"BIN", 133, 1813u}}) {
    Sys().errors->SetLastError(0);
    EXPECT_FALSE(Sys().resources->Read(c.type, c.id, &bytes)) << c.id;
    EXPECT_EQ(Sys().errors->LastError(), c.error) << c.id;
  }
}

TEST_F(SimSystemActionsTest, SnapshotWritesAMarkerThatAFailureLeavesUnwritten) {
  const std::wstring path = L"C:\\Windows\\MvCD_Item_7.jpg";
  WriteFile(path, "an earlier picture");
  EXPECT_TRUE(Sys().screen->SaveDesktopJpeg(path, kSnapshotJpegQuality).Saved());
  const std::string marker = ReadFile(path);
  EXPECT_EQ(marker, sim::SimScreenCapture::MarkerBytes(50));
  EXPECT_EQ(marker.substr(0, 2), "\xFF\xD8");
  EXPECT_NE(marker.find("quality 50"), std::string::npos);

  machine_->screen.FailAt(CaptureResult{CaptureStep::kEncoder, 0});
  const std::wstring other = L"C:\\Windows\\MvCD_Item_8.jpg";
  EXPECT_EQ(Sys().screen->SaveDesktopJpeg(other, 50).failedStep, CaptureStep::kEncoder);
  EXPECT_FALSE(FileExists(other));
  ASSERT_EQ(machine_->screen.Captures().size(), 2u);
  EXPECT_EQ(machine_->screen.Captures()[1].path, other);
}

TEST_F(SimSystemActionsTest, RestartRequestsAreCountedAndAnsweredAsSet) {
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 0);
  EXPECT_TRUE(Sys().shutdown->RestartWithPrivilege().restartAccepted);
  machine_->shutdown.SetAnswer(RestartAttempt{0, 1300, false, 1314});
  const RestartAttempt refused = Sys().shutdown->RestartWithPrivilege();
  EXPECT_FALSE(refused.restartAccepted);
  EXPECT_EQ(refused.privilegeError, 1300u);
  EXPECT_EQ(refused.restartError, 1314u);
  EXPECT_EQ(machine_->shutdown.RestartRequests(), 2);
}

}  // namespace
}  // namespace quorvel
