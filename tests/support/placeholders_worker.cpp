// Stand-ins, for the tests only, for routines another part of the program
// provides; the real ones replace these when both are linked.
#include "resume/resume_state.h"

namespace quorvel {

__attribute__((weak)) void PreprareForRebootInstall(int /*startRow*/, MainWindowState& /*window*/) {}

}  // namespace quorvel
