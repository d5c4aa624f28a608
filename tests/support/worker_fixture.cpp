#include "support/worker_fixture.h"

#include <map>

#include "engine/worker.h"
#include "support/item_factory.h"
#include "text/wide_text.h"

namespace quorvel::testing {
namespace {

constexpr wchar_t kMediaRoot[] = L"D:";

std::wstring AppKey(int itemNo) { return FormatW(L"SOFTWARE\\QuorvelTest\\App%d", itemNo); }

}  // namespace

WorkerTest::WorkerTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
  machine_->registry.is64BitWindows = false;
  window_.m_szMediaRoot = kMediaRoot;
  window_.m_sTextInstalling = kInstalling;
  window_.m_sTextDone = kDone;
  window_.m_sTextFailed = kFailed;
  window_.m_sTextReboot = kReboot;
  window_.m_listctrl.columnCount = kListColumns;
  WriteFile(L"D:\\I386\\MvStart.exe", "");
  WriteFile(L"D:\\I386\\MvShell.exe", "");
  WriteCatalog(L"[Items]\r\n");
}

CItem& WorkerTest::AddRow(std::unique_ptr<CItem> item, bool ticked) {
  const int row = window_.m_listctrl.InsertRow(window_.m_listctrl.RowCount(), Rgb{}, Rgb{});
  ListRow& shown = window_.m_listctrl.rows[static_cast<size_t>(row)];
  shown.itemNo = item->m_nItemNo;
  shown.checked = ticked;
  shown.cells[0].text = item->m_sTitle;
  item->m_nListRow = row;
  return *window_.m_items.Append(std::move(item));
}

void WorkerTest::AddRowWithoutItem(int itemNo, bool ticked) {
  const int row = window_.m_listctrl.InsertRow(window_.m_listctrl.RowCount(), Rgb{}, Rgb{});
  window_.m_listctrl.rows[static_cast<size_t>(row)].itemNo = itemNo;
  window_.m_listctrl.rows[static_cast<size_t>(row)].checked = ticked;
}

std::unique_ptr<CItem> WorkerTest::Application(int itemNo, const std::wstring& installCmd,
                                                const std::wstring& version) {
  auto item = MakeItem(itemNo, kTypeRecommendedApplication, FormatW(L"Application %d", itemNo), {}, {version});
  item->m_sSlientInstallCmd = installCmd;
  item->m_sVersionPath = AppKey(itemNo) + L"\\Version";
  return item;
}

void WorkerTest::MarkApplicationInstalled(int itemNo, const std::wstring& version) {
  machine_->registry.SetString(RegRoot::LocalMachine, AppKey(itemNo), L"Version", version);
}

void WorkerTest::PutProgram(const std::wstring& relativePath, std::function<void(const std::wstring&)> onRun,
                            uint32_t exitCode) {
  const std::wstring path = kMediaRoot + relativePath;
  WriteFile(path, "");
  machine_->processes.SetProgram(path, sim::SimProgram{exitCode, 0, 0, std::move(onRun)});
}

void WorkerTest::PutApplicationInstaller(const std::wstring& relativePath, int itemNo, int succeedFromRun) {
  auto runs = std::make_shared<int>(0);
  PutProgram(relativePath, [this, runs, itemNo, succeedFromRun](const std::wstring&) {
    ++*runs;
    if (succeedFromRun > 0 && *runs >= succeedFromRun) MarkApplicationInstalled(itemNo);
  });
}

void WorkerTest::WriteCatalog(const std::wstring& text) { WriteFile(L"D:\\Lib\\Omnirun.ini", ToUtf8(text)); }

uint32_t WorkerTest::RunWorker() { return FirstThreadProc(window_); }

std::vector<std::wstring> WorkerTest::RunsOf(const std::wstring& relativePath) const {
  std::vector<std::wstring> lines;
  for (const auto& run : machine_->processes.Runs()) {
    if (EqualsNoCase(run.program, kMediaRoot + relativePath)) lines.push_back(run.commandLine);
  }
  return lines;
}

std::vector<uint32_t> WorkerTest::Posted() {
  std::vector<uint32_t> posted;
  while (const auto wParam = machine_->view.TakePostedInternal()) posted.push_back(*wParam);
  return posted;
}

std::wstring WorkerTest::Status(int row) const { return Row(row).cells[kStatusColumn].text; }

bool WorkerTest::Logged(const std::wstring& line) {
  for (const auto& logged : MainLogLines()) {
    if (logged == line) return true;
  }
  return false;
}

std::vector<std::wstring> WorkerTest::LoggedStartingWith(const std::wstring& prefix) {
  std::vector<std::wstring> lines;
  for (const auto& logged : MainLogLines()) {
    if (StartsWith(logged, prefix)) lines.push_back(logged);
  }
  return lines;
}

std::vector<std::wstring> WorkerTest::WorkerLines() {
  std::vector<std::wstring> lines;
  for (const auto& logged : MainLogLines()) {
    if (StartsWith(logged, L"[FirstThreadProc]") || StartsWith(logged, L"Chk ") || StartsWith(logged, L"!!! [") ||
        StartsWith(logged, L"Version mis-match")) {
      lines.push_back(logged);
    }
  }
  return lines;
}

bool WorkerTest::Traced(const std::wstring& line) const {
  for (const auto& trace : Traces()) {
    if (trace == line) return true;
  }
  return false;
}

}  // namespace quorvel::testing
