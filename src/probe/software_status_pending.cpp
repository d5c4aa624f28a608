// TEMPORARY, to be dropped on merge: lets the driver side link and be tested
// before the application and hotfix side (software_status.cpp) arrives. It
// decides nothing and must not survive next to the real definition.
#include "probe/software_status.h"

namespace quorvel {

void VerifyItemVersionStatusForOthers(CItem& /*item*/, MainWindowState& /*window*/, const std::wstring& /*versionPath*/,
                                      const std::wstring& /*version*/, const std::wstring& /*date*/) {}

}  // namespace quorvel
