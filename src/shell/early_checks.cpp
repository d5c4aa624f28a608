#include "shell/early_checks.h"

#include "catalog/catalog_loader.h"
#include "log/log.h"
#include "platform/platform.h"
#include "probe/early_hotfix_check.h"
#include "shell/needing_path.h"

namespace quorvel {

void StartFirstHotfixCheckEarly() {
  SystemInfo& system = *Sys().system;
  const auto module = system.ModuleFileName();
  if (!module) return;
  // The width as the OS step will read it; the catalog as GetAllNeedingPath names it.
  const bool is64BitOS = system.IsWow64Process().value_or(false);
  if (const auto argument = FirstHotfixSurelyChecked(CatalogFilePathOf(MediaRootOf(*module)), is64BitOS)) {
    StartHotfixCheckEarly(*argument);
  }
}

void EndEarlyChecks() {
  if (DropEarlyHotfixCheck()) {
    DebugTrace(0, L"a hotfix check started ahead of its turn was not asked for", L"EndEarlyChecks", true);
  }
}

}  // namespace quorvel
