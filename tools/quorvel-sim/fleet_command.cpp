#include "fleet_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "fleet_catalog.h"
#include "fleet_matrix.h"
#include "fleet_options.h"
#include "fleet_output.h"
#include "fleet_processes.h"
#include "fleet_report.h"
#include "fleet_report_common.h"
#include "fleet_run_reader.h"
#include "ini/ini_document.h"
#include "platform/sim/sim_machine.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

// Every profile of the folder, by name.
std::vector<FleetMachine> MachinesOfFolder(const fs::path& folder) {
  std::vector<fs::path> profiles;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    if (extension == ".ini" && !entry.is_directory(ec)) profiles.push_back(entry.path());
  }
  std::sort(profiles.begin(), profiles.end());
  std::vector<FleetMachine> machines;
  for (const auto& profile : profiles) {
    FleetMachine machine;
    machine.index = static_cast<int>(machines.size());
    machine.name = profile.stem().string();
    machine.profile = profile.string();
    machines.push_back(machine);
  }
  return machines;
}

// The matrix's machines, each with the bytes of its profile, which is to be
// written into folder under the machine's profile name before it runs.
bool MachinesOfMatrix(const std::vector<std::string>& words, const fs::path& folder, std::vector<FleetMachine>& machines,
                      std::vector<std::string>& profileBytes) {
  MatrixAxes axes;
  std::string error;
  if (!ParseMatrixAxes(words, axes, error)) return Say(error), false;
  std::error_code ec;
  if (!fs::is_regular_file(axes.base, ec)) return Say("matrix base profile " + axes.base.string() + " not found"), false;
  const std::wstring baseText = DecodeIniBytes(ReadBytes(axes.base));
  // The base's word size: 64-bit unless its [OS] says Wow64=0 (or leaves it empty).
  const IniDocument base = IniDocument::Parse(baseText);
  const std::optional<std::wstring> wow64 = base.Find(L"OS", L"Wow64");
  axes.baseIs64 = !wow64 || TrimWhite(*wow64) == L"1";
  const fs::path baseFolder = fs::absolute(axes.base).parent_path();
  fs::create_directories(folder, ec);
  if (ec) return Say("cannot create " + folder.string() + ": " + ec.message()), false;
  for (const MatrixMachine& m : ExpandMatrix(axes)) {
    FleetMachine machine;
    machine.index = static_cast<int>(machines.size());
    machine.name = m.name;
    machine.axes = m.axes;
    machine.profile = (folder / ("machine-" + std::to_string(machine.index) + ".ini")).string();
    // UTF-8 with its mark: the profile reader takes it so, whatever the base was written in.
    profileBytes.push_back("\xEF\xBB\xBF" + ToUtf8(MatrixProfileText(baseText, baseFolder, m)));
    machines.push_back(machine);
  }
  if (machines.empty()) return Say("the matrix makes no machine that exists"), false;
  return true;
}

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// The work of one machine on one medium: two steps of its process.
struct MediumRuns {
  size_t evaluate = 0, install = 0;
  fs::path folder, evaluateRoot, installRoot;
};

void AddRuns(const FleetOptions& options, const fs::path& medium, const FleetMachine& machine, const fs::path& folder,
             std::vector<FleetStep>& steps, MediumRuns& runs) {
  runs.folder = folder;
  runs.evaluateRoot = folder / "evaluate";
  runs.installRoot = folder / "install";
  FleetStep evaluate;
  evaluate.args = {"evaluate", "--medium", medium.string(), "--machine", machine.profile, "--root", runs.evaluateRoot.string()};
  evaluate.out = folder / "evaluate.json";
  evaluate.err = folder / "evaluate.err";
  runs.evaluate = steps.size();
  steps.push_back(evaluate);
  // Without --install the first start alone: the window's rows with their
  // ticks, and the question before installing answered no.
  FleetStep install;
  install.args = {"install", "--medium", medium.string(), "--machine", machine.profile, "--root", runs.installRoot.string()};
  if (!options.install) install.args.insert(install.args.end(), {"--answer-install", "no"});
  install.out = folder / "install.json";
  install.err = folder / "install.err";
  runs.install = steps.size();
  steps.push_back(install);
}

// "quorvel-sim fleet: 12/600 machines, 1 did not run" on a terminal, one line rewritten.
class Progress {
 public:
  explicit Progress(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) != 0) { Show(); }
  void MachineDone(bool failed) {
    ++done_;
    if (failed) ++failed_;
    Show();
  }
  void Done() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  void Show() {
    if (!shown_) return;
    std::fprintf(stderr, "\rquorvel-sim fleet: %zu/%zu machines", done_, total_);
    if (failed_ > 0) std::fprintf(stderr, ", %zu did not run", failed_);
    std::fflush(stderr);
  }
  size_t total_, done_ = 0, failed_ = 0;
  bool shown_;
};

