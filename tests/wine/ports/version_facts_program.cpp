// Prints what the core's version probes make of the running Windows, for
// version_facts_test.sh, which runs it after winecfg -v in a copied prefix.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "probe/os_info.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"

int main() {
  quorvel::win32::Win32Platform platform;
  quorvel::InstallPlatform(&platform.platform());
  // The probes read no display facts; any variant does.
  quorvel::MainWindowState window(quorvel::ChooseDisplayVariant(96, 96, 1366, 768));
  quorvel::GetOSPlatformInfo(window);
  int release = -1;
  const bool read = quorvel::GetWinOSVerion(release);
  static const char* const kNames[] = {"Unknown", "Win2K", "WinXP", "WinXPSP3", "Vista", "Win7", "Win8"};
  const char* name = release >= 0 && release <= 6 ? kNames[release] : "?";
  const std::string os(window.m_szOSVersion.begin(), window.m_szOSVersion.end());
  std::printf("os \"%s\" release %s read %d 64bit %d\n", os.c_str(), read ? name : "-", read ? 1 : 0,
              window.m_bIs64BitOS ? 1 : 0);
  quorvel::InstallPlatform(nullptr);
  return 0;
}
