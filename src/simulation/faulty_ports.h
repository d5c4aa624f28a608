// Ports of a simulated machine that fail on purpose: each wraps the machine's
// own port and asks a fault plan, call by call, whether this call fails. A
// failing call does nothing and answers as the real port answers a failure
// (the system's error code, an empty or false result, the last error set), so
// the program meets exactly what Windows would give it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sim/sim_machine.h"

namespace quorvel::sim {

// The ports whose calls can fail.
enum class FaultPort { Registry, Files, Processes, Devices, Wmi, SystemInfo, Shutdown };
inline constexpr FaultPort kFaultPorts[] = {FaultPort::Registry,  FaultPort::Files,      FaultPort::Processes,
                                            FaultPort::Devices,   FaultPort::Wmi,        FaultPort::SystemInfo,
                                            FaultPort::Shutdown};
const wchar_t* FaultPortName(FaultPort port);

// One call that can fail: its port, the operation and what it names (a key, a
// value, a path), and whether it changes the machine.
struct PortCall {
  FaultPort port = FaultPort::Files;
  const wchar_t* operation = L"";
  std::wstring subject;
  bool changesMachine = false;
};

// Decides, call by call, which calls fail.
class FaultPlan {
 public:
  virtual ~FaultPlan() = default;
  virtual bool Fails(const PortCall& call) = 0;
};

// Fails the k-th call (counted from 1) of one port and lets every other call
// through; counts the calls of every port, so a clean run tells how many
// calls of each port a run makes.
class FailKthCall final : public FaultPlan {
 public:
  FailKthCall(FaultPort port, uint64_t k) : port_(port), k_(k) {}
  // A plan that fails nothing and only counts.
  FailKthCall() = default;
  bool Fails(const PortCall& call) override;

  uint64_t Calls(FaultPort port) const;
  // The call that was made to fail; empty when the run never reached it.
  bool Failed() const;
  PortCall FailedCall() const;

 private:
  mutable std::mutex mutex_;
  FaultPort port_ = FaultPort::Files;
  uint64_t k_ = 0;
  uint64_t calls_[7] = {};
  bool failed_ = false;
  PortCall failedCall_;
};

// The machine's power goes off after the n-th call that changes it (a
// registry or file write, a program started, a restart): that call and every
// later one that would change the machine does nothing, as a machine without
// power keeps what it had. n = 0 cuts before the first change.
class PowerCut final : public FaultPlan {
 public:
  explicit PowerCut(uint64_t changesBeforeCut) : allowed_(changesBeforeCut) {}
  // A plan that never cuts and only counts the changes.
  PowerCut() = default;
  bool Fails(const PortCall& call) override;

  uint64_t Changes() const;
  // The changes made before the cut, in order.
  std::vector<PortCall> MadeChanges() const;
  bool Cut() const;
  // The change that did not happen because the power was off.
  PortCall FirstLostChange() const;

 private:
  mutable std::mutex mutex_;
  uint64_t allowed_ = UINT64_MAX;
  std::vector<PortCall> made_;
  bool cut_ = false;
  PortCall firstLost_;
};

// The machine's platform with its registry, files, processes, devices, WMI,
// system information and shutdown ports behind the plan. The other ports are
// the machine's own.
class FaultyPlatform {
 public:
  FaultyPlatform(SimMachine& machine, FaultPlan& plan);
  ~FaultyPlatform();
  FaultyPlatform(const FaultyPlatform&) = delete;
  FaultyPlatform& operator=(const FaultyPlatform&) = delete;

  const Platform& platform() const { return platform_; }

 private:
  struct Ports;
  std::unique_ptr<Ports> ports_;
  Platform platform_;
};

}  // namespace quorvel::sim
