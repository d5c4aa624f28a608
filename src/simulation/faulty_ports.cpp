#include "simulation/faulty_ports.h"

#include <map>

namespace quorvel::sim {
namespace {

constexpr uint32_t kErrorNotAllAssigned = 1300;
constexpr uint32_t kErrorPrivilegeNotHeld = 1314;
constexpr int32_t kWbemAccessDenied = static_cast<int32_t>(0x80041003u);

size_t Index(FaultPort port) { return static_cast<size_t>(port); }

// Asks the plan about one call; a failing call sets the thread's last error.
class Gate {
 public:
  Gate(FaultPlan& plan, SystemErrors& errors, FaultPort port) : plan_(plan), errors_(errors), port_(port) {}
  bool Fails(const wchar_t* operation, std::wstring subject, bool changesMachine, uint32_t error = kErrorAccessDenied) {
    if (!plan_.Fails(PortCall{port_, operation, std::move(subject), changesMachine})) return false;
    errors_.SetLastError(error);
    return true;
  }

 private:
  FaultPlan& plan_;
  SystemErrors& errors_;
  FaultPort port_;
};

class FaultyRegistry final : public Registry {
 public:
  FaultyRegistry(Registry& inner, Gate gate) : inner_(inner), gate_(gate) {}

  uint32_t OpenKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) override {
    if (gate_.Fails(L"OpenKey", subKey, false)) return kErrorAccessDenied;
    const uint32_t result = inner_.OpenKey(root, subKey, access, key);
    if (result == 0) Remember(*key, subKey);
    return result;
  }
  uint32_t CreateKey(RegRoot root, const std::wstring& subKey, uint32_t access, RegHandle* key) override {
    if (gate_.Fails(L"CreateKey", subKey, true)) return kErrorAccessDenied;
    const uint32_t result = inner_.CreateKey(root, subKey, access, key);
    if (result == 0) Remember(*key, subKey);
    return result;
  }
  // A close that fails leaves the handle open, as RegCloseKey does.
  uint32_t CloseKey(RegHandle key) override {
    if (gate_.Fails(L"CloseKey", KeyName(key), false, kErrorInvalidHandle)) return kErrorInvalidHandle;
    return inner_.CloseKey(key);
  }
  uint32_t QueryValue(RegHandle key, const std::wstring& name, size_t maxBytes, uint32_t* type,
                      std::string* data) override {
    if (gate_.Fails(L"QueryValue", KeyName(key) + L"\\" + name, false)) {
      if (data != nullptr) data->clear();
      return kErrorAccessDenied;
    }
    return inner_.QueryValue(key, name, maxBytes, type, data);
  }
  uint32_t SetValue(RegHandle key, const std::wstring& name, uint32_t type, const std::string& data) override {
    if (gate_.Fails(L"SetValue", KeyName(key) + L"\\" + name, true)) return kErrorAccessDenied;
    return inner_.SetValue(key, name, type, data);
  }
  uint32_t DeleteValue(RegHandle key, const std::wstring& name) override {
    if (gate_.Fails(L"DeleteValue", KeyName(key) + L"\\" + name, true)) return kErrorAccessDenied;
    return inner_.DeleteValue(key, name);
  }
  uint32_t DeleteKey(RegRoot root, const std::wstring& subKey, uint32_t access) override {
    if (gate_.Fails(L"DeleteKey", subKey, true)) return kErrorAccessDenied;
    return inner_.DeleteKey(root, subKey, access);
  }
  uint32_t EnumSubKey(RegHandle key, uint32_t index, size_t maxChars, std::wstring* name) override {
    if (gate_.Fails(L"EnumSubKey", KeyName(key), false)) return kErrorAccessDenied;
    return inner_.EnumSubKey(key, index, maxChars, name);
  }

 private:
  void Remember(RegHandle key, const std::wstring& subKey) {
    std::lock_guard lock(mutex_);
    names_[key] = subKey;
  }
  std::wstring KeyName(RegHandle key) {
    std::lock_guard lock(mutex_);
    const auto found = names_.find(key);
    return found == names_.end() ? std::wstring(L"?") : found->second;
  }

