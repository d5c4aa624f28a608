#include <gtest/gtest.h>

#include <optional>

#include "session/policy_switches.h"
#include "session/display_variant.h"
#include "session/quit.h"
#include "support/log_capture.h"

namespace quorvel {
namespace {

using testing::LoggedSimTest;

// Physical paths, as regedit on 64-bit Windows shows them.
const std::wstring kSystemKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const std::wstring kSystemKey32 = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
const std::wstring kSavedKey = L"SOFTWARE\\Morvant\\InstallationWizard";
const std::wstring kDeviceKey32 = L"SOFTWARE\\Wow6432Node\\Policies\\Microsoft\\Windows\\DeviceInstall\\Settings";

class PolicySwitchesTest : public LoggedSimTest {
 protected:
  std::optional<uint32_t> Dword(RegRoot root, const std::wstring& path, const std::wstring& name) {
    const auto value = machine_->registry.GetValue(root, path, name);
    if (!value) return std::nullopt;
    EXPECT_EQ(value->type, kRegDword);
    uint32_t result = 0;
    for (size_t i = 0; i < value->data.size() && i < 4; ++i) {
      result |= static_cast<uint32_t>(static_cast<uint8_t>(value->data[i])) << (8 * i);
    }
    return result;
  }
  std::optional<uint32_t> SystemLua() { return Dword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA"); }
  std::optional<uint32_t> SavedLua() { return Dword(RegRoot::LocalMachine, kSavedKey, L"EnableLUA"); }
  std::optional<uint32_t> SavedMissing() { return Dword(RegRoot::LocalMachine, kSavedKey, L"EnableLUAMissing"); }
  std::optional<uint32_t> Suppress() { return Dword(RegRoot::LocalMachine, kDeviceKey32, L"SuppressNewHWUI"); }
  std::optional<uint32_t> Marker() { return Dword(RegRoot::LocalMachine, kDeviceKey32, L"OmnirunSet"); }
};

TEST_F(PolicySwitchesTest, UacIsSwitchedOffInTheSixtyFourBitViewAndRestoredFromTheSavedCopy) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", 1);
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey32, L"EnableLUA", 7);  // the view Windows does not read
  SetUAC(false);
  EXPECT_EQ(SystemLua(), 0u);
  EXPECT_EQ(SavedLua(), 1u);
  EXPECT_EQ(Dword(RegRoot::LocalMachine, kSystemKey32, L"EnableLUA"), 7u);
  SetUAC(true);
  EXPECT_EQ(SystemLua(), 1u);
  EXPECT_FALSE(SavedLua().has_value());
  EXPECT_TRUE(machine_->registry.KeyExists(RegRoot::LocalMachine, kSavedKey));
}

TEST_F(PolicySwitchesTest, SecondSwitchOffKeepsTheFirstSavedValue) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", 1);
  SetUAC(false);
  SetUAC(false);  // after a restart in the middle of an installation
  EXPECT_EQ(SavedLua(), 1u);
  SetUAC(true);
  EXPECT_EQ(SystemLua(), 1u);
}

TEST_F(PolicySwitchesTest, RestoringWithoutASavedValueChangesNothing) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", 0);  // the user's own choice
  SetUAC(true);
  EXPECT_EQ(SystemLua(), 0u);
  machine_->registry.CreatePath(RegRoot::LocalMachine, kSavedKey);
  SetUAC(true);
  EXPECT_EQ(SystemLua(), 0u);
}

TEST_F(PolicySwitchesTest, MissingEnableLuaIsRestoredAsNoValue) {
  machine_->registry.CreatePath(RegRoot::LocalMachine, kSystemKey);
  SetUAC(false);
  EXPECT_EQ(SystemLua(), 0u);
  EXPECT_FALSE(SavedLua().has_value());
  EXPECT_EQ(SavedMissing(), 1u);
  SetUAC(false);  // after a restart: UAC is off now, but nothing is saved over the first state
  EXPECT_EQ(SavedMissing(), 1u);
  EXPECT_FALSE(SavedLua().has_value());
  SetUAC(true);
  EXPECT_FALSE(SystemLua().has_value());
  EXPECT_FALSE(SavedMissing().has_value());
}

TEST_F(PolicySwitchesTest, MissingSystemKeyIsNotCreated) {
  SetUAC(false);
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, kSystemKey));
  EXPECT_FALSE(SavedLua().has_value());
  SetUAC(true);
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, kSystemKey));
  EXPECT_FALSE(SavedLua().has_value());
}

// The current user's key is writable by every program the user runs, with or
// without administrator rights: what lies there must not decide what UAC is
// left at, whether it was planted before the installation or during it.
struct PlantedCase {
  const char* name;
  std::optional<uint32_t> before;   // EnableLUA of the system before the installation
  bool switchOff;                   // whether the installation switched UAC off
  std::optional<uint32_t> planted;  // written under HKCU between switching off and restoring
};

