#include "synthetic_medium.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace quorvel::generator {
namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// The first hardware ID of device d, and the catalog's shorter form of it.
std::string DeviceHardwareId(int d) {
  return Format("PCI\\VEN_%04X&DEV_%04X&SUBSYS_%08X&REV_%02X", 0x1000 + d % 64, d, 0x04A21028 + d, d % 16);
}
std::string CatalogHardwareId(int d) { return Format("PCI\\VEN_%04X&DEV_%04X", 0x1000 + d % 64, d); }

// A driver's version and date at a given age: the machine's drivers are a few
// steps older, the same or newer than the medium's.
std::string DriverVersion(int d, int step) { return Format("%d.%d.%d.%d", 6 + d % 4, d % 10, 100 + d % 50, 1000 + step); }
std::string DriverDate(int d, int step) { return Format("%d-%d-%d", 1 + d % 12, 1 + (d + step) % 28, 2010 + step % 3); }

std::string Guid(int n) { return Format("{%08X-0000-4000-8000-%012X}", 0x5EED0000 + n, n); }

constexpr const char* kCatalogs[] = {"Driver", "Utility", "Multimedia", "Security"};

const char* ApplicationVersion(int i) {
  static const char* const versions[] = {"2.1.0", "3.0.5", "1.2.3.4", "10.0", "4.5"};
  return versions[i % 5];
}

// What the machine holds of application item i: its uninstall key (key mode)
// or its version value (value mode), at an older, the same or a newer version.
bool ApplicationInKeyMode(int i) { return i % 20 < 14; }
std::string InstalledVersion(int i) {
  switch (i % 3) {
    case 0: return "1.0";                  // older than every catalog version
    case 1: return ApplicationVersion(i);  // the same
    default: return "99.0";                // newer
  }
}
bool IsApplication(int i) { return i % 10 >= 6; }

void AppendDriver(std::string& out, int i, const SyntheticSizes& sizes) {
  const int quantity = 1 + i % 3;
  out += Format("Type=DRIVER\nCatalog=Driver\nHW_ID_Quantity=%d\n", quantity);
  out += i % 4 == 0 ? "HW_ID_CheckRule=AND\n" : "HW_ID_CheckRule=OR\n";
  if (i % 25 == 0) out += "MicrosoftDriver=1\n";
  for (int k = 1; k <= quantity; ++k) {
    // About half of the IDs name a present device.
    const int d = (i * 7 + k * 13) % (2 * sizes.devices > 0 ? 2 * sizes.devices : 1);
    out += Format("HW_ID_%d=%s\nVersion_%d=%s\nDate_%d=%s\n", k, CatalogHardwareId(d).c_str(), k,
                  DriverVersion(d, 2).c_str(), k, DriverDate(d, 2).c_str());
  }
}

void AppendApplication(std::string& out, int i, int items) {
  out += Format("Type=%s\nCatalog=%s\nVersion=%s\nDate=2-15-2012\nGUID=%s\n",
                i % 2 == 0 ? "RECOMMENDED_APPLICATION" : "OPTIONAL_APPLICATION", kCatalogs[1 + i % 3],
                ApplicationVersion(i), Guid(i).c_str());
  if (ApplicationInKeyMode(i)) {
    out += Format("Version_Path=SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%s\\\n", Guid(i).c_str());
  } else {
    out += Format("Version_Path=SOFTWARE\\Morvant\\App%d\\Version\n", i);
  }
  if (i % 7 == 0) out += "OS_Version=VISTA, WIN7, WIN8\n";
  if (i % 11 == 0) out += "Language_ID=ENG, GER, FRA\n";
  if (i % 13 == 0 && i > 1) out += Format("Dependence=Item_%d\n", i - 1);
  if (i % 17 == 0 && i + 1 <= items) out += Format("Invisible_If_Item_Exist=Item_%d\n", i + 1);
  if (i % 19 == 0 && i > 2) out += Format("Visible_If_Item_Not_Exist=Item_%d, Item_%d\n", i - 1, i - 2);
}

}  // namespace

