/*
 * Generates a synthetic medium in a temporary folder, builds a simulated machine on it and hands
 * out windows prepared for the evaluation. OfItems makes or finds the machine, a Use then installs
 * it as the platform and constructs a main window once, and FreshWindow is called within that Use
 * for each evaluation. The log helpers work on the host file under the same folder.
 */
#include "synthetic_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <system_error>

#include "ini/ini_cache.h"
#include "shell/needing_path.h"
#include "shell/pipeline.h"
#include "shell/window_construction.h"
#include "simulation/machine_profile.h"
#include "synthetic_medium.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::bench {
namespace {

constexpr wchar_t kProgramPath[] = L"D:\\Quorvel.exe";

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-bench: %s\n", message.c_str());
  std::exit(2);
}

const DisplayVariant& VariantOf(const sim::SimMachine& machine) {
  const ScreenInfo& screen = machine.system.screen;
  return ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height);
}

}  // namespace

SyntheticMachine& SyntheticMachine::OfItems(int items) {
  // Machines stay here until the process exits, when their destructors remove the folders;
  // references handed out remain valid until then.
  static std::map<int, std::unique_ptr<SyntheticMachine>> machines;
  auto& machine = machines[items];
  if (!machine) machine.reset(new SyntheticMachine(items));
  return *machine;
}

SyntheticMachine::SyntheticMachine(int items) {
  // The process ID and the item count keep parallel runs and different sizes out of each other's
  // folders.
  folder_ = fs::temp_directory_path() / ("quorvel-bench-" + std::to_string(getpid()) + "-" + std::to_string(items));
  generator::SyntheticSizes sizes;
  sizes.items = items;
  // 2,000 items give 500 devices and 2,000 uninstall keys.
  sizes.devices = items / 4;
  sizes.uninstallKeys = items;
  generator::SyntheticFiles files;
  std::string reason;
  if (!generator::WriteSyntheticMedium(folder_, sizes, files, reason)) Fail(reason);
  catalog_ = files.catalog;

  machine_ = std::make_unique<sim::SimMachine>(folder_ / "root");
  std::error_code ec;
  fs::create_directories(folder_ / "root" / "C" / "Windows", ec);
  ScopedPlatform platform(machine_->platform());
  machine_->clock.Set(LocalTime{2012, 3, 7, 9, 5, 3, 0});
  machine_->files.MapDrive(L'D', files.medium);
  // The program's path lies on D:, the drive just mapped to the generated medium.
  machine_->system.moduleFileName = kProgramPath;
  std::wstring error;
  if (!sim::LoadMachineProfile(files.profile, *machine_, &error)) Fail(ToUtf8(error));
}

// The error code keeps a failed removal from throwing out of the destructor.
SyntheticMachine::~SyntheticMachine() {
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

// platform_ is initialised before the body runs, so the window below is constructed on this
// machine; the window itself is discarded at the end.
SyntheticMachine::Use::Use(SyntheticMachine& machine) : platform_(machine.machine_->platform()) {
  // The device table and the log are process-wide: each use builds its own.
  MainWindowState window(VariantOf(*machine.machine_));
  ConstructMainWindow(window);
}

std::unique_ptr<MainWindowState> SyntheticMachine::FreshWindow() {
  // Installing the platform again makes the parse cache start over; asking it
  // for nothing drops the old parses here rather than in the measured work.
  ScopedPlatform again(machine_->platform());
  LoadIniFile(L"");
  auto window = std::make_unique<MainWindowState>(VariantOf(*machine_));
  InitVariables(*window);
  // The command line holds the program's path alone, with no options.
  Get_Cmd_Line_Param(*window, {kProgramPath});
  GetAllNeedingPath(*window);
  return window;
}

uintmax_t SyntheticMachine::CatalogBytes() const {
  std::error_code ec;
  return fs::file_size(catalog_, ec);
}

fs::path SyntheticMachine::MainLogHostPath() const { return folder_ / "root" / "C" / "Windows" / "MvCDProc.log"; }

void SyntheticMachine::EmptyMainLog() const {
  std::error_code ec;
  // Cutting to two bytes keeps the mark already in the file, so the log must have been started by
  // a Use; on a missing file the error is ignored.
  fs::resize_file(MainLogHostPath(), 2, ec);
}

}  // namespace quorvel::bench
