/*
 * Looks on the simulated drive D: for files a run depends on. CatalogProblem judges the catalog by
 * reading it, while MissingProgramWarnings only asks whether programs exist. The drive must be
 * mapped before either call, and the window's items loaded before the second, since the hotfix
 * warning depends on them.
 */
#include "medium_check.h"

#include "platform/sim/host_file.h"

namespace quorvel::sim_tool {

std::string CatalogProblem(sim::SimFileSystem& files) {
  const auto host = files.HostPath(L"D:\\Lib\\Omnirun.ini");
  std::string reason;
  // Read through to its end, as the program will read it, but not kept.
  if (host && sim::HostFileReadable(*host, &reason)) return std::string();
  // Without a host path the read was not tried and reason is still empty, so that case is tested
  // first.
  if (!host || reason == "not found") return "holds no Lib\\Omnirun.ini";
  return "Lib\\Omnirun.ini (" + host->string() + ") cannot be read: " + reason;
}

std::vector<std::string> MissingProgramWarnings(sim::SimFileSystem& files, const MainWindowState& window) {
  std::vector<std::string> warnings;
  if (!files.Exists(L"D:\\I386\\MvInsDrv.exe")) {
    warnings.push_back(
        "the medium has no I386\\MvInsDrv.exe: without it the program reads no devices, so every driver's "
        "hardware counts as absent (use the built medium, build/windows/medium, or put the program there)");
  }
  bool hotfixes = false;
  // One hotfix item is enough, so the walk stops at the first.
  for (const CItem* item = window.m_items.Head(); item != nullptr && !hotfixes; item = item->GetNext()) {
    hotfixes = item->GetType() == kTypeHotfix;
  }
  if (hotfixes && !files.Exists(L"D:\\I386\\Kbprobe.exe")) {
    warnings.push_back(
        "the medium has no I386\\Kbprobe.exe: without it the program cannot check hotfixes, so every hotfix "
        "counts as not installed (use the built medium, build/windows/medium, or put the program there)");
  }
  return warnings;
}

}  // namespace quorvel::sim_tool
