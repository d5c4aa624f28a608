/*
 * Lists which items of a medium's catalog suit a chosen model, word size, OS and language, with no
 * machine profile needed. The options supply those values, a simulated machine gets the medium as
 * drive D:, and the window state is built as for a real start. The chosen values then replace
 * those in the window, the items are loaded, and two checks mark each for OS and language.
 * Printing works from that window state alone, so loading and checking must be finished before it
 * starts.
 */
#include "catalog_command.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>

#include "catalog/catalog_loader.h"
#include "catalog/software_catalog.h"
#include "catalog/value_rule.h"
#include "ini/ini_cache.h"
#include "log/log.h"
#include "main_log_check.h"
#include "medium_check.h"
#include "machine_options.h"
#include "platform/sim/sim_machine.h"
#include "probe/suitability.h"
#include "shell/needing_path.h"
#include "shell/window_construction.h"
#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim_tool {
namespace {

// Only the medium has to be given. An empty root is filled in by ParseOptions, and an absent model
// is taken from the catalog by RunCatalogCommand.
struct Options {
  fs::path medium;
  fs::path root;
  std::optional<std::wstring> model;
  bool is64 = true;
  std::wstring language = L"0409";
  std::wstring osVersion = L"WNT_6.1_PROFESSIONAL";
};

// Takes the words strictly in pairs, so a name in last place fails for want of a value before
// anyone asks whether the name is known. An option given twice keeps its last value.
bool ParseOptions(const std::vector<std::string>& args, Options& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (i + 1 >= args.size()) {
      std::fprintf(stderr, "quorvel-sim: %s needs a value\n", name.c_str());
      return false;
    }
    const std::string value = args[++i];
    if (name == "--medium") {
      options.medium = value;
    } else if (name == "--root") {
      options.root = value;
    } else if (name == "--model") {
      options.model = FromUtf8(value);
    } else if (name == "--bits" && (value == "32" || value == "64")) {
      // The value is part of the condition: "--bits 16" matches no branch and ends in the last
      // one, which is why that message speaks of an option or value.
      options.is64 = value == "64";
    } else if (name == "--lang") {
      options.language = FromUtf8(value);
    } else if (name == "--os") {
      options.osVersion = FromUtf8(value);
    } else {
      std::fprintf(stderr, "quorvel-sim: unknown option or value: %s %s\n", name.c_str(), value.c_str());
      return false;
    }
  }
  if (options.medium.empty()) {
    std::fputs("quorvel-sim: --medium DIR is required\n", stderr);
    return false;
  }
  std::error_code ec;
  // With ec, a path that does not exist gives false and the message below instead of an exception.
  if (!fs::is_directory(options.medium, ec)) {
    std::fprintf(stderr, "quorvel-sim: medium %s is not a folder\n", options.medium.string().c_str());
    return false;
  }
  if (options.root.empty()) {
    // The process id keeps runs going on at the same time from sharing one simulated drive.
    options.root = fs::temp_directory_path() / ("quorvel-sim-" + std::to_string(getpid()));
  }
  return true;
}

const wchar_t* TypeName(int type) {
  switch (type) {
    case kTypeDriver: return L"driver";
    case kTypeRecommendedApplication: return L"recommended";
    case kTypeOptionalApplication: return L"optional";
    case kTypeHotfix: return L"hotfix";
    default: return L"wrong item";
  }
}

void Print(const std::wstring& text) { std::fputs(ToUtf8(text).c_str(), stdout); }

void PrintItem(const CItem& item) {
  Print(FormatW(L"  Item_%-4d %-12ls %-40ls %ls\n", item.GetItemNo(), TypeName(item.GetType()),
                item.GetTitle().c_str(), item.GetDisplayVersion().c_str()));
  for (const CHW_ID* id = item.GetHWIDList(); id != nullptr; id = id->m_pNext.get()) {
    Print(FormatW(L"             hardware %d: %ls\n", id->m_nIndex, id->m_sHWID.str().c_str()));
  }
}

// Reads flags only, so it is of use after both Verify passes in RunCatalogCommand.
bool Suits(const CItem& item) { return item.GetIsOSVersionAppropriate() && item.GetIsLanguageIDAppropriate(); }

// Tests the same two flags as Suits, so the text is empty exactly when Suits is true. An item that
// fails both gets both reasons, joined by "; ".
std::wstring WhyNotSuitable(const CItem& item, const MainWindowState& window) {
  std::wstring why;
  if (!item.GetIsOSVersionAppropriate()) {
    why = L"OS_Version " + TrimWhite(item.m_sOSVersion.str()) + L" does not name the OS tag " +
          (window.m_szOSTag.empty() ? std::wstring(L"(none)") : window.m_szOSTag);
  }
  if (!item.GetIsLanguageIDAppropriate()) {
    if (!why.empty()) why += L"; ";
    why += L"Language_ID does not name the language tag " +
           (window.m_szOSLanguageTag.empty() ? std::wstring(L"(none)") : window.m_szOSLanguageTag);
  }
  return why;
}