std::string SyntheticCatalog(const SyntheticSizes& sizes) {
  std::string out =
      "; Synthetic catalog of " + std::to_string(sizes.items) + " items.\n"
      "[OS_Language_Tag]\n0409=ENG\n0407=GER\n040c=FRA\nWNT_5.1_XP=XP\nWNT_6.0=VISTA\n"
      "WNT_6.1_PROFESSIONAL=WIN7\nWNT_6.1_HOME_PREMIUM=WIN7\nWNT_6.2=WIN8\n\n"
      "[Driver_CD]\nModel=M-540, M-560, D-900\nSystem_Type=32BIT, 64BIT\nOS_VERSION=XP, VISTA, WIN7, WIN8\n\n"
      "[Items]\nItem_Quantity=" + std::to_string(sizes.items) + "\n";
  for (int i = 1; i <= sizes.items; ++i) {
    out += Format("\n[Item_%d]\nTitle_ENG=Synthetic item %d\nTitle_GER=Synthetisches Element %d\n"
                  "Description_ENG=Generated entry number %d of the catalog\nDisplayVersion=%s\nFileSize=%d\n"
                  "Slient_Install_Cmd=\\I386\\Item%d\\Setup.exe%%%%/s\n",
                  i, i, i, i, ApplicationVersion(i), 100 + i % 5000, i);
    if (i % 40 == 0) out += "Model=D-900\n";           // another model's item
    if (i % 45 == 0) out += "System_Type=32BIT\n";     // for the other word size
    if (IsApplication(i)) {
      AppendApplication(out, i, sizes.items);
    } else {
      AppendDriver(out, i, sizes);
    }
  }
  return out;
}

std::string SyntheticProfile(const SyntheticSizes& sizes, const std::string& registryFileName) {
  std::string out =
      "; Synthetic machine: an M-540 with Windows 7 Professional 64-bit, English.\n"
      "[OS]\nVersion=6.1.7601\nServicePack=1.0\nEdition=0x30\nWow64=1\nUILanguage=0409\n\n"
      "[Board]\nProduct=M-540\n\n[Devices]\n";
  for (int d = 0; d < sizes.devices; ++d) {
    // Drivers older than, as old as and newer than the medium's, in turn.
    const int step = d % 3 == 0 ? 0 : d % 3 == 1 ? 2 : 5;
    out += Format("Device%d=%s|{4d36e97d-e325-11ce-bfc1-08002be10318}\\%04d|%s|%s|Vendor %d\n", d + 1,
                  DeviceHardwareId(d).c_str(), d, DriverVersion(d, step).c_str(), DriverDate(d, step).c_str(),
                  d % 8);
  }
  out += "\n[Registry]\nImport1=" + registryFileName + "\n";
  return out;
}

std::string SyntheticRegistry(const SyntheticSizes& sizes) {
  std::string out = "Windows Registry Editor Version 5.00\n";
  const char* uninstall = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  // The keys of the catalog's applications come first, then other software.
  int written = 0;
  for (int i = 1; i <= sizes.items && written < sizes.uninstallKeys; ++i) {
    if (!IsApplication(i) || !ApplicationInKeyMode(i)) continue;
    out += Format("\n[%s\\%s]\n\"DisplayName\"=\"Synthetic item %d\"\n\"DisplayVersion\"=\"%s\"\n", uninstall,
                  Guid(i).c_str(), i, InstalledVersion(i).c_str());
    ++written;
  }
  for (int j = 0; written < sizes.uninstallKeys; ++j, ++written) {
    out += Format("\n[%s\\Other software %d]\n\"DisplayName\"=\"Other software %d\"\n\"DisplayVersion\"=\"1.%d\"\n",
                  uninstall, j, j, j % 100);
  }
  out += "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant]\n";
  for (int i = 1; i <= sizes.items; ++i) {
    if (!IsApplication(i) || ApplicationInKeyMode(i) || i % 2 == 0) continue;
    out += Format("\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Morvant\\App%d]\n\"Version\"=\"%s\"\n", i,
                  InstalledVersion(i).c_str());
  }
  return out;
}

namespace {

bool WriteFile(const fs::path& path, const std::string& text, std::string& reason) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    reason = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool WriteSyntheticMedium(const fs::path& folder, const SyntheticSizes& sizes, SyntheticFiles& files,
                          std::string& reason) {
  files.medium = folder / "medium";
  files.catalog = files.medium / "Lib" / "Omnirun.ini";
  files.profile = folder / "machine.ini";
  return WriteFile(files.catalog, SyntheticCatalog(sizes), reason) &&
         WriteFile(files.medium / "Lib" / "SoftwareCatalog.ini",
                   "[SoftwareCatalog]\nItem1=Driver\nItem2=Utility\nItem3=Multimedia\nItem4=Security\n", reason) &&
         WriteFile(files.medium / "I386" / "MvInsDrv.exe", "", reason) &&
         WriteFile(files.profile, SyntheticProfile(sizes, "machine.reg"), reason) &&
         WriteFile(folder / "machine.reg", SyntheticRegistry(sizes), reason);
}

}  // namespace quorvel::generator
