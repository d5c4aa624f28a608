// HasDrive.exe, the sample medium's check program for its disc players: the
// installer runs it before it lists the DVD player and lists the item only
// when it ends with a code other than 0. It ends with 1 when the computer has
// an optical drive and 0 when it has none.
#include <windows.h>

#include <string>

#include "win32/tool_support.h"

namespace quorvel::medium {
namespace {

constexpr int kOpticalDrivePresent = 1;
constexpr int kNoOpticalDrive = 0;

int CheckForOpticalDrive() {
  ToolLog log;
  log.Text(L"Command line: " + RawCommandLine());
  const DWORD drives = GetLogicalDrives();
  if (drives == 0) {
    // Without the drive list nothing is known: keep the item listed rather
    // than hide software from a computer that may well have a drive.
    log.Error(L"GetLogicalDrives failed; the item stays listed", GetLastError());
    return kOpticalDrivePresent;
  }
  std::wstring found;
  for (int i = 0; i < 26; ++i) {
    if ((drives & (1u << i)) == 0) continue;
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + i), L':', L'\\', L'\0'};
    if (GetDriveTypeW(root) == DRIVE_CDROM) found += (found.empty() ? L"" : L" ") + std::wstring(root, 2);
  }
  if (found.empty()) {
    log.Text(L"no optical drive: exit code 0, the item is not listed");
    return kNoOpticalDrive;
  }
  log.Text(L"optical drive " + found + L": exit code 1, the item is listed");
  return kOpticalDrivePresent;
}

}  // namespace
}  // namespace quorvel::medium

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return quorvel::medium::CheckForOpticalDrive(); }
