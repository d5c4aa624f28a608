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
      {32, L"The process cannot access the file because it is being used by another process.\r\n"},
      {80, L"The file exists.\r\n"},
      {87, L"The parameter is incorrect.\r\n"},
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

}  // namespace quorvel::sim
