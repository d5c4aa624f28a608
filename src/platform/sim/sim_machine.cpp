#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

SimMachine::SimMachine(const std::filesystem::path& root) : files(root, errors) {
  system.errors = &errors;
  platform_.files = &files;
  platform_.clock = &clock;
  platform_.debug = &debug;
  platform_.errors = &errors;
  platform_.system = &system;
}

}  // namespace quorvel::sim
