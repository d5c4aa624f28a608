// Runs CreateStartsProcess with the real ports, from wherever this program's
// copy lies: the launcher takes the media root from the running program's own
// folder, so the Wine test copies this program to the root of a fake medium.
// Its one argument sets the 64-bit flag ("64" or "32"); the program path and
// the parameters come from QUORVEL_STARTS_PROGRAM and QUORVEL_STARTS_PARAMETERS
// (no quoting to get wrong on the way). Exit code 0 when CreateStartsProcess
// returned true, 1 when it returned false, 2 for a wrong call of this program.
#include <windows.h>

#include <cwchar>
#include <string>

#include "launch/launchers.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "probe/os_info.h"

namespace {

bool ReadVariable(const wchar_t* name, std::wstring* value) {
  wchar_t buffer[2048] = {};
  const DWORD length = ::GetEnvironmentVariableW(name, buffer, 2048);
  if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return false;
  if (length >= 2048) return false;
  value->assign(buffer, length);
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring program;
  std::wstring parameters;
  if (argc != 2 || !ReadVariable(L"QUORVEL_STARTS_PROGRAM", &program) ||
      !ReadVariable(L"QUORVEL_STARTS_PARAMETERS", &parameters)) {
    return 2;
  }
  if (std::wcscmp(argv[1], L"64") == 0) {
    quorvel::g_bIs64BitOS = true;
  } else if (std::wcscmp(argv[1], L"32") == 0) {
    quorvel::g_bIs64BitOS = false;
  } else {
    return 2;
  }
  quorvel::win32::Win32Platform platform;
  quorvel::InstallPlatform(&platform.platform());
  const bool ran = quorvel::CreateStartsProcess(program.c_str(), parameters.c_str());
  quorvel::InstallPlatform(nullptr);
  return ran ? 0 : 1;
}