TEST_F(PolicySwitchesTest, AValueInTheUsersOwnKeyNeverDecidesWhatUacIsLeftAt) {
  const PlantedCase cases[] = {
      {"UAC on, planted off", 1u, true, 0u},
      {"UAC on by default, planted off", std::nullopt, true, 0u},
      {"UAC off by choice, planted on", 0u, true, 1u},
      {"no switch-off, planted off", 1u, false, 0u},
      {"no switch-off, planted other", 5u, false, 9u},
  };
  const std::wstring userKey = L"SOFTWARE\\Morvant\\InstallationWizard";
  for (const PlantedCase& c : cases) {
    SCOPED_TRACE(c.name);
    machine_->registry.RemovePath(RegRoot::LocalMachine, kSavedKey);
    machine_->registry.RemovePath(RegRoot::CurrentUser, userKey);
    machine_->registry.RemovePath(RegRoot::LocalMachine, kSystemKey);
    machine_->registry.CreatePath(RegRoot::LocalMachine, kSystemKey);
    if (c.before) machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", *c.before);
    if (c.switchOff) SetUAC(false);
    if (c.planted) machine_->registry.SetDword(RegRoot::CurrentUser, userKey, L"EnableLUA", *c.planted);
    SetUAC(true);
    EXPECT_EQ(SystemLua(), c.before);
    EXPECT_FALSE(SavedLua().has_value());
    EXPECT_FALSE(SavedMissing().has_value());
  }
}

TEST_F(PolicySwitchesTest, UacStaysOnWhenItsStateCannotBeSaved) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", 1);
  machine_->registry.CreatePath(RegRoot::LocalMachine, kSavedKey);
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, kSavedKey);
  SetUAC(false);
  EXPECT_EQ(SystemLua(), 1u);
  EXPECT_FALSE(SavedLua().has_value());
}

TEST_F(PolicySwitchesTest, ARestoreThatCannotWriteKeepsTheSavedStateForTheNextOne) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", 1);
  SetUAC(false);
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, kSystemKey);
  SetUAC(true);
  EXPECT_EQ(SystemLua(), 0u);
  EXPECT_EQ(SavedLua(), 1u);
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, kSystemKey, false);
  SetUAC(true);
  EXPECT_EQ(SystemLua(), 1u);
  EXPECT_FALSE(SavedLua().has_value());
}

TEST_F(PolicySwitchesTest, QuitSequenceRestoresUacLogsAndPostsTheQuitMessage) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kSystemKey, L"EnableLUA", 1);
  SetUAC(false);
  MainWindowState window(ChooseDisplayVariant(96, 96, 1024, 768));
  EXPECT_EQ(MyPostQuitMessage(window), 0);
  EXPECT_EQ(SystemLua(), 1u);
  EXPECT_EQ(machine_->view.QuitCode(), 0);
  EXPECT_EQ(MainLogLines(), (std::vector<std::wstring>{L"[MyPostQuitMessage] SetUAC on done!"}));
}

TEST_F(PolicySwitchesTest, NewHardwarePopUpsAreSuppressedWithAMarkerAndRestored) {
  ASSERT_TRUE(SetRegDWORDValue(1));
  EXPECT_EQ(Suppress(), 1u);
  EXPECT_EQ(Marker(), 1u);
  uint32_t value = 0;
  ASSERT_TRUE(GetRegDWORDValue(value));
  EXPECT_EQ(value, 1u);
  ASSERT_TRUE(SetRegDWORDValue(0));
  EXPECT_EQ(Suppress(), 0u);
  EXPECT_FALSE(Marker().has_value());
  ASSERT_TRUE(GetRegDWORDValue(value));
  EXPECT_EQ(value, 0u);
}

TEST_F(PolicySwitchesTest, SuppressionSetByOthersIsLeftAlone) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kDeviceKey32, L"SuppressNewHWUI", 1);
  EXPECT_TRUE(SetRegDWORDValue(0));
  EXPECT_EQ(Suppress(), 1u);
  EXPECT_FALSE(Marker().has_value());
}

TEST_F(PolicySwitchesTest, UnreadableSuppressionIsTracedWithTheFailedCall) {
  uint32_t value = 5;
  EXPECT_FALSE(GetRegDWORDValue(value));
  machine_->registry.CreatePath(RegRoot::LocalMachine, kDeviceKey32);
  EXPECT_FALSE(GetRegDWORDValue(value));
  EXPECT_EQ(Traces(), (std::vector<std::wstring>{
                          L"[Quorvel]RegOpenKeyEx @ GetRegDWORDValue -> SuppressNewHWUI error: 2 (0x00000002) - The "
                          L"system cannot find the file specified.\r\n",
                          L"[Quorvel]RegQueryValueEx @ GetRegDWORDValue -> SuppressNewHWUI error: 2 (0x00000002) - "
                          L"The system cannot find the file specified.\r\n",
                      }));
}

TEST_F(PolicySwitchesTest, UnwritablePolicyKeyIsTracedAndReported) {
  machine_->registry.SetDword(RegRoot::LocalMachine, kDeviceKey32, L"SuppressNewHWUI", 0);
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, kDeviceKey32);
  EXPECT_FALSE(SetRegDWORDValue(1));
  EXPECT_EQ(Suppress(), 0u);
  EXPECT_EQ(Traces(), (std::vector<std::wstring>{L"[Quorvel]RegCreateKeyEx @ SetRegDWORDValue -> SuppressNewHWUI "
                                                 L"error: 5 (0x00000005) - Access is denied.\r\n"}));
}

TEST_F(PolicySwitchesTest, ThirtyTwoBitWindowsKeepsThePolicyInItsOnlyView) {
  machine_->registry.is64BitWindows = false;
  ASSERT_TRUE(SetRegDWORDValue(1));
  EXPECT_EQ(Dword(RegRoot::LocalMachine, L"SOFTWARE\\Policies\\Microsoft\\Windows\\DeviceInstall\\Settings",
                  L"SuppressNewHWUI"),
            1u);
}

}  // namespace
}  // namespace quorvel
