// quorvel-sim lint: what a catalog author got wrong on a medium, found before
// the medium reaches a machine. Each check reads the files as the program
// does (the same INI reader, the same value rules) and says what the program
// would make of the mistake.
#pragma once

#include <filesystem>

#include "lint_finding.h"

namespace quorvel::sim_tool {

// Every problem of the medium in the folder: the catalog Lib\Omnirun.ini, the
// software catalogs Lib\SoftwareCatalog.ini, the programs and check programs
// the catalog names, and the interface texts Lib\Language.ini. Files are found
// without regard to letter case, as on Windows.
LintFindings LintMedium(const std::filesystem::path& medium);

}  // namespace quorvel::sim_tool
