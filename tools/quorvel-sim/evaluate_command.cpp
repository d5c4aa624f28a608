#include "evaluate_command.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "json_writer.h"
#include "log/log.h"
#include "main_log_check.h"
#include "medium_check.h"
#include "simulation/machine_profile.h"
#include "platform/sim/sim_machine.h"
#include "probe/os_info.h"
#include "shell/pipeline.h"
#include "shell/window_construction.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

// The medium is drive D: and the program runs from its root.
constexpr wchar_t kProgramPath[] = L"D:\\Quorvel.exe";

struct Options {
  fs::path medium;
  fs::path machine;
  fs::path root;
  std::vector<std::wstring> programWords;
};

bool Fail(const std::string& message) {
  std::fprintf(stderr, "quorvel-sim evaluate: %s\n", message.c_str());
  return false;
}

void Warn(const std::string& message) { std::fprintf(stderr, "quorvel-sim evaluate: warning: %s\n", message.c_str()); }

bool ParseOptions(const std::vector<std::string>& args, Options& options) {
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--") {
      ++i;
      break;
    }
    fs::path* target = name == "--medium" ? &options.medium
                       : name == "--machine" ? &options.machine
                       : name == "--root"    ? &options.root
                                             : nullptr;
    if (target == nullptr) break;  // the program's own command-line words start here
    if (i + 1 >= args.size()) return Fail(name + " needs a value");
    *target = args[++i];
  }
  for (; i < args.size(); ++i) options.programWords.push_back(FromUtf8(args[i]));

  if (options.medium.empty() || options.machine.empty() || options.root.empty()) {
    return Fail("--medium DIR, --machine FILE and --root DIR are all required");
  }
  std::error_code ec;
  if (!fs::is_directory(options.medium, ec)) return Fail("medium " + options.medium.string() + " is not a folder");
  if (!fs::exists(fs::symlink_status(options.machine, ec))) {
    return Fail("machine profile " + options.machine.string() + " not found");
  }
  fs::create_directories(options.root / "C" / "Windows", ec);
  if (ec) return Fail("cannot create " + (options.root / "C" / "Windows").string() + ": " + ec.message());
  return true;
}

LocalTime HostLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, 0};
}

const wchar_t* TypeWord(int type) {
  switch (type) {
    case kTypeDriver: return L"DRIVER";
    case kTypeRecommendedApplication: return L"RECOMMENDED_APPLICATION";
    case kTypeOptionalApplication: return L"OPTIONAL_APPLICATION";
    case kTypeHotfix: return L"HOTFIX";
    default: return L"WRONG_ITEM";
  }
}

const wchar_t* StatusWord(int status) {
  switch (status) {
    case VER_COMPARE_SAME: return L"Same";
    case VER_COMPARE_INI_NEWER: return L"Ini newer";
    case VER_COMPARE_REGISTRY_NEWER: return L"Registry newer";
    default: return L"Error";
  }
}

void WriteItem(JsonWriter& json, const CItem& item) {
  json.BeginObject();
  json.Int("number", item.GetItemNo());
  json.String("title", item.GetTitle());
  json.String("type", TypeWord(item.GetType()));
  json.String("catalog", item.GetCatalog());
  json.Bool("deviceExist", item.GetIsDeviceExist());
  json.Bool("iniNewer", item.GetIsIniNewer());
  json.Bool("installed", item.GetIsInstalledOnMachine());
  json.Bool("osAppropriate", item.GetIsOSVersionAppropriate());
  json.Bool("languageAppropriate", item.GetIsLanguageIDAppropriate());
  json.BeginArray("hwids");
  for (const CHW_ID* id = item.GetHWIDList(); id != nullptr; id = id->m_pNext.get()) {
    json.BeginObject();
    json.String("id", id->m_sHWID);
    json.Bool("exist", id->m_bIsExist);
    json.EndObject();
  }
  json.EndArray();
  json.BeginArray("versions");
  for (const CVersion* v = item.GetVersionList(); v != nullptr; v = v->m_pNext.get()) {
    json.BeginObject();
    json.String("version", v->m_sVersion);
    // Only a driver's entries are compared one by one; an application's or
    // hotfix's result is in "installed" and "iniNewer".
    if (item.GetType() == kTypeDriver) {
      json.String("status", StatusWord(v->m_nStatus));
    } else {
      json.Null("status");
    }
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

// What the user was told when the gate refused the machine: the last message
// box before the quit message.
std::wstring GateOutcome(bool served, const sim::SimView& view) {
  if (served) return L"pass";
  const auto boxes = view.Boxes();
  const size_t shown = view.BoxCountAtQuit().value_or(boxes.size());
  return shown > 0 && shown <= boxes.size() ? boxes[shown - 1].text : L"refused";
}

}  // namespace

int RunEvaluateCommand(const std::vector<std::string>& args) {
  Options options;
  if (!ParseOptions(args, options)) return 2;

  sim::SimMachine machine(options.root);
  machine.clock.Set(HostLocalTime());
  machine.files.MapDrive(L'D', fs::absolute(options.medium));
  machine.system.moduleFileName = kProgramPath;
  if (const std::string problem = CatalogProblem(machine.files); !problem.empty()) {
    Fail("medium " + options.medium.string() + " " + problem);
    return 2;
  }
  ScopedPlatform platform(machine.platform());  // the profile's ANSI text is read as the machine reads it
  std::wstring error;
  if (!sim::LoadMachineProfile(options.machine, machine, &error)) {
    std::fprintf(stderr, "quorvel-sim evaluate: %s\n", ToUtf8(error).c_str());
    return 2;
  }

  const ScreenInfo screen = machine.system.screen;
  MainWindowState window(ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height));
  const MainLogCheck mainLog(machine.files);
  ConstructMainWindow(window);
  std::vector<std::wstring> arguments{kProgramPath};
  arguments.insert(arguments.end(), options.programWords.begin(), options.programWords.end());
  const bool served = RunInitialisationPipeline(window, arguments);
  // The run ends here, before the window would be shown; the closing banner
  // keeps successive runs apart in the log, as at the end of a real run.
  WriteLogLine(MainLogPath(), window.m_sStartBanner);
  AppendLogText(L"\r\n");
  for (const std::string& warning : MissingProgramWarnings(machine.files, window)) Warn(warning);
  if (const std::string problem = mainLog.Problem(); !problem.empty()) {
    Warn("the main log C:\\Windows\\MvCDProc.log (" + mainLog.HostPath().string() + ") was not written: " + problem +
         "; the program went on without it");
  }

  JsonWriter json;
  json.BeginObject();
  json.String("model", window.m_strDMIModel);
  json.String("osVersion", window.m_szOSVersion);
  json.String("osTag", window.m_szOSTag);
  json.String("languageTag", window.m_szOSLanguageTag);
  json.Bool("is64", window.m_bIs64BitOS);
  json.String("gate", GateOutcome(served, machine.view));
  json.BeginArray("messageBoxes");
  for (const auto& text : machine.view.BoxTexts()) json.String(nullptr, text);
  json.EndArray();
  json.BeginArray("items");
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) WriteItem(json, *item);
  json.EndArray();
  json.EndObject();
  std::printf("%s\n", json.Text().c_str());
  return 0;
}

}  // namespace quorvel::sim_tool
