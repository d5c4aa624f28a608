// Stand-ins for routines of the selection area that are not on main yet;
// the real definitions take their place when both are linked.
#include "selection/list_population.h"

namespace quorvel {

__attribute__((weak)) void RefreshAfterInstall(MainWindowState&) {}

}  // namespace quorvel
