// The log a medium program writes into the Windows folder ("<name>.log",
// lines "[time]\t[name]\ttext"), written on the simulated machine through the
// same log writer as the real programs.
#pragma once

#include <string>

#include "platform/sim/sim_machine.h"
#include "stub/port_resume_machine.h"
#include "stub/stub_log.h"

namespace quorvel::sim {

// The program's machine, whose log lines go to a file that is there and
// marked with one opening of it.
class SimProgramMachine final : public stub::PortResumeMachine {
 public:
  explicit SimProgramMachine(SimMachine& machine) : PortResumeMachine(&machine.platform()), files_(machine.files) {}

  bool AppendToMarkedFile(const std::wstring& path, std::string_view mark,
                          const std::function<std::string()>& line) override {
    return files_.AppendToMarkedFile(path, mark, line);
  }

 private:
  SimFileSystem& files_;
};

class SimProgramLog {
 public:
  SimProgramLog(SimMachine& machine, const std::wstring& name)
      : name_(name), port_(machine), log_(port_, machine.system.windowsFolder + L"\\" + name + L".log") {}

  void Text(const std::wstring& text) { log_.Text(name_, text); }
  stub::PortResumeMachine& port() { return port_; }
  stub::StubLog& log() { return log_; }

 private:
  std::wstring name_;
  SimProgramMachine port_;
  stub::StubLog log_;
};

}  // namespace quorvel::sim
