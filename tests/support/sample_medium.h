// The sample medium as the Windows build assembles it: media/ with the
// medium's own programs beside the catalog (the simulated machine runs them by
// their names, so a stand-in file is enough). Made once per test program.
#pragma once

#include <filesystem>

namespace quorvel::testing {

// The folder of the assembled sample medium.
const std::filesystem::path& SampleMediumFolder();

// A documented machine profile of docs/profiles.
std::filesystem::path DocumentedProfile(const char* fileName);

}  // namespace quorvel::testing
