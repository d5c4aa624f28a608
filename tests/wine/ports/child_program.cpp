// A tiny program the process tests start. It reads its orders from its raw
// command line, wherever they stand in it (the launchers pass command lines
// without the program's path, sometimes beginning with a blank):
//   "exit N"    ends with exit code N (decimal)
//   "sleep MS"  sleeps MS milliseconds first
// When the environment variable QUORVEL_CHILD_RECORD names a file, the child
// first writes there, as UTF-16LE lines: its command line exactly as it got
// it, and its current folder.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

// The decimal number after the word, or fallback when the word is absent.
unsigned long NumberAfter(const std::wstring& commandLine, const wchar_t* word, unsigned long fallback) {
  const std::wstring key = std::wstring(word) + L" ";
  const size_t at = commandLine.find(key);
  if (at == std::wstring::npos) return fallback;
  return std::wcstoul(commandLine.c_str() + at + key.size(), nullptr, 10);
}

void Record(const wchar_t* path, const std::wstring& commandLine) {
  wchar_t folder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, folder);
  const std::wstring text = commandLine + L"\n" + folder + L"\n";
  HANDLE file = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) ::ExitProcess(90);
  DWORD written = 0;
  ::WriteFile(file, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
  ::CloseHandle(file);
}

}  // namespace

int main() {
  const std::wstring commandLine = ::GetCommandLineW();
  wchar_t recordPath[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"QUORVEL_CHILD_RECORD", recordPath, MAX_PATH) > 0) Record(recordPath, commandLine);
  const unsigned long sleep = NumberAfter(commandLine, L"sleep", 0);
  if (sleep > 0) ::Sleep(sleep);
  ::ExitProcess(static_cast<UINT>(NumberAfter(commandLine, L"exit", 0)));
}