// Goes over the items in three groups: suitable ones under their catalog, suitable ones whose
// catalog name matches no catalog in the list, and unsuitable ones with the reason. The first
// group fills the map by which the second leaves out what is already printed.
void PrintCatalog(const MainWindowState& window) {
  Print(FormatW(L"model %ls, %ls, %d-bit, language %ls (tag %ls), OS tag %ls\n", window.m_strDMIModel.c_str(),
                window.m_szOSVersion.c_str(), window.m_bIs64BitOS ? 64 : 32, window.m_szUILanguageCode.c_str(),
                window.m_szOSLanguageTag.c_str(), window.m_szOSTag.c_str()));
  size_t suitable = 0;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) suitable += Suits(*item);
  Print(FormatW(L"%zu of %d catalog items suit this model and word size, %zu of them this OS and language\n",
                window.m_items.Size(), window.m_nItemQuantity, suitable));
  Print(L"not looked at: the machine's hardware, what it has installed and the catalog's dependency rules "
        L"(quorvel-sim evaluate does, on a machine profile)\n");
  // Keyed by item number; only the presence of a key is asked for later, not its value.
  std::map<std::wstring, bool> listed;
  for (const CCatalog* catalog = window.m_pCatalogList.get(); catalog != nullptr; catalog = catalog->GetNext()) {
    Print(L"\n[" + catalog->GetName() + L"]\n");
    for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
      if (item->GetCatalog() != catalog->GetName() || !Suits(*item)) continue;
      PrintItem(*item);
      listed[std::to_wstring(item->GetItemNo())] = true;
    }
  }
  bool header = false;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (listed.count(std::to_wstring(item->GetItemNo())) || !Suits(*item)) continue;
    // The heading waits for the first item, so an empty group prints nothing at all.
    if (!header) Print(L"\n[no software catalog: never listed]\n");
    header = true;
    PrintItem(*item);
  }
  header = false;
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    if (Suits(*item)) continue;
    if (!header) Print(L"\n[not offered on this OS or in this language]\n");
    header = true;
    PrintItem(*item);
    Print(L"             " + WhyNotSuitable(*item, window) + L"\n");
  }
}

}  // namespace

int RunCatalogCommand(const std::vector<std::string>& args) {
  Options options;
  if (!ParseOptions(args, options)) return 2;
  std::error_code ec;
  // The main log whose path is printed at the end lies in this folder.
  fs::create_directories(options.root / "C" / "Windows", ec);

  sim::SimMachine machine(options.root);
  machine.clock.Set(HostLocalTime());
  machine.files.MapDrive(L'D', fs::absolute(options.medium));
  // Looks through the machine's own files, so drive D: has to be mapped first. An empty text means
  // there is no problem.
  if (const std::string problem = CatalogProblem(machine.files); !problem.empty()) {
    std::fprintf(stderr, "quorvel-sim: medium %s %s\n", options.medium.string().c_str(), problem.c_str());
    return 2;
  }
  // Declared after machine, and so destroyed before the machine it refers to.
  ScopedPlatform platform(machine.platform());

  MainWindowState window(ChooseDisplayVariant(machine.system.screen.dpiX, machine.system.screen.dpiY,
                                              machine.system.screen.width, machine.system.screen.height));
  // Set up before the window's construction and asked for a problem only after the last log write,
  // so that it spans the whole run.
  const MainLogCheck mainLog(machine.files);
  ConstructMainWindow(window);
  GetAllNeedingPath(window);
  // Set after construction and path finding, so that the chosen values are the ones that stand,
  // and before GetAllItem, since the loaded items depend on model and word size.
  window.m_szOSVersion = options.osVersion;
  window.m_bIs64BitOS = options.is64;
  window.m_szUILanguageCode = options.language;
  if (options.model) {
    window.m_strDMIModel = *options.model;
  } else {
    const auto catalog = LoadIniFile(window.m_szCatalogFilePath);
    std::vector<std::wstring> models;
    // The first model of the list is the default: "ab12,cd34" becomes AB12 and CD34, and AB12 is
    // used. A name given with --model is passed on as typed, without this change to capitals.
    SplitByDelimiter(models, ToUpper(ReadCatalogValue(catalog.get(), L"Driver_CD", L"Model")), L',');
    // "Model=," lists no element at all.
    if (models.empty()) {
      std::fputs("quorvel-sim: Lib\\Omnirun.ini [Driver_CD] Model names no model; give one with --model\n", stderr);
      return 2;
    }
    window.m_strDMIModel = models.front();
  }
  GetAllItem(window);
  GetCatalogItem(window);
  // Both checks mark items that are already in the window's list, so they follow the loading.
  VerifyAllItemsOSVersionAppropriate(window);
  VerifyAllItemsLanguageIDAppropriate(window);
  WriteLogLine(MainLogPath(), window.m_sStartBanner);
  AppendLogText(L"\r\n");
  // A log that could not be written is only a warning; the listing still follows and the exit code
  // stays 0.
  if (const std::string problem = mainLog.Problem(); !problem.empty()) {
    std::fprintf(stderr, "quorvel-sim: warning: the main log C:\\Windows\\MvCDProc.log (%s) was not written: %s; the "
                 "program went on without it\n", mainLog.HostPath().string().c_str(), problem.c_str());
  }

  PrintCatalog(window);
  Print(L"\nmain log: " + FromUtf8((options.root / "C" / "Windows" / "MvCDProc.log").string()) + L"\n");
  return 0;
}

}  // namespace quorvel::sim_tool
