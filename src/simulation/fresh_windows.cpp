#include "simulation/fresh_windows.h"

#include <functional>

#include "text/wide_text.h"

namespace quorvel::sim {
namespace {

// The account the simulated user logs on with: its profile folder holds the
// user's temporary folder.
constexpr wchar_t kUserName[] = L"User";
constexpr wchar_t kCurrentVersion[] = L"Microsoft\\Windows\\CurrentVersion\\";

// Where this Windows puts things.
struct Layout {
  bool is2000 = false;
  bool vistaOrLater = false;
  bool is64 = false;
  bool hasSystem32 = true;
  bool hasSysWow64 = true;
  std::wstring windows;
  std::wstring system;
  std::wstring userTemp;
  std::wstring commonStartup;
};

Layout LayoutOf(const SimMachine& machine) {
  const OsVersionRecord& version = machine.system.version;
  Layout layout;
  layout.is2000 = version.major == 5 && version.minor == 0;
  layout.vistaOrLater = version.major >= 6;
  layout.is64 = machine.registry.is64BitWindows;
  // A fresh Windows 2000 lives in C:\WINNT; later ones in C:\Windows.
  layout.windows = layout.is2000 ? L"C:\\WINNT" : L"C:\\Windows";
  layout.system = layout.windows + L"\\system32";
  if (layout.vistaOrLater) {
    layout.userTemp = std::wstring(L"C:\\Users\\") + kUserName + L"\\AppData\\Local\\Temp";
    layout.commonStartup = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup";
  } else {
    layout.userTemp = std::wstring(L"C:\\Documents and Settings\\") + kUserName + L"\\Local Settings\\Temp";
    layout.commonStartup = L"C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Startup";
  }
  return layout;
}

void Folder(SimMachine& machine, const std::wstring& path) { machine.files.EnsureFolder(path); }

// The programs a catalog's commands name without a folder, found in the
// system folder (and, for 32-bit programs on 64-bit Windows, in SysWOW64).
void SystemPrograms(SimMachine& machine, const std::wstring& folder) {
  for (const wchar_t* name : {L"msiexec.exe", L"cmd.exe", L"rundll32.exe"}) {
    machine.files.EnsureFile(folder + L"\\" + name);
  }
}

// The key for the 64-bit view and, on 64-bit Windows, for the 32-bit one.
void MachineKey(SimMachine& machine, const Layout& layout, const std::wstring& below) {
  machine.registry.CreatePath(RegRoot::LocalMachine, L"SOFTWARE\\" + below);
  if (layout.is64) machine.registry.CreatePath(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\" + below);
}

struct Part {
  const wchar_t* name;
  std::function<void(SimMachine&, const Layout&)> install;
};

const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = {
      {L"System32", [](SimMachine& m, const Layout& l) { Folder(m, l.system); }},
      {L"SystemPrograms",
       [](SimMachine& m, const Layout& l) {
         if (l.hasSystem32) SystemPrograms(m, l.system);
         if (l.is64 && l.hasSysWow64) SystemPrograms(m, l.windows + L"\\SysWOW64");
       }},
      {L"SysWOW64", [](SimMachine& m, const Layout& l) { if (l.is64) Folder(m, l.windows + L"\\SysWOW64"); }},
      {L"ProgramFiles", [](SimMachine& m, const Layout&) { Folder(m, L"C:\\Program Files"); }},
      {L"ProgramFilesX86", [](SimMachine& m, const Layout& l) { if (l.is64) Folder(m, L"C:\\Program Files (x86)"); }},
      {L"UserTemp", [](SimMachine& m, const Layout& l) { Folder(m, l.userTemp); }},
      {L"WindowsTemp", [](SimMachine& m, const Layout& l) { Folder(m, l.windows + L"\\Temp"); }},
      {L"CommonStartup", [](SimMachine& m, const Layout& l) { Folder(m, l.commonStartup); }},
      {L"MachineRun", [](SimMachine& m, const Layout& l) { MachineKey(m, l, std::wstring(kCurrentVersion) + L"Run"); }},
      {L"MachineRunOnce",
       [](SimMachine& m, const Layout& l) { MachineKey(m, l, std::wstring(kCurrentVersion) + L"RunOnce"); }},
      {L"UserRun",
       [](SimMachine& m, const Layout&) {
         m.registry.CreatePath(RegRoot::CurrentUser, std::wstring(L"Software\\") + kCurrentVersion + L"Run");
       }},
      {L"UserRunOnce",
       [](SimMachine& m, const Layout&) {
         m.registry.CreatePath(RegRoot::CurrentUser, std::wstring(L"Software\\") + kCurrentVersion + L"RunOnce");
       }},
      {L"Uninstall",
       [](SimMachine& m, const Layout& l) { MachineKey(m, l, std::wstring(kCurrentVersion) + L"Uninstall"); }},
      {L"EnableLUA",
       [](SimMachine& m, const Layout& l) {
         // UAC is on by default from Vista on; the policy key is the 64-bit view's.
         if (!l.vistaOrLater) return;
         const std::wstring key = std::wstring(L"SOFTWARE\\") + kCurrentVersion + L"Policies\\System";
         if (!m.registry.GetValue(RegRoot::LocalMachine, key, L"EnableLUA")) {
           m.registry.SetDword(RegRoot::LocalMachine, key, L"EnableLUA", 1);
         }
       }},
  };
  return parts;
}

}  // namespace

const std::vector<std::wstring>& FreshWindowsPartNames() {
  static const std::vector<std::wstring> names = [] {
    std::vector<std::wstring> list;
    for (const Part& part : Parts()) list.emplace_back(part.name);
    return list;
  }();
  return names;
}

void InstallFreshWindows(SimMachine& machine, const std::set<std::wstring>& without) {
  Layout layout = LayoutOf(machine);
  // Programs cannot lie in a folder the machine does not have.
  layout.hasSystem32 = without.count(L"SYSTEM32") == 0;
  layout.hasSysWow64 = without.count(L"SYSWOW64") == 0;
  machine.system.windowsFolder = layout.windows;
  machine.system.systemFolder = layout.system;
  // GetTempPath ends the folder with a backslash.
  machine.system.tempFolder = layout.userTemp + L"\\";
  machine.files.EnsureFolder(layout.windows);
  // The PATH of a fresh installation, after the two folders every search takes.
  machine.processes.SetPathFolders({layout.system, layout.windows, layout.system + L"\\Wbem"});
  for (const Part& part : Parts()) {
    if (without.count(ToUpper(part.name)) == 0) part.install(machine, layout);
  }
}

}  // namespace quorvel::sim