  Registry& inner_;
  Gate gate_;
  std::mutex mutex_;
  std::map<RegHandle, std::wstring> names_;
};

class FaultyFiles final : public Files {
 public:
  FaultyFiles(Files& inner, Gate gate) : inner_(inner), gate_(gate) {}

  bool Exists(const std::wstring& path) override {
    return !gate_.Fails(L"Exists", path, false) && inner_.Exists(path);
  }
  bool CreateEmpty(const std::wstring& path) override {
    return !gate_.Fails(L"CreateEmpty", path, true) && inner_.CreateEmpty(path);
  }
  bool Append(const std::wstring& path, std::string_view bytes) override {
    return !gate_.Fails(L"Append", path, true) && inner_.Append(path, bytes);
  }
  bool ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) override {
    if (gate_.Fails(L"ReadHead", path, false)) {
      out.clear();
      return false;
    }
    return inner_.ReadHead(path, maxBytes, out);
  }
  bool ReadAll(const std::wstring& path, std::string& out) override {
    if (gate_.Fails(L"ReadAll", path, false)) {
      out.clear();
      return false;
    }
    return inner_.ReadAll(path, out);
  }
  std::optional<FileStamp> Stamp(const std::wstring& path) override {
    if (gate_.Fails(L"Stamp", path, false)) return std::nullopt;
    return inner_.Stamp(path);
  }
  bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override {
    return !gate_.Fails(L"Copy", to, true) && inner_.Copy(from, to, failIfExists);
  }
  bool Delete(const std::wstring& path) override {
    return !gate_.Fails(L"Delete", path, true) && inner_.Delete(path);
  }
  bool CreateFolder(const std::wstring& path) override {
    return !gate_.Fails(L"CreateFolder", path, true) && inner_.CreateFolder(path);
  }
  bool CreateProtectedFolder(const std::wstring& path) override {
    return !gate_.Fails(L"CreateProtectedFolder", path, true) && inner_.CreateProtectedFolder(path);
  }
  bool CreateNewFile(const std::wstring& path, std::string_view bytes) override {
    return !gate_.Fails(L"CreateNewFile", path, true) && inner_.CreateNewFile(path, bytes);
  }
  bool RemoveTree(const std::wstring& path) override {
    return !gate_.Fails(L"RemoveTree", path, true) && inner_.RemoveTree(path);
  }
  std::wstring CurrentFolder() override {
    if (gate_.Fails(L"CurrentFolder", L"", false)) return std::wstring();
    return inner_.CurrentFolder();
  }
  bool SetCurrentFolder(const std::wstring& path) override {
    return !gate_.Fails(L"SetCurrentFolder", path, false) && inner_.SetCurrentFolder(path);
  }

 private:
  Files& inner_;
  Gate gate_;
};

class FaultyProcesses final : public Processes {
 public:
  FaultyProcesses(Processes& inner, Gate gate) : inner_(inner), gate_(gate) {}

  bool Create(const ProcessStart& start, ProcessHandle* process, uint32_t* processId) override {
    const std::wstring& name = start.applicationName.empty() ? start.commandLine : start.applicationName;
    return !gate_.Fails(L"Create", name, true) && inner_.Create(start, process, processId);
  }
  uint32_t Wait(ProcessHandle process, uint32_t milliseconds) override {
    if (gate_.Fails(L"Wait", L"", false, kErrorInvalidHandle)) return kWaitFailed;
    return inner_.Wait(process, milliseconds);
  }
  bool ExitCode(ProcessHandle process, uint32_t* code) override {
    return !gate_.Fails(L"ExitCode", L"", false, kErrorInvalidHandle) && inner_.ExitCode(process, code);
  }
  // A close that fails leaves the handle open.
  void Close(ProcessHandle process) override {
    if (!gate_.Fails(L"Close", L"", false, kErrorInvalidHandle)) inner_.Close(process);
  }

 private:
  Processes& inner_;
  Gate gate_;
};

