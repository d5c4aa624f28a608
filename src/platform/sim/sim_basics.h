// The small simulated ports: debugger output, error codes and texts, and what
// the system reports about itself.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "platform/system_errors.h"
#include "platform/system_info.h"
#include "platform/view.h"
#include "platform/wmi.h"

namespace quorvel::sim {

class SimDebugOutput final : public DebugOutput {
 public:
  void Write(const std::wstring& text) override;
  std::vector<std::wstring> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::wstring> lines_;
};

// Last error per thread, as on Windows; message texts from a small table of
// the codes this system meets, worded as Windows words them in English.
class SimSystemErrors final : public SystemErrors {
 public:
  uint32_t LastError() override;
  void SetLastError(uint32_t code) override;
  std::wstring MessageText(uint32_t code) override;
};

class SimSystemInfo final : public SystemInfo {
 public:
  std::optional<std::wstring> ModuleFileName() override;
  std::wstring WindowsFolder() override { return windowsFolder; }
  std::wstring SystemFolder() override { return systemFolder; }
  std::wstring TempFolder() override { return tempFolder; }
  ScreenInfo Screen() override { return screen; }
  std::wstring DecodeAnsi(std::string_view bytes) override;
  std::optional<OsVersionRecord> OsVersion(bool extended) override;
  std::optional<bool> IsWow64Process() override { return wow64; }
  std::optional<uint32_t> GetProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor, uint32_t spMinor) override;
  std::optional<uint16_t> NativeProcessorArchitecture() override { return nativeArchitecture; }
  std::optional<uint16_t> UserDefaultUILanguage() override { return uiLanguage; }
  uint16_t SystemDefaultLangID() override { return systemLanguage; }
  uint16_t SystemDefaultUILanguage() override { return systemUiLanguage; }
  int GetSystemMetrics(int index) override { return metrics.count(index) ? 1 : 0; }

  // A plain Windows 7 Professional SP1, 64-bit, English, unless a profile or a
  // test says otherwise.
  OsVersionRecord version{6, 1, 7601, 2, L"Service Pack 1", 1, 0, 0x100, 1};
  bool versionCallFails = false;      // GetVersionExW fails with either record
  bool extendedRecordFails = false;   // only the extended record is refused
  std::optional<bool> wow64 = true;   // empty: the function is missing
  std::optional<uint32_t> edition = 0x30;  // empty: GetProductInfo returns false
  std::optional<uint16_t> nativeArchitecture = kProcessorArchitectureAmd64;
  std::optional<uint16_t> uiLanguage = 0x0409;
  uint16_t systemLanguage = 0x0409;
  uint16_t systemUiLanguage = 0x0409;  // GetSystemDefaultUILanguage (the XP hotfix's language)
  std::set<int> metrics;              // the system metrics that are non-zero

  // Empty: the module path cannot be read.
  std::wstring moduleFileName = L"D:\\Quorvel.exe";
  std::wstring windowsFolder = L"C:\\Windows";
  std::wstring systemFolder = L"C:\\Windows\\system32";
  std::wstring tempFolder = L"C:\\Windows\\Temp\\";
  ScreenInfo screen{1366, 768, 96, 96};
  SystemErrors* errors = nullptr;
};

// WMI answers with the board's product name after a number of failed attempts.
class SimWmi final : public Wmi {
 public:
  BaseBoardQuery QueryBaseBoardProduct() override;

  std::wstring product = L"Base Board";
  int failuresBeforeSuccess = 0;
  int attempts = 0;
  // Where and how each failed attempt ends: by default no object comes back.
  WmiStep failingStep = WmiStep::kNext;
  int32_t failingCode = 1;  // WBEM_S_FALSE

 private:
  std::mutex mutex_;
};

// Records what the window was asked to show; message boxes are answered from
// a queue of scripted answers (OK, or Yes for a Yes/No box, when it is empty).
class SimView final : public View {
 public:
  struct Box {
    std::wstring text;
    std::wstring caption;
    uint32_t type;
  };
  int ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) override;
  void PostQuitMessage(int exitCode) override;
  void SetWindowText(const std::wstring& text) override;
  void InitUI(int variant) override;
  void InitListCtrl(int variant) override;
  void CloseSplash(int variant) override;
  void ShowMinimized() override;
  void PostInternal(uint32_t wParam) override;
  void SetTimer(uint32_t timerId, uint32_t milliseconds) override;
  void KillTimer(uint32_t timerId) override;

  std::vector<Box> Boxes() const;
  // Every call the window received, in order, as text: "MessageBox(text)",
  // "PostQuitMessage(0)", "InitUI(5)", "InitListCtrl(5)", ...
  std::vector<std::wstring> Calls() const;
  // How many calls the window has received; an index into Calls().
  size_t CallCount() const;
  // The calls from index first on.
  std::vector<std::wstring> CallsSince(size_t first) const;
  // Whether a quit message was posted at index first or later: what the
  // message loop asks before every message, so it copies nothing.
  bool QuitPostedSince(size_t first) const;
  std::vector<std::wstring> BoxTexts() const;
  std::optional<int> QuitCode() const;
  // How many message boxes had been shown when the quit message was first
  // posted (the last of them is what the user was told before the end).
  std::optional<size_t> BoxCountAtQuit() const;
  void QueueAnswer(int answer);
  // Answers every box that no queued answer is left for; without one a Yes/No
  // box is answered Yes and any other OK.
  void SetAnswerer(std::function<int(const Box&)> answerer);

  // The oldest UM_INTERNAL message posted and not yet taken (its wParam).
  std::optional<uint32_t> TakePostedInternal();
  bool HasPostedInternal() const;
  // The window's running timers: identifier and period.
  std::map<uint32_t, uint32_t> Timers() const;
  bool Minimized() const;

 private:
  mutable std::mutex mutex_;
  void Record(std::wstring call);

  std::vector<Box> boxes_;
  std::vector<std::wstring> calls_;
  std::deque<int> answers_;
  std::function<int(const Box&)> answerer_;
  std::deque<uint32_t> posted_;
  std::map<uint32_t, uint32_t> timers_;
  bool minimized_ = false;
  std::optional<int> quitCode_;
  std::optional<size_t> boxCountAtQuit_;
  // One past the index of the last quit message; 0 before the first.
  size_t lastQuitCallEnd_ = 0;
};

}  // namespace quorvel::sim

#include <atomic>

#include "platform/devices.h"

namespace quorvel::sim {

// The present devices, in enumeration order, as a profile or a test sets them.
class SimDevices final : public Devices {
 public:
  bool EnumeratePresent(std::vector<PresentDevice>& out) override {
    std::lock_guard lock(mutex_);
    out = devices;
    return available;
  }
  // Each Set takes a stamp no other device set of the process has had, so a
  // machine rehearsed after another never passes for it.
  uint64_t ListingStamp() override {
    std::lock_guard lock(mutex_);
    return available ? stamp_ : 0;
  }
  void Set(std::vector<PresentDevice> list) {
    std::lock_guard lock(mutex_);
    devices = std::move(list);
    stamp_ = NextStamp();
  }

  // Read it freely; change it only through Set.
  std::vector<PresentDevice> devices;
  bool available = true;  // false: the device set cannot be had

 private:
  static uint64_t NextStamp() {
    static std::atomic<uint64_t> last{0};
    return ++last;
  }

  std::mutex mutex_;
  uint64_t stamp_ = NextStamp();
};

}  // namespace quorvel::sim
