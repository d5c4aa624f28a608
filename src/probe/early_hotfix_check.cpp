#include "probe/early_hotfix_check.h"

#include <memory>
#include <mutex>

#include "platform/program_folder.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

struct EarlyCheck {
  ProcessStart start;
  PendingProcess process;
};

// The start-up starts and takes it on the window thread; a rescan's version
// check may ask from the worker thread, so the slot is guarded all the same.
std::mutex g_earlyMutex;
std::unique_ptr<EarlyCheck> g_early;

}  // namespace

ProcessStart HotfixCheckStart(const std::wstring& root, const std::wstring& argument) {
  ProcessStart start;
  start.applicationName = root + L"I386\\Kbprobe.exe";
  start.commandLine = FormatW(L" /check %ls", argument.c_str());
  return start;
}

bool StartHotfixCheckEarly(const std::wstring& argument) {
  const auto root = ProgramDriveAndFolder();
  if (!root) return false;
  const std::lock_guard<std::mutex> lock(g_earlyMutex);
  if (g_early) return false;
  auto early = std::make_unique<EarlyCheck>();
  // Started before the start-up makes the media root the current folder, it
  // runs in another working folder than in its turn would: the check program
  // reads the registry and WMI and writes its log by a full path, nothing
  // relative to that folder.
  early->start = HotfixCheckStart(*root, argument);
  // One that cannot start is left to the version check, which starts it in
  // its turn and logs why it could not.
  if (!early->process.Start(early->start)) return false;
  g_early = std::move(early);
  return true;
}

std::optional<ProcessOutcome> TakeEarlyHotfixCheck(const ProcessStart& start, uint32_t waitMs) {
  std::unique_ptr<EarlyCheck> early;
  {
    const std::lock_guard<std::mutex> lock(g_earlyMutex);
    if (!g_early || g_early->start.applicationName != start.applicationName ||
        g_early->start.commandLine != start.commandLine || g_early->start.creationFlags != start.creationFlags ||
        g_early->start.currentFolder != start.currentFolder) {
      return std::nullopt;
    }
    early = std::move(g_early);
  }
  return early->process.Wait(waitMs);
}

bool DropEarlyHotfixCheck() {
  const std::lock_guard<std::mutex> lock(g_earlyMutex);
  const bool had = g_early != nullptr;
  g_early.reset();  // closes its handle; the program is not stopped
  return had;
}

}  // namespace quorvel