class FaultyDevices final : public Devices {
 public:
  FaultyDevices(Devices& inner, Gate gate) : inner_(inner), gate_(gate) {}
  bool EnumeratePresent(std::vector<PresentDevice>& devices) override {
    if (gate_.Fails(L"EnumeratePresent", L"", false)) {
      devices.clear();
      return false;
    }
    return inner_.EnumeratePresent(devices);
  }

 private:
  Devices& inner_;
  Gate gate_;
};

class FaultyWmi final : public Wmi {
 public:
  FaultyWmi(Wmi& inner, Gate gate) : inner_(inner), gate_(gate) {}
  // The service refuses the connection.
  BaseBoardQuery QueryBaseBoardProduct() override {
    if (gate_.Fails(L"QueryBaseBoardProduct", L"", false)) {
      BaseBoardQuery query;
      query.failedStep = WmiStep::kConnectServer;
      query.failure = kWbemAccessDenied;
      return query;
    }
    return inner_.QueryBaseBoardProduct();
  }

 private:
  Wmi& inner_;
  Gate gate_;
};

// The calls that cannot fail on Windows (the language and architecture
// answers) pass through uncounted.
class FaultySystemInfo final : public SystemInfo {
 public:
  FaultySystemInfo(SystemInfo& inner, Gate gate) : inner_(inner), gate_(gate) {}

  std::optional<std::wstring> ModuleFileName() override {
    if (gate_.Fails(L"ModuleFileName", L"", false)) return std::nullopt;
    return inner_.ModuleFileName();
  }
  std::wstring WindowsFolder() override { return Folder(L"WindowsFolder", [this] { return inner_.WindowsFolder(); }); }
  std::wstring SystemFolder() override { return Folder(L"SystemFolder", [this] { return inner_.SystemFolder(); }); }
  std::wstring TempFolder() override { return Folder(L"TempFolder", [this] { return inner_.TempFolder(); }); }
  // No device context: the metrics read 0 and the dots per inch keep their default.
  ScreenInfo Screen() override {
    if (gate_.Fails(L"Screen", L"", false)) return ScreenInfo{0, 0, 96, 96};
    return inner_.Screen();
  }
  std::optional<OsVersionRecord> OsVersion(bool extended) override {
    if (gate_.Fails(L"OsVersion", extended ? L"extended" : L"plain", false)) return std::nullopt;
    return inner_.OsVersion(extended);
  }
  // The function exists and returns FALSE.
  std::optional<bool> IsWow64Process() override {
    const auto answer = inner_.IsWow64Process();
    if (answer && gate_.Fails(L"IsWow64Process", L"", false)) return false;
    return answer;
  }
  std::optional<uint32_t> GetProductInfo(uint32_t major, uint32_t minor, uint32_t spMajor,
                                         uint32_t spMinor) override {
    if (gate_.Fails(L"GetProductInfo", L"", false)) return std::nullopt;
    return inner_.GetProductInfo(major, minor, spMajor, spMinor);
  }
  std::optional<uint16_t> NativeProcessorArchitecture() override { return inner_.NativeProcessorArchitecture(); }
  std::optional<uint16_t> UserDefaultUILanguage() override { return inner_.UserDefaultUILanguage(); }
  uint16_t SystemDefaultLangID() override { return inner_.SystemDefaultLangID(); }
  uint16_t SystemDefaultUILanguage() override { return inner_.SystemDefaultUILanguage(); }
  int GetSystemMetrics(int index) override {
    if (gate_.Fails(L"GetSystemMetrics", std::to_wstring(index), false)) return 0;
    return inner_.GetSystemMetrics(index);
  }
  std::wstring DecodeAnsi(std::string_view bytes) override {
    if (gate_.Fails(L"DecodeAnsi", L"", false, kErrorInvalidParameter)) return std::wstring();
    return inner_.DecodeAnsi(bytes);
  }

 private:
  template <typename Read>
  std::wstring Folder(const wchar_t* operation, Read read) {
    if (gate_.Fails(operation, L"", false)) return std::wstring();
    return read();
  }

  SystemInfo& inner_;
  Gate gate_;
};

