// The log a medium program writes into the Windows folder ("<name>.log",
// lines "[time]\t[name]\ttext"), written on the simulated machine through the
// same log writer as the real programs.
#pragma once

#include <string>

#include "platform/sim/sim_machine.h"
#include "stub/port_resume_machine.h"
#include "stub/stub_log.h"

namespace quorvel::sim {

class SimProgramLog {
 public:
  SimProgramLog(SimMachine& machine, const std::wstring& name)
      : name_(name), port_(&machine.platform()), log_(port_, machine.system.windowsFolder + L"\\" + name + L".log") {}

  void Text(const std::wstring& text) { log_.Text(name_, text); }
  stub::PortResumeMachine& port() { return port_; }
  stub::StubLog& log() { return log_; }

 private:
  std::wstring name_;
  stub::PortResumeMachine port_;
  stub::StubLog log_;
};

}  // namespace quorvel::sim
