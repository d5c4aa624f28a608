#include "platform/program_folder.h"

#include "platform/platform.h"

namespace quorvel {

std::optional<std::wstring> ProgramDriveAndFolder() {
  const auto module = Sys().system->ModuleFileName();
  if (!module) return std::nullopt;
  const size_t slash = module->find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : module->substr(0, slash + 1);
}

}  // namespace quorvel