// Where the machines' drives go when nobody names a place: TMPDIR when set,
// else memory (/dev/shm) where there is one. The drives are scratch, read
// once and removed, and many processes creating and removing files at once
// on a journalled disk wait for each other: on a shared machine a fleet in
// /tmp on disk ran slower with 8 jobs than with one.
fs::path ScratchParent() {
  std::error_code ec;
  const char* tmpdir = std::getenv("TMPDIR");
  if ((tmpdir == nullptr || *tmpdir == '\0') && fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  return fs::temp_directory_path(ec);
}

// A folder for the machines' drives: the one given, or a new temporary one
// that goes when the fleet ends.
class WorkFolder {
 public:
  bool Open(const fs::path& given) {
    if (!given.empty()) {
      path_ = given;
      std::error_code ec;
      fs::create_directories(path_, ec);
      if (ec) return Say("cannot create " + path_.string() + ": " + ec.message()), false;
      return true;
    }
    std::string pattern = (ScratchParent() / "quorvel-fleet-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return Say("cannot create a temporary folder"), false;
    path_ = pattern;
    temporary_ = true;
    return true;
  }
  ~WorkFolder() {
    std::error_code ec;
    if (temporary_) fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }
  bool temporary() const { return temporary_; }

 private:
  fs::path path_;
  bool temporary_ = false;
};


int RunFleet(const FleetOptions& options) {
  WorkFolder work;
  if (!work.Open(options.root)) return 2;
  // The fleet reads the catalog and the base profile as a machine reads them
  // (ANSI text in the machine's code page).
  sim::SimMachine reader(work.path() / "reader");
  ScopedPlatform platform(reader.platform());
  std::vector<FleetMachine> machines;
  std::vector<std::string> profileBytes;  // with --matrix: by machine index
  if (!options.machines.empty()) {
    machines = MachinesOfFolder(options.machines);
    if (machines.empty()) return Say("no machine profile (*.ini) in " + options.machines.string()), 2;
  } else if (!MachinesOfMatrix(options.matrix, work.path() / "profiles", machines, profileBytes)) {
    return 2;
  }
  FleetReport report;
  report.medium = options.medium.string();
  report.baselineMedium = options.baseline.string();
  report.install = options.install;
  report.machineCount = static_cast<int>(machines.size());
  if (options.shardCount > 0) {
    report.shard = std::to_string(options.shardIndex) + "/" + std::to_string(options.shardCount);
    std::vector<FleetMachine> share;
    for (const auto& machine : machines) {
      if (machine.index % options.shardCount == options.shardIndex - 1) share.push_back(machine);
    }
    machines = share;
  }

  std::vector<FleetMachineProcess> processes(machines.size());
  std::vector<MediumRuns> runs(machines.size()), baselineRuns(machines.size());
  std::vector<fs::path> folders;
  for (size_t m = 0; m < machines.size(); ++m) {
    folders.push_back(work.path() / ("machine-" + std::to_string(machines[m].index)));
    AddRuns(options, options.medium, machines[m], folders[m] / "medium", processes[m].steps, runs[m]);
    if (!options.baseline.empty()) {
      AddRuns(options, options.baseline, machines[m], folders[m] / "baseline", processes[m].steps, baselineRuns[m]);
    }
    processes[m].status = folders[m] / "steps.txt";
  }

  const auto scopes = ReadCatalogScopes(options.medium);
  const auto baselineScopes = options.baseline.empty() ? decltype(scopes)() : ReadCatalogScopes(options.baseline);
  const auto read = [&](const std::vector<FleetStep>& steps, const MediumRuns& r,
                        const std::map<int, CatalogItemScope>& s) {
    return ReadFleetRun(FleetRunFiles{&steps[r.evaluate], &steps[r.install], r.installRoot, options.install}, s);
  };
  report.machines.resize(machines.size());
  Progress progress(machines.size());
  std::mutex progressMutex;  // machines end on several threads at once
  // A machine is read as soon as its process has ended, while the others
  // still run, and its drives go then when nobody asked to keep them.
  // A machine's profile and folders are made by the thread that runs it, as
  // it is about to: made all at first, they held up the start of the fleet.
  const auto prepare = [&](size_t m) -> std::string {
    std::error_code ec;
    if (!profileBytes.empty() && !WriteBytes(machines[m].profile, profileBytes[machines[m].index])) {
      return "cannot write " + machines[m].profile;
    }
    for (const MediumRuns* r : {&runs[m], &baselineRuns[m]}) {
      if (r->folder.empty()) continue;
      fs::create_directories(r->folder, ec);
      if (ec) return "cannot create " + r->folder.string() + ": " + ec.message();
    }
    return std::string();
  };
  RunMachineProcesses(OwnProgramFile(), processes, options.jobs > 0 ? options.jobs : DefaultJobs(), prepare, [&](size_t m) {
    FleetMachineResult& result = report.machines[m];
    result.machine = machines[m];
    result.run = read(processes[m].steps, runs[m], scopes);
    if (!options.baseline.empty()) result.baseline = read(processes[m].steps, baselineRuns[m], baselineScopes);
    if (work.temporary()) {
      std::error_code ec;
      fs::remove_all(folders[m], ec);
    }
    std::lock_guard<std::mutex> lock(progressMutex);
    progress.MachineDone(!result.run.ran || (result.baseline && !result.baseline->ran));
  });
  progress.Done();
  for (const FleetMachineResult& result : report.machines) {
    if (!result.run.ran) Say(result.machine.name + " (" + result.machine.profile + "): did not run: " + result.run.error);
    if (result.baseline && !result.baseline->ran) {
      Say(result.machine.name + " (" + result.machine.profile + "): did not run on the baseline medium: " +
          result.baseline->error);
    }
  }
  for (const auto& [warning, count] : CollectWarnings(report.machines)) {
    Say("warning (" + std::to_string(count) + " machine" + (count == 1 ? "" : "s") + "): " + warning);
  }
  report.items = CollectItems(report.machines);
  if (!Deliver(report, options)) return 1;
  const int failed = FailedMachines(report);
  if (failed > 0) Say(std::to_string(failed) + " of " + std::to_string(report.machines.size()) + " machines did not run");
  return failed == 0 ? 0 : 1;
}

}  // namespace

int RunFleetCommand(const std::vector<std::string>& args) {
  const bool merge = !args.empty() && args[0] == "merge";
  FleetOptions options;
  if (!ParseFleetOptions(merge ? std::vector<std::string>(args.begin() + 1, args.end()) : args, merge, options)) return 2;
  return merge ? RunMerge(options) : RunFleet(options);
}

}  // namespace quorvel::sim_tool
