/*
 * Wires one simulated machine together: the parts that need the file system, clock or error codes
 * receive them as references, and platform_ then gets pointers to the members, so the machine must
 * outlive whatever uses its Platform.
 */
#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

SimMachine::SimMachine(const std::filesystem::path& root)
    : files(root, errors), processes(files, clock, errors, system), screen(files), resources(errors), threads(errors) {
  system.errors = &errors;
  platform_.files = &files;
  platform_.clock = &clock;
  platform_.debug = &debug;
  platform_.errors = &errors;
  platform_.system = &system;
  platform_.registry = &registry;
  platform_.processes = &processes;
  platform_.devices = &devices;
  platform_.wmi = &wmi;
  platform_.view = &view;
  platform_.shutdown = &shutdown;
  platform_.screen = &screen;
  platform_.resources = &resources;
  platform_.threads = &threads;
}

}  // namespace quorvel::sim
