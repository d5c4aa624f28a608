#pragma once

#include <functional>
#include <memory>

#include "session/main_window_state.h"

namespace quorvel {

// What constructing the main window does before it is shown: the log start-up
// (the banner is kept in the state), the IgnoreOS marker of the medium, and
// the device table once the medium's driver tool has run. Never fails: every
// problem is logged and the window is shown.
void ConstructMainWindow(MainWindowState& window);

// ConstructMainWindow in two halves on one thread, so that the window can be
// made while the driver tool's first run goes on: Begin does all up to the
// start of that run, Finish the rest (the run's end, the second run, the
// device table). whileToolRuns, when given, is called once the second run has
// started, before it is waited for. Nothing that Finish does is logged before
// it is called, so the log reads as for ConstructMainWindow.
class MainWindowConstruction {
 public:
  explicit MainWindowConstruction(MainWindowState& window);
  ~MainWindowConstruction();
  MainWindowConstruction(const MainWindowConstruction&) = delete;
  MainWindowConstruction& operator=(const MainWindowConstruction&) = delete;

  void Begin();
  // Once; later calls do nothing.
  void Finish(const std::function<void()>& whileToolRuns = {});

 private:
  struct Run;
  MainWindowState& window_;
  std::unique_ptr<Run> run_;
  bool finished_ = false;
};

}  // namespace quorvel
