#include <gtest/gtest.h>

#include "log/log.h"
#include "probe/device_table.h"
#include "shell/window_construction.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;
using testing::U16;

constexpr wchar_t kTool[] = L"D:\\I386\\MvInsDrv.exe";

class WindowConstructionTest : public SimTest {
 protected:
  WindowConstructionTest() : window_(ChooseDisplayVariant(96, 96, 1024, 768)) {
    PresentDevice device;
    device.hardwareId = L"PCI\\VEN_8086&DEV_1C10&REV_05";
    machine_->devices.Set({device});
  }
  std::string MainLog() { return ReadFile(L"C:\\Windows\\MvCDProc.log"); }
  bool LogHas(const std::wstring& line) { return MainLog().find(U16(L"\t" + line + L"\r\n")) != std::string::npos; }
  std::vector<std::wstring> ToolCommands() {
    std::vector<std::wstring> commands;
    for (const auto& run : machine_->processes.Runs()) {
      if (EqualsNoCase(run.program, kTool)) commands.push_back(run.commandLine);
    }
    return commands;
  }
  MainWindowState window_;
};

TEST_F(WindowConstructionTest, DriverToolRunsTwiceHiddenThenTheDeviceTableIsBuilt) {
  WriteFile(kTool, "MZ");
  ConstructMainWindow(window_);
  EXPECT_EQ(ToolCommands(), (std::vector<std::wstring>{L" /delete", L" /create"}));
  for (const auto& run : machine_->processes.Runs()) EXPECT_EQ(run.creationFlags, kCreateNoWindow);
  ASSERT_EQ(g_DeviceTable.size(), 1u);
  EXPECT_EQ(g_DeviceTable[0].HardwareID, L"PCI\\VEN_8086&DEV_1C10&REV_05");
  EXPECT_TRUE(window_.m_bFirstErase);
  EXPECT_EQ(MainLog(), "\xFF\xFE" + U16(L"\r\n03/07 09:05:03\t" + window_.m_sStartBanner));
}

TEST_F(WindowConstructionTest, MissingDriverToolIsLoggedAndLeavesNoDeviceTable) {
  ConstructMainWindow(window_);
  EXPECT_TRUE(LogHas(L"[CQuorvelDlg] D:\\I386\\MvInsDrv.exe not exist!"));
  EXPECT_TRUE(ToolCommands().empty());
  EXPECT_TRUE(g_DeviceTable.empty());
  EXPECT_TRUE(window_.m_bFirstErase);
}

TEST_F(WindowConstructionTest, FailedDeleteRunStopsBeforeTheCreateRun) {
  WriteFile(kTool, "MZ");
  WriteFile(L"C:\\Windows\\MvDebug.log", "");  // debug log on, to see the trace
  sim::SimProgram broken;
  broken.startError = 193;  // not a valid Win32 application
  machine_->processes.SetProgram(kTool, broken);
  ConstructMainWindow(window_);
  EXPECT_TRUE(LogHas(L"[CQuorvelDlg] CreateNormalProcess (MvInsDrv - delete) failed!"));
  EXPECT_FALSE(LogHas(L"[CQuorvelDlg] CreateNormalProcess (MvInsDrv - create) failed!"));
  EXPECT_TRUE(g_DeviceTable.empty());
  const auto traces = machine_->debug.Lines();
  EXPECT_NE(std::find(traces.begin(), traces.end(),
                      L"[Quorvel][Notify][CQuorvelDlg] CreateNormalProcess failed! -> D:\\I386\\MvInsDrv.exe\r\n"),
            traces.end());
  EXPECT_TRUE(window_.m_bFirstErase);
}

TEST_F(WindowConstructionTest, CreateRunThatOutlivesTheLimitLeavesNoDeviceTable) {
  WriteFile(kTool, "MZ");
  // The delete run ends at once; the create run hangs past the ten minutes.
  sim::SimProgram quick;
  quick.onRun = [this](const std::wstring&) {
    sim::SimProgram hanging;
    hanging.durationMs = 700000;
    machine_->processes.SetProgram(kTool, hanging);
  };
  machine_->processes.SetProgram(kTool, quick);
  ConstructMainWindow(window_);
  EXPECT_EQ(ToolCommands(), (std::vector<std::wstring>{L" /delete", L" /create"}));
  EXPECT_TRUE(LogHas(L"[CQuorvelDlg] CreateNormalProcess (MvInsDrv - create) failed!"));
  EXPECT_TRUE(g_DeviceTable.empty());
}

TEST_F(WindowConstructionTest, InTwoHalvesTheFirstRunStartsInTheFirstAndTheRestWaitsForTheSecond) {
  WriteFile(kTool, "MZ");
  MainWindowConstruction construction(window_);
  construction.Begin();
  EXPECT_EQ(ToolCommands(), (std::vector<std::wstring>{L" /delete"}));
  EXPECT_TRUE(g_DeviceTable.empty());
  EXPECT_FALSE(window_.m_bFirstErase);
  const std::string logAfterBegin = MainLog();

  bool calledDuringCreate = false;
  construction.Finish([&] {
    calledDuringCreate = ToolCommands() == std::vector<std::wstring>{L" /delete", L" /create"} && g_DeviceTable.empty();
  });
  EXPECT_TRUE(calledDuringCreate);
  ASSERT_EQ(g_DeviceTable.size(), 1u);
  EXPECT_TRUE(window_.m_bFirstErase);
  EXPECT_EQ(MainLog(), logAfterBegin);  // both runs went through: nothing more to say

  construction.Finish([] { ADD_FAILURE() << "a second Finish does nothing"; });
  EXPECT_EQ(ToolCommands().size(), 2u);
}

TEST_F(WindowConstructionTest, InTwoHalvesAFirstRunThatCannotStartIsLoggedAtOnceAndNothingWaits) {
  WriteFile(kTool, "MZ");
  sim::SimProgram broken;
  broken.startError = 193;
  machine_->processes.SetProgram(kTool, broken);
  MainWindowConstruction construction(window_);
  construction.Begin();
  EXPECT_TRUE(LogHas(L"[CQuorvelDlg] CreateNormalProcess (MvInsDrv - delete) failed!"));
  bool called = false;
  construction.Finish([&] { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(LogHas(L"[CQuorvelDlg] CreateNormalProcess (MvInsDrv - create) failed!"));
  EXPECT_TRUE(g_DeviceTable.empty());
  EXPECT_TRUE(window_.m_bFirstErase);
}

}  // namespace
}  // namespace quorvel
