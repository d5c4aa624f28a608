#include "platform/sim/sim_basics.h"

#include "text/wide_text.h"

namespace quorvel::sim {

void SimDebugOutput::Write(const std::wstring& text) {
  std::lock_guard lock(mutex_);
  lines_.push_back(text);
}

std::vector<std::wstring> SimDebugOutput::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

namespace {
thread_local uint32_t t_lastError = 0;
}  // namespace

uint32_t SimSystemErrors::LastError() { return t_lastError; }

void SimSystemErrors::SetLastError(uint32_t code) { t_lastError = code; }

std::wstring SimSystemErrors::MessageText(uint32_t code) {
  static const std::map<uint32_t, const wchar_t*> kTexts = {
      {0, L"The operation completed successfully.\r\n"},
      {2, L"The system cannot find the file specified.\r\n"},
      {3, L"The system cannot find the path specified.\r\n"},
      {5, L"Access is denied.\r\n"},
      {6, L"The handle is invalid.\r\n"},
      {29, L"The system cannot write to the specified device.\r\n"},
      {32, L"The process cannot access the file because it is being used by another process.\r\n"},
      {80, L"The file exists.\r\n"},
      {87, L"The parameter is incorrect.\r\n"},
      {112, L"There is not enough space on the disk.\r\n"},
      {122, L"The data area passed to a system call is too small.\r\n"},
      {183, L"Cannot create a file when that file already exists.\r\n"},
      {193, L"%1 is not a valid Win32 application.\r\n"},
      {258, L"The wait operation timed out.\r\n"},
      {259, L"No more data is available.\r\n"},
      {1314, L"A required privilege is not held by the client.\r\n"},
  };
  const auto found = kTexts.find(code);
  return found == kTexts.end() ? std::wstring() : found->second;
}

std::optional<std::wstring> SimSystemInfo::ModuleFileName() {
  if (moduleFileName.empty()) {
    if (errors != nullptr) errors->SetLastError(kErrorInsufficientBuffer);
    return std::nullopt;
  }
  return moduleFileName;
}

std::wstring SimSystemInfo::DecodeAnsi(std::string_view bytes) { return DecodeWindows1252(bytes); }

std::optional<OsVersionRecord> SimSystemInfo::OsVersion(bool extended) {
  if (versionCallFails || (extended && extendedRecordFails)) {
    if (errors != nullptr) errors->SetLastError(kErrorInvalidParameter);
    return std::nullopt;
  }
  OsVersionRecord record = version;
  if (!extended) {
    // The plain record has no service pack numbers, suite mask or product type.
    record.servicePackMajor = 0;
    record.servicePackMinor = 0;
    record.suiteMask = 0;
    record.productType = 0;
  }
  return record;
}

std::optional<uint32_t> SimSystemInfo::GetProductInfo(uint32_t, uint32_t, uint32_t, uint32_t) { return edition; }

BaseBoardQuery SimWmi::QueryBaseBoardProduct() {
  std::lock_guard lock(mutex_);
  BaseBoardQuery query;
  query.coInitialize = 1;  // S_FALSE: the program has COM up already
  query.coInitializeSecurity = attempts == 0 ? 0 : static_cast<int32_t>(0x80010119);  // RPC_E_TOO_LATE
  ++attempts;
  if (attempts <= failuresBeforeSuccess) {
    query.failedStep = failingStep;
    query.failure = failingCode;
    return query;
  }
  query.product = product;
  return query;
}

void SimView::Record(std::wstring call) { calls_.push_back(std::move(call)); }

int SimView::ShowMessageBox(const std::wstring& text, const std::wstring& caption, uint32_t type) {
  std::lock_guard lock(mutex_);
  boxes_.push_back(Box{text, caption, type});
  Record(L"MessageBox(" + text + L")");
  if (!answers_.empty()) {
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  if (answerer_) return answerer_(boxes_.back());
  return (type & 0xF) == kMbYesNo ? kIdYes : kIdOk;
}

void SimView::PostQuitMessage(int exitCode) {
  std::lock_guard lock(mutex_);
  quitCode_ = exitCode;
  if (!boxCountAtQuit_) boxCountAtQuit_ = boxes_.size();
  Record(FormatW(L"PostQuitMessage(%d)", exitCode));
  lastQuitCallEnd_ = calls_.size();
}

void SimView::SetWindowText(const std::wstring& text) {
  std::lock_guard lock(mutex_);
  Record(L"SetWindowText(" + text + L")");
}

void SimView::InitUI(int variant) {
  std::lock_guard lock(mutex_);
  Record(FormatW(L"InitUI(%d)", variant));
}

void SimView::InitListCtrl(int variant) {
  std::lock_guard lock(mutex_);
  Record(FormatW(L"InitListCtrl(%d)", variant));
}

void SimView::CloseSplash(int variant) {
  std::lock_guard lock(mutex_);
  Record(FormatW(L"CloseSplash(%d)", variant));
}

std::optional<size_t> SimView::BoxCountAtQuit() const {
  std::lock_guard lock(mutex_);
  return boxCountAtQuit_;
}

std::vector<std::wstring> SimView::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

size_t SimView::CallCount() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

std::vector<std::wstring> SimView::CallsSince(size_t first) const {
  std::lock_guard lock(mutex_);
  if (first >= calls_.size()) return {};
  return std::vector<std::wstring>(calls_.begin() + static_cast<std::ptrdiff_t>(first), calls_.end());
}

bool SimView::QuitPostedSince(size_t first) const {
  std::lock_guard lock(mutex_);
  return lastQuitCallEnd_ > first;
}

std::vector<SimView::Box> SimView::Boxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<std::wstring> SimView::BoxTexts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::wstring> texts;
  for (const auto& box : boxes_) texts.push_back(box.text);
  return texts;
}

std::optional<int> SimView::QuitCode() const {
  std::lock_guard lock(mutex_);
  return quitCode_;
}

void SimView::QueueAnswer(int answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

void SimView::SetAnswerer(std::function<int(const Box&)> answerer) {
  std::lock_guard lock(mutex_);
  answerer_ = std::move(answerer);
}

void SimView::ShowMinimized() {
  std::lock_guard lock(mutex_);
  minimized_ = true;
  Record(L"ShowMinimized()");
}

void SimView::PostInternal(uint32_t wParam) {
  std::lock_guard lock(mutex_);
  posted_.push_back(wParam);
  Record(FormatW(L"PostInternal(%u)", wParam));
}

void SimView::SetTimer(uint32_t timerId, uint32_t milliseconds) {
  std::lock_guard lock(mutex_);
  timers_[timerId] = milliseconds;
  Record(FormatW(L"SetTimer(%u, %u)", timerId, milliseconds));
}

void SimView::KillTimer(uint32_t timerId) {
  std::lock_guard lock(mutex_);
  timers_.erase(timerId);
  Record(FormatW(L"KillTimer(%u)", timerId));
}

std::optional<uint32_t> SimView::TakePostedInternal() {
  std::lock_guard lock(mutex_);
  if (posted_.empty()) return std::nullopt;
  const uint32_t wParam = posted_.front();
  posted_.pop_front();
  return wParam;
}

bool SimView::HasPostedInternal() const {
  std::lock_guard lock(mutex_);
  return !posted_.empty();
}

std::map<uint32_t, uint32_t> SimView::Timers() const {
  std::lock_guard lock(mutex_);
  return timers_;
}

bool SimView::Minimized() const {
  std::lock_guard lock(mutex_);
  return minimized_;
}

}  // namespace quorvel::sim
