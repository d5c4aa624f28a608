#include "stub/port_resume_machine.h"

#include "platform/platform.h"
#include "stub/resume_start.h"
#include "text/wide_text.h"

namespace quorvel::stub {
namespace {

// Large enough for any value the registry holds, so that the size is learnt.
constexpr size_t kAnyValueBytes = 1 << 20;

}  // namespace

PortResumeMachine::~PortResumeMachine() { CloseResumeKey(); }

uint32_t PortResumeMachine::OpenResumeKey(uint32_t access) {
  CloseResumeKey();
  return P().registry->OpenKey(RegRoot::LocalMachine, kResumeKeyPath, access, &key_);
}

uint32_t PortResumeMachine::QueryFullPathNameSize(uint32_t* type, uint32_t* bytes) {
  std::string data;
  const uint32_t result = P().registry->QueryValue(key_, kFullPathNameValue, kAnyValueBytes, type, &data);
  *bytes = static_cast<uint32_t>(data.size());
  return result;
}

uint32_t PortResumeMachine::QueryFullPathName(size_t bufferChars, std::wstring* text) {
  uint32_t type = 0;
  std::string data;
  const uint32_t result = P().registry->QueryValue(key_, kFullPathNameValue, bufferChars * 2, &type, &data);
  text->clear();
  if (result != 0) return result;
  *text = FromUtf16LE(data);
  const size_t end = text->find(L'\0');
  if (end != std::wstring::npos) text->resize(end);
  return 0;
}

void PortResumeMachine::CloseResumeKey() {
  if (key_ != 0) P().registry->CloseKey(key_);
  key_ = 0;
}

namespace {

constexpr wchar_t kStubRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kStubRunValue[] = L"VuDidIvi";
constexpr size_t kRunValueBytes = 2 * 1024;

}  // namespace

uint32_t PortResumeMachine::ReadStubRunValue(std::wstring* text) {
  text->clear();
  RegHandle run = 0;
  uint32_t result = P().registry->OpenKey(RegRoot::CurrentUser, kStubRunKey, kKeyQueryValue | kKeyWow64_64Key, &run);
  if (result != 0) return result;
  uint32_t type = 0;
  std::string data;
  result = P().registry->QueryValue(run, kStubRunValue, kRunValueBytes, &type, &data);
  P().registry->CloseKey(run);
  if (result != 0) return result;
  if (type != kRegSz && type != kRegExpandSz) return kErrorInvalidData;
  *text = FromUtf16LE(std::string_view(data).substr(0, data.size() & ~static_cast<size_t>(1)));
  const size_t end = text->find(L'\0');
  if (end != std::wstring::npos) text->resize(end);
  return 0;
}

uint32_t PortResumeMachine::DeleteStubRunValue() {
  RegHandle run = 0;
  uint32_t result = P().registry->OpenKey(RegRoot::CurrentUser, kStubRunKey, kKeySetValue | kKeyWow64_64Key, &run);
  if (result != 0) return result;
  result = P().registry->DeleteValue(run, kStubRunValue);
  P().registry->CloseKey(run);
  return result;
}

std::wstring PortResumeMachine::OwnProgramPath() {
  if (!ownPath_.empty()) return ownPath_;
  return P().system->ModuleFileName().value_or(std::wstring());
}

uint32_t PortResumeMachine::StartProgram(const std::wstring& path) {
  ProcessStart start;
  start.applicationName = path;
  start.creationFlags = kCreateNoWindow;
  ProcessHandle process = 0;
  uint32_t processId = 0;
  if (!P().processes->Create(start, &process, &processId)) {
    const uint32_t error = P().errors->LastError();
    return error != 0 ? error : 1;
  }
  P().processes->Close(process);
  return 0;
}

void PortResumeMachine::Sleep(uint32_t milliseconds) { P().clock->Sleep(milliseconds); }

LocalTime PortResumeMachine::Now() { return P().clock->Now(); }

bool PortResumeMachine::FileExists(const std::wstring& path) { return P().files->Exists(path); }

bool PortResumeMachine::CreateEmptyFile(const std::wstring& path) { return P().files->CreateEmpty(path); }

bool PortResumeMachine::ReadFileHead(const std::wstring& path, size_t maxBytes, std::string* bytes) {
  return P().files->ReadHead(path, maxBytes, *bytes);
}

bool PortResumeMachine::AppendToFile(const std::wstring& path, std::string_view bytes) {
  return P().files->Append(path, bytes);
}

}  // namespace quorvel::stub
