// A simulated machine with a synthetic medium of a given size, generated once
// per size into a temporary folder and removed at exit. The machine is the
// process's platform while a Use lives, with its device table built and its
// log started, as the main window's construction leaves them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/platform.h"
#include "platform/sim/sim_machine.h"
#include "session/main_window_state.h"

namespace quorvel::bench {

class SyntheticMachine {
 public:
  // The machine of that many items (devices and uninstall keys as the
  // generator's defaults scale them), made on first use.
  static SyntheticMachine& OfItems(int items);

  ~SyntheticMachine();
  SyntheticMachine(const SyntheticMachine&) = delete;
  SyntheticMachine& operator=(const SyntheticMachine&) = delete;

  class Use {
   public:
    explicit Use(SyntheticMachine& machine);
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    ScopedPlatform platform_;
  };

  // A window ready for the evaluation: variables, command line and paths done.
  // Files parsed before are forgotten, as in a new process.
  std::unique_ptr<MainWindowState> FreshWindow();

  uintmax_t CatalogBytes() const;
  // The host file of the main log, and the folder it lies in.
  std::filesystem::path MainLogHostPath() const;
  // Leaves the main log with its byte-order mark only, so repeated runs do not
  // fill the disk.
  void EmptyMainLog() const;

 private:
  explicit SyntheticMachine(int items);

  std::filesystem::path folder_;
  std::filesystem::path catalog_;
  std::unique_ptr<sim::SimMachine> machine_;
};

}  // namespace quorvel::bench
