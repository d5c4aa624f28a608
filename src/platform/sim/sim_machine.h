// One simulated Windows machine: its file system under a sandbox folder, its
// clock, its error codes, what it reports about itself.
#pragma once

#include <filesystem>

#include "platform/platform.h"
#include "platform/sim/sim_basics.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_file_system.h"
#include "platform/sim/sim_processes.h"
#include "platform/sim/sim_registry.h"
#include "platform/sim/sim_system_actions.h"
#include "platform/sim/sim_threads.h"

namespace quorvel::sim {

class SimMachine {
 public:
  // Drives live under root (root/C, root/D, ...).
  explicit SimMachine(const std::filesystem::path& root);
  SimMachine(const SimMachine&) = delete;
  SimMachine& operator=(const SimMachine&) = delete;

  const Platform& platform() const { return platform_; }

  SimSystemErrors errors;
  SimFileSystem files;
  SimClock clock;
  SimDebugOutput debug;
  SimSystemInfo system;
  SimRegistry registry;
  SimProcesses processes;
  SimDevices devices;
  SimWmi wmi;
  SimView view;
  SimShutdown shutdown;
  SimScreenCapture screen;
  SimResources resources;
  SimThreads threads;

 private:
  Platform platform_;
};

}  // namespace quorvel::sim