// The account lacks the shutdown privilege: the restart is refused.
class FaultyShutdown final : public Shutdown {
 public:
  FaultyShutdown(Shutdown& inner, Gate gate) : inner_(inner), gate_(gate) {}
  RestartAttempt RestartWithPrivilege() override {
    if (gate_.Fails(L"RestartWithPrivilege", L"", true, kErrorPrivilegeNotHeld)) {
      return RestartAttempt{0, kErrorNotAllAssigned, false, kErrorPrivilegeNotHeld};
    }
    return inner_.RestartWithPrivilege();
  }

 private:
  Shutdown& inner_;
  Gate gate_;
};

}  // namespace

const wchar_t* FaultPortName(FaultPort port) {
  switch (port) {
    case FaultPort::Registry: return L"registry";
    case FaultPort::Files: return L"files";
    case FaultPort::Processes: return L"processes";
    case FaultPort::Devices: return L"devices";
    case FaultPort::Wmi: return L"wmi";
    case FaultPort::SystemInfo: return L"system";
    case FaultPort::Shutdown: return L"shutdown";
  }
  return L"?";
}

bool FailKthCall::Fails(const PortCall& call) {
  std::lock_guard lock(mutex_);
  const uint64_t n = ++calls_[Index(call.port)];
  if (call.port != port_ || n != k_) return false;
  failed_ = true;
  failedCall_ = call;
  return true;
}

uint64_t FailKthCall::Calls(FaultPort port) const {
  std::lock_guard lock(mutex_);
  return calls_[Index(port)];
}

bool FailKthCall::Failed() const {
  std::lock_guard lock(mutex_);
  return failed_;
}

PortCall FailKthCall::FailedCall() const {
  std::lock_guard lock(mutex_);
  return failedCall_;
}

bool PowerCut::Fails(const PortCall& call) {
  if (!call.changesMachine) return false;
  std::lock_guard lock(mutex_);
  if (cut_) return true;
  if (made_.size() < allowed_) {
    made_.push_back(call);
    return false;
  }
  cut_ = true;
  firstLost_ = call;
  return true;
}

uint64_t PowerCut::Changes() const {
  std::lock_guard lock(mutex_);
  return made_.size();
}

std::vector<PortCall> PowerCut::MadeChanges() const {
  std::lock_guard lock(mutex_);
  return made_;
}

bool PowerCut::Cut() const {
  std::lock_guard lock(mutex_);
  return cut_;
}

PortCall PowerCut::FirstLostChange() const {
  std::lock_guard lock(mutex_);
  return firstLost_;
}

struct FaultyPlatform::Ports {
  Ports(SimMachine& m, FaultPlan& plan)
      : registry(m.registry, Gate(plan, m.errors, FaultPort::Registry)),
        files(m.files, Gate(plan, m.errors, FaultPort::Files)),
        processes(m.processes, Gate(plan, m.errors, FaultPort::Processes)),
        devices(m.devices, Gate(plan, m.errors, FaultPort::Devices)),
        wmi(m.wmi, Gate(plan, m.errors, FaultPort::Wmi)),
        system(m.system, Gate(plan, m.errors, FaultPort::SystemInfo)),
        shutdown(m.shutdown, Gate(plan, m.errors, FaultPort::Shutdown)) {}
  FaultyRegistry registry;
  FaultyFiles files;
  FaultyProcesses processes;
  FaultyDevices devices;
  FaultyWmi wmi;
  FaultySystemInfo system;
  FaultyShutdown shutdown;
};

FaultyPlatform::FaultyPlatform(SimMachine& machine, FaultPlan& plan)
    : ports_(std::make_unique<Ports>(machine, plan)), platform_(machine.platform()) {
  platform_.registry = &ports_->registry;
  platform_.files = &ports_->files;
  platform_.processes = &ports_->processes;
  platform_.devices = &ports_->devices;
  platform_.wmi = &ports_->wmi;
  platform_.system = &ports_->system;
  platform_.shutdown = &ports_->shutdown;
}

FaultyPlatform::~FaultyPlatform() = default;

}  // namespace quorvel::sim
