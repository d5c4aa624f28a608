// Settings of the installation engine that are not read from the medium.
#pragma once

#include <string_view>

namespace quorvel {

// After an application is installed, its catalog version is also written under
// the application's uninstall key with this value name: the maker's update
// utility looks up what this medium installed by that name. It must stay the
// same for every item and every release of the medium.
inline constexpr wchar_t kInstalledVersionValueName[] = L"MorvantLiveUpdate.InstalledVersionValue";
static_assert(std::wstring_view(kInstalledVersionValueName).size() == 39,
              "the update utility expects a 39-character value name");

// The version text written there holds at most this many characters.
inline constexpr size_t kInstalledVersionMaxChars = 159;

// How often an installer is run before its item is given up.
inline constexpr int kMaxInstallAttempts = 5;

// Time the system is given to settle after an installer before its result is checked.
inline constexpr unsigned kSettleBeforeVerifyMs = 500;

}  // namespace quorvel
