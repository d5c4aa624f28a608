#include "resume/hook_files.h"

#include "log/log.h"
#include "platform/platform.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

void LogFailure(const std::wstring& source, const wchar_t* what, const std::wstring& path) {
  const uint32_t error = Sys().errors->LastError();
  LogLine(source + FormatW(L" %ls [%ls], Err: %d", what, path.c_str(), static_cast<int>(error)));
}

std::wstring ParentOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

bool MakeHookFolder(const std::wstring& source, const std::wstring& folder) {
  Files& files = *Sys().files;
  // What is there may have been put there by anyone: it is never taken over.
  if (!files.RemoveTree(folder)) {
    LogFailure(source, L"could not remove", folder);
    return false;
  }
  const std::wstring parent = ParentOf(folder);
  if (!parent.empty()) files.CreateFolder(parent);  // normally there already
  if (!files.CreateProtectedFolder(folder)) {
    LogFailure(source, L"could not create temp dir", folder);
    return false;
  }
  return true;
}

bool WriteHookFile(const std::wstring& source, const std::wstring& path, std::string_view bytes) {
  Files& files = *Sys().files;
  if (files.Exists(path) && !files.Delete(path)) {
    LogFailure(source, L"could not delete", path);
    return false;
  }
  if (!files.CreateNewFile(path, bytes)) {
    LogFailure(source, L"could not write", path);
    files.Delete(path);
    return false;
  }
  std::string written;
  if (!files.ReadAll(path, written) || written != bytes) {
    LogLine(source + FormatW(L" [%ls] does not hold the bytes written", path.c_str()));
    files.Delete(path);
    return false;
  }
  return true;
}

std::wstring QuotedCommand(const std::wstring& path) { return L"\"" + path + L"\""; }

}  // namespace quorvel
