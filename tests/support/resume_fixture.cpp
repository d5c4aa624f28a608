#include "support/resume_fixture.h"

#include "log/log.h"
#include "session/display_variant.h"
#include "shell/process_reset.h"
#include "text/wide_text.h"

namespace quorvel::testing {

ResumeTest::ResumeTest() {
  std::filesystem::create_directories(root_ / "C" / "Windows" / "Temp");
  WriteFile(L"D:\\Lib\\Pickup.exe", kPickupBytes);
  WriteFile(L"D:\\Lib\\Pickup.ini", kPickupIniBytes);
  machine_->resources.Set(L"EXE", 133, kStubBytes);
  machine_->registry.CreatePath(RegRoot::CurrentUser, kUserRunKey);
  machine_->registry.CreatePath(RegRoot::LocalMachine, kMachineRunKey);
  machine_->registry.CreatePath(RegRoot::LocalMachine,
                                L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run");
  machine_->registry.SetDword(RegRoot::LocalMachine, kUacKey, L"EnableLUA", 1);
  NewStart();
}

void ResumeTest::NewStart(int dpi, int width, int height) {
  ResetProcessGlobals();
  window_ = std::make_unique<MainWindowState>(ChooseDisplayVariant(dpi, dpi, width, height));
  window_->m_szMediaRoot = L"D:";
  window_->m_listctrl.columnCount = kListColumns;
  window_->m_sTextReboot = L"Restart the computer now";
  window_->m_sTextCancelInstall = L"Stop the installation?";
}

void ResumeTest::AddRow(int itemNo, bool checked) {
  auto item = std::make_unique<CItem>();
  item->SetItemNo(itemNo);
  const int row = window_->m_listctrl.InsertRow(window_->m_listctrl.RowCount(), Rgb{}, Rgb{});
  item->SetListRow(row);
  window_->m_listctrl.rows[static_cast<size_t>(row)].itemNo = itemNo;
  window_->m_listctrl.rows[static_cast<size_t>(row)].checked = checked;
  window_->m_items.Append(std::move(item));
}

void ResumeTest::UseWindowsXp(uint16_t servicePack) {
  machine_->system.version =
      OsVersionRecord{5, 1, 2600, 2, FormatW(L"Service Pack %d", servicePack), servicePack, 0, 0x100, 1};
  machine_->system.wow64 = false;
  machine_->system.nativeArchitecture = kProcessorArchitectureIntel;
  machine_->registry.is64BitWindows = false;
}

void ResumeTest::UseWindows7() {
  machine_->system.version = OsVersionRecord{6, 1, 7601, 2, L"Service Pack 1", 1, 0, 0x100, 1};
  machine_->system.wow64 = true;
  machine_->system.nativeArchitecture = kProcessorArchitectureAmd64;
  machine_->registry.is64BitWindows = true;
}

void ResumeTest::UseUnknownWindows() { machine_->system.version = OsVersionRecord{4, 0, 1381, 2, L"", 6, 0, 0, 1}; }

std::optional<uint32_t> ResumeTest::Dword(RegRoot root, const std::wstring& path, const std::wstring& name) {
  const auto value = machine_->registry.GetValue(root, path, name);
  if (!value) return std::nullopt;
  EXPECT_EQ(value->type, kRegDword) << ToUtf8(name);
  EXPECT_EQ(value->data.size(), 4u) << ToUtf8(name);
  uint32_t result = 0;
  for (size_t i = 0; i < value->data.size() && i < 4; ++i) {
    result |= static_cast<uint32_t>(static_cast<uint8_t>(value->data[i])) << (8 * i);
  }
  return result;
}

std::optional<std::wstring> ResumeTest::Text(RegRoot root, const std::wstring& path, const std::wstring& name) {
  const auto value = machine_->registry.GetValue(root, path, name);
  if (!value) return std::nullopt;
  EXPECT_EQ(value->type, kRegSz) << ToUtf8(name);
  // The text is stored with its terminating null.
  EXPECT_GE(value->data.size(), 2u);
  EXPECT_EQ(value->data.substr(value->data.size() - 2), std::string(2, '\0')) << ToUtf8(name);
  return FromUtf16LE(std::string_view(value->data).substr(0, value->data.size() - 2));
}

std::optional<uint32_t> ResumeTest::ValueType(RegRoot root, const std::wstring& path, const std::wstring& name) {
  const auto value = machine_->registry.GetValue(root, path, name);
  if (!value) return std::nullopt;
  return value->type;
}

std::vector<std::wstring> ResumeTest::NewLogLines() {
  std::vector<std::wstring> lines = MainLogLines();
  std::vector<std::wstring> fresh(lines.begin() + static_cast<std::ptrdiff_t>(std::min(logLinesSeen_, lines.size())),
                                  lines.end());
  logLinesSeen_ = lines.size();
  return fresh;
}

}  // namespace quorvel::testing
