/*
 * Turns one simulated start of the program into a JSON report on stdout, with warnings kept apart
 * on stderr. The options and profile set up the machine, the pipeline fills the window state, and
 * the helpers translate that state into words without changing it. The gate's outcome is worked
 * out from the message boxes, and each item's reason from the window's rows first and the item's
 * flags second. The log is closed and checked before the report is written, and recorded log
 * writes are saved last.
 */
#include "evaluate_command.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "json_writer.h"
#include "machine_options.h"
#include "log/log.h"
#include "main_log_check.h"
#include "medium_check.h"
#include "platform/sim/sim_machine.h"
#include "probe/os_info.h"
#include "shell/pipeline.h"
#include "shell/window_construction.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

void Warn(const std::string& message) { std::fprintf(stderr, "quorvel-sim evaluate: warning: %s\n", message.c_str()); }

const wchar_t* TypeWord(int type) {
  switch (type) {
    case kTypeDriver: return L"DRIVER";
    case kTypeRecommendedApplication: return L"RECOMMENDED_APPLICATION";
    case kTypeOptionalApplication: return L"OPTIONAL_APPLICATION";
    case kTypeHotfix: return L"HOTFIX";
    default: return L"WRONG_ITEM";
  }
}

// Any status other than the three named ones is reported as an error.
const wchar_t* StatusWord(int status) {
  switch (status) {
    case VER_COMPARE_SAME: return L"Same";
    case VER_COMPARE_INI_NEWER: return L"Ini newer";
    case VER_COMPARE_REGISTRY_NEWER: return L"Registry newer";
    default: return L"Error";
  }
}

// Why an item has no row in the window's list; empty when it has one.
std::wstring WhyNotOffered(const CItem& item, const MainWindowState& window, const std::wstring& refused) {
  // A refusal outranks everything about the item itself, so on a refused machine each item carries
  // the same reason.
  if (!refused.empty()) return L"the program refused the machine: " + refused;
  // A row in the list settles the matter: the flags below are looked at only for an item without
  // one.
  for (const ListRow& row : window.m_listctrl.rows) {
    if (row.itemNo == item.GetItemNo()) return std::wstring();
  }
  // Only the first reason that applies is given, so the order matters: an item for another OS
  // whose hardware is also absent is reported for its OS.
  if (!item.GetIsOSVersionAppropriate()) return L"not for this OS (OS_Version)";
  if (!item.GetIsLanguageIDAppropriate()) return L"not in this language (Language_ID)";
  if (item.GetIsInstalledOnMachine() && !item.GetIsIniNewer()) return L"installed, and the medium's is not newer";
  if (!item.GetIsDeviceExist()) return L"its hardware is not present";
  return L"not listed (the catalog's rules or the item's state hide it)";
}

// "offered" and "notOffered" both come from whyNotOffered, so they cannot disagree: an empty text
// gives true and null, any other gives false and the text.
void WriteItem(JsonWriter& json, const CItem& item, const std::wstring& whyNotOffered) {
  json.BeginObject();
  json.Int("number", item.GetItemNo());
  json.Bool("offered", whyNotOffered.empty());
  if (whyNotOffered.empty()) json.Null("notOffered"); else json.String("notOffered", whyNotOffered);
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
  // Boxes that came after the quit message do not count. With 3 boxes and a count of 2 at the
  // quit, boxes[1] is the answer; without a recorded quit the last box is.
  const size_t shown = view.BoxCountAtQuit().value_or(boxes.size());
  // The range test keeps the index valid: with no box shown, the outcome is the plain word
  // "refused".
  return shown > 0 && shown <= boxes.size() ? boxes[shown - 1].text : L"refused";
}

}  // namespace

int RunEvaluateCommand(const std::vector<std::string>& args) {
  MachineOptions options;
  std::filesystem::path logWrites;
  // An option of this command alone, handed to the shared parser together with its handler. The
  // handler returns false for an empty value, as an empty path below means that nothing is
  // recorded.
  const std::map<std::string, OptionValue> own = {
      {"--record-log-writes", [&](const std::string& value) {
         logWrites = value;
         return !value.empty();
       }},
  };
  if (!ParseMachineOptions("evaluate", args, options, own)) return 2;

  sim::SimMachine machine(options.root);
  ScopedPlatform platform(machine.platform());  // the profile's ANSI text is read as the machine reads it
  if (!SetUpMachine("evaluate", options, machine)) return 2;

  // Taken only after SetUpMachine, because the window's display variant is fixed from it at
  // construction.
  const ScreenInfo screen = machine.system.screen;
  MainWindowState window(ChooseDisplayVariant(screen.dpiX, screen.dpiY, screen.width, screen.height));
  const MainLogCheck mainLog(machine.files);
  // Recording starts before the window is constructed, so that log lines from construction on are
  // caught.
  if (!logWrites.empty()) machine.files.RecordAppends(mainLog.HostPath());
  ConstructMainWindow(window);
  // The program's own path comes first, as on a real command line, followed by the words meant for
  // the program.
  std::vector<std::wstring> arguments{kProgramPath};
  arguments.insert(arguments.end(), options.programWords.begin(), options.programWords.end());
  // A refused machine does not end the command: served only changes the gate's text and the items'
  // reasons, and the report is written all the same.
  const bool served = RunInitialisationPipeline(window, arguments);
  // The run ends here, before the window would be shown; the closing banner
  // keeps successive runs apart in the log, as at the end of a real run.
  WriteLogLine(MainLogPath(), window.m_sStartBanner);
  AppendLogText(L"\r\n");
  for (const std::string& warning : MissingProgramWarnings(machine.files, window)) Warn(warning);
  // Asked after the closing banner, the last write to the log in this run.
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
  // Elements of an array have no key, hence the null name.
  for (const auto& text : machine.view.BoxTexts()) json.String(nullptr, text);
  json.EndArray();
  json.BeginArray("items");
  // A 2,000-item report is a megabyte: it goes out as it is written.
  constexpr size_t kFlushBytes = 64 * 1024;
  // Empty for a served machine, which lets WhyNotOffered go on to the item's own state.
  const std::wstring refused = served ? std::wstring() : GateOutcome(served, machine.view);
  for (const CItem* item = window.m_items.Head(); item != nullptr; item = item->GetNext()) {
    WriteItem(json, *item, WhyNotOffered(*item, window, refused));
    // Tested between items, so the text held can pass 65,536 bytes by part of an item.
    if (json.Size() >= kFlushBytes) json.Flush(stdout);
  }
  json.EndArray();
  json.EndObject();
  json.Flush(stdout);
  std::fputc('\n', stdout);
  // The report is already complete on stdout here; a failure to save the recorded writes shows
  // only in the warning and exit code 1.
  if (!logWrites.empty() && !WriteRecordedAppends(logWrites, machine.files.RecordedAppends())) {
    Warn("cannot write " + logWrites.string());
    return 1;
  }
  return 0;
}

}  // namespace quorvel::sim_tool
