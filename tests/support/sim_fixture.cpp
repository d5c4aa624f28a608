#include "support/sim_fixture.h"

#include <atomic>
#include <fstream>
#include <unistd.h>

#include "log/log.h"
#include "session/process_globals.h"
#include "shell/process_reset.h"
#include "text/wide_text.h"

namespace quorvel::testing {
namespace {
std::atomic<int> g_counter{0};
}  // namespace

SimTest::SimTest() {
  root_ = std::filesystem::temp_directory_path() /
          ("quorvel-test-" + std::to_string(getpid()) + "-" + std::to_string(g_counter++));
  std::filesystem::remove_all(root_);
  std::filesystem::create_directories(root_ / "C" / "Windows");
  std::filesystem::create_directories(root_ / "D");
  machine_ = std::make_unique<sim::SimMachine>(root_);
  scope_ = std::make_unique<ScopedPlatform>(machine_->platform());
  ResetLogFacility();
  ResetProcessGlobals();
}

SimTest::~SimTest() {
  scope_.reset();
  machine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(root_, ec);
}

void SimTest::WriteFile(const std::wstring& windowsPath, std::string_view bytes) {
  const auto host = machine_->files.HostPath(windowsPath);
  ASSERT_TRUE(host.has_value());
  std::filesystem::create_directories(host->parent_path());
  std::ofstream out(*host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void SimTest::WriteUtf16File(const std::wstring& windowsPath, std::wstring_view text) {
  WriteFile(windowsPath, "\xFF\xFE" + ToUtf16LE(text));
}

std::string SimTest::ReadFile(const std::wstring& windowsPath) {
  std::string bytes;
  machine_->files.ReadAll(windowsPath, bytes);
  return bytes;
}

bool SimTest::FileExists(const std::wstring& windowsPath) { return machine_->files.Exists(windowsPath); }

std::string U16(std::wstring_view text) { return ToUtf16LE(text); }

}  // namespace quorvel::testing
