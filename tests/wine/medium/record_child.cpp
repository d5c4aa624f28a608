// A stand-in for an item's installer in the Wine tests: it writes the command
// line it received and its current folder, as UTF-16LE lines, to the file the
// environment variable QUORVEL_RECORD_FILE names (inherited through the
// starter and the shell), then ends with the exit code its parameters ask for.
// Parameters it understands anywhere on its line: /sleep=MS (wait before
// writing, so a caller that does not wait would miss the record) and /exit=N.
// A test that must pass an exact command line without /exit=N names the exit
// code in the environment variable QUORVEL_RECORD_EXIT_CODE instead.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

unsigned long NumberAfter(const std::wstring& line, const wchar_t* word) {
  const size_t at = line.find(word);
  if (at == std::wstring::npos) return 0;
  return std::wcstoul(line.c_str() + at + std::wcslen(word), nullptr, 10);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring line = ::GetCommandLineW();
  ::Sleep(NumberAfter(line, L"/sleep="));

  wchar_t folder[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, folder);
  wchar_t target[MAX_PATH] = {};
  if (::GetEnvironmentVariableW(L"QUORVEL_RECORD_FILE", target, MAX_PATH) > 0) {
    const std::wstring record = line + L"\r\n" + folder + L"\r\n";
    HANDLE file = ::CreateFileW(target, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      ::WriteFile(file, record.data(), static_cast<DWORD>(record.size() * sizeof(wchar_t)), &written, nullptr);
      ::CloseHandle(file);
    }
  }
  wchar_t code[16] = {};
  if (line.find(L"/exit=") == std::wstring::npos &&
      ::GetEnvironmentVariableW(L"QUORVEL_RECORD_EXIT_CODE", code, 16) > 0) {
    return static_cast<int>(std::wcstoul(code, nullptr, 10));
  }
  return static_cast<int>(NumberAfter(line, L"/exit="));
}
