/*
 * Rebuilds the program's starts, with their items, steps, restarts and ends, from a main log or
 * from the debug log that carries the same texts. Each line loses its time prefix and goes to the
 * start-up, worker and end handlers in turn; what none of them takes is checked against the known
 * lists and otherwise counted as unknown. The handlers fill one open start, item and step, so
 * lines must come in log order. Finish closes what is still open and then gives the items their
 * titles, as a later start may supply one.
 */
#include "report/main_log_reader.h"

#include <array>

#include "report/line_fields.h"
#include "text/wide_text.h"

namespace quorvel::report {
namespace {

using std::wstring;
using std::wstring_view;

// The blank at the end belongs to the prefix, so After returns the worker's text without it.
constexpr wstring_view kWorker = L"[FirstThreadProc] ";

// Sources and line beginnings the program writes that the report reads past:
// they are the program's own, not unknown.
constexpr std::array<wstring_view, 26> kKnownSources = {
    L"[OnInitDialog]", L"[VerifyAllDevicesExistStatus]", L"[VerifyItemVersionStatusFor", L"[GetOSPlatformInfo]",
    L"[GetDMIModelName]", L"[CheckModelName]", L"[PutCtrlListItemIntoList]", L"[SetRun]", L"[CreateShowDesktop]",
    L"[ClearBe4Exit]", L"[OnBnClicked", L"[OnTimer]", L"[VerifyDriverVersion]", L"[VerifySoftwareVersion]",
    L"[GetContinueInstallList]", L"[RestartAndContinueLater]", L"[Reboot]", L"[MyPostQuitMessage]", kWorker,
    L"[CreateStartsProcess]", L"[CQuorvel", L"!![RestartAndContinueLater]", L"[Quorvel]", L"[InitDebugLog]",
    L"[CompareVerAndDate]", L"[GetWinOSVerion]"};
constexpr std::array<wstring_view, 30> kKnownBeginnings = {
    L"Version_Path is", L"Error :", L"sValueName is", L"sKeyPath is", L"WaitForSingleObject", L"Version status",
    L"Version Status", L"Chk ", L"!!! [", L"DisplayVersion", L"No subkey", L"Failed to", L"tszKey is",
    L"sRegistryVersion", L"RegQueryValueEx failed", L"Version mis-match", L"OS Display Version", L"Wrong OS or System",
    L"ModelNameFromIni", L"Get in ", L"_tcsrchr", L"subkey", L"skip check subkey", L"Version get is", L"pTempItem",
    L"Receive WM_", L"(", L"Wrong item", L"Item Name", L"sRestartInstallList"};

// Asked only about lines that no handler took. A match keeps the line out of the unknown count and
// changes nothing else.
bool IsKnownLine(wstring_view text) {
  for (wstring_view s : kKnownSources) {
    if (StartsWith(text, s)) return true;
  }
  for (wstring_view s : kKnownBeginnings) {
    if (StartsWith(text, s)) return true;
  }
  return false;
}

// Lines that can still belong to a start after its restart is prepared. In the debug log, any
// other line at that point opens a new start.
bool IsRestartTail(wstring_view text) {
  return StartsWith(text, L"[RestartAndContinueLater]") || StartsWith(text, L"!![RestartAndContinueLater]") ||
         StartsWith(text, L"[SetRun]") || StartsWith(text, L"[CreateShowDesktop]") ||
         StartsWith(text, L"sRestartInstallList") || StartsWith(text, L"RebootSystem");
}

// What the program knows of one item from its start-up probing.
struct ProbedItem {
  wstring title;
  wstring kind;  // "DRIVER" or "AP Kind"
  std::vector<wstring> hwids;
  wstring versionPath;
  int number = 0;
};

// Names the step at which a resumed item goes on; a flag outside 1 to 3 means from the beginning.
// CloseItem compares the stored name with "post-check", so the two texts must stay equal.
const wchar_t* StepOfFlag(int flag) {
  switch (flag) {
    case 1: return L"uninstall";
    case 2: return L"install";
    case 3: return L"post-check";
    default: return L"beginning";
  }
}

// Holds all state for reading one log. Line is called for each line in order, then Finish once;
// Finish moves the result out, so the reader is of no use after it.
class Reader {
 public:
  explicit Reader(bool fromDebugLog) : fromDebug_(fromDebugLog) {}

  void Line(const LogLine& line, const wstring& file) {
    const PrefixedLine split = SplitMainLogPrefix(line.text);
    wstring_view text = split.rest;
    if (fromDebug_) {
      // "[Quorvel][Notify]source -> subject": the subject is the main log's text.
      if (const auto notify = After(text, L"[Quorvel][Notify]")) {
        const size_t arrow = notify->find(L" -> ");
        // The class's trace of the log's start ends its source with a line
        // end: its subject comes on the next line.
        if (arrow == wstring_view::npos && !StartsWith(*notify, L"[CQuorvel")) return;
        // Only a [CQuorvel trace gets here without an arrow. The whole of it is then the source,
        // and the line below makes it the text.
        const wstring_view source = notify->substr(0, arrow);
        text = arrow == wstring_view::npos ? wstring_view() : notify->substr(arrow + 4);
        // A class's trace of the log's start names the display variant.
        if (StartsWith(source, L"[CQuorvel")) text = source;
        if (source == L"FirstThreadProc - GetSystemDefaultUILanguage") {
          Current().language = TrimWhite(text);
          return;
        }
      } else if (StartsWith(text, L"[Quorvel]") || StartsWith(text, L" -> ")) {
        return;  // an error trace (the system's text of a failed call), or a subject on a line of its own
      }
    }
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\r')) text.remove_suffix(1);
    // Set before Handle runs, because records opened by this line take their time from now_. A
    // line without a valid prefix keeps the time of the line before.
    if (split.stamp.known()) now_ = WithYear(split.stamp);
    if (!Handle(text, line.cutAtLimit)) {
      if (!IsKnownLine(text)) {
        ++result_.unknownCount;
        if (result_.unknown.size() < kUnknownLinesKept) result_.unknown.push_back({file, line.number, line.text});
      }
    }
    // Handle may have closed one start and opened another; the time goes to the one open now.
    if (current_ != nullptr && now_.known()) current_->lastLine = now_;
  }

  MainLogResult Finish() {
    if (current_ != nullptr) EndStart(L"log stops");
    // Must follow the last EndStart, which stores that start's probed items and learns titles from
    // its waiting rows.
    for (StartRecord& start : result_.starts) NameItems(start);
    if (uacChanged_) {
      result_.uacLeft = uacOff_ ? L"left switched off: an installation switched UAC off and no later start "
                                  L"restored it (it is restored when an installation ends or the program quits)"
                                : L"restored to the value it had before the installation";
    } else {
      result_.uacLeft = L"not changed in these logs";
    }
    result_.newHardwareLeft = newHardware_.empty() ? L"not changed in these logs" : newHardware_;
    return std::move(result_);
  }

 private:
  // Prefixes carry no year, so the banner lends its own. After a banner in month 12 of year Y, a
  // line in month 1 has the smaller month and gets Y + 1. Without a banner the year stays unknown.
  Stamp WithYear(Stamp s) const {
    if (current_ == nullptr || !current_->bannerSeen) return s;
    s.year = current_->banner.year;
    // A run that goes on past the new year.
    if (s.month < current_->banner.month) ++s.year;
    return s;
  }

  // Opens a start without a banner when none is open, as happens with the debug log or a log whose
  // first lines are lost. Code that must not create a start tests current_ instead.
  StartRecord& Current() {
    if (current_ == nullptr) OpenStart(nullptr);
    return *current_;
  }

  // Resets what belongs to a single start. Learnt titles and the UAC and pop-up state are left
  // alone because they run across starts, and EndStart has already emptied waitingRows_. Without a
  // banner the last known time stands in, but bannerSeen stays false, so WithYear takes no year
  // from it.
  void OpenStart(const Stamp* banner) {
    if (current_ != nullptr) EndStart(L"log stops");
    result_.starts.emplace_back();
    current_ = &result_.starts.back();
    item_ = nullptr;
    step_ = nullptr;
    probed_.clear();
    probedCount_ = 0;
    rows_.clear();
    passes_ = 0;
    complete_ = false;
    if (banner != nullptr) {
      current_->banner = *banner;
      current_->bannerSeen = true;
    } else {
      current_->banner = now_;
    }
  }

  // Closes what is open when a start ends; how depends on why it ended.
  void EndStart(const wstring& how) {
    StartRecord& start = *current_;
    // Only a log that stops forces UNFINISHED. For a restart, or an end already known, CloseItem
    // judges by what the log showed.
    CloseItem(how == L"log stops" ? L"UNFINISHED" : L"");
    // An end that a handler has recorded is kept. Finish passes "log stops" even for a start that
    // quit or completed.
    if (start.end.empty()) {
      start.end = how;
      if (how == L"log stops") {
        start.endText = start.installPressed || start.resumed
                            ? L"the log stops during the installation: the machine lost power or the program "
                              L"crashed or was ended"
                            : L"the log stops: the program was ended, crashed or the machine lost power";
      }
    }
    LearnWaitingRows(start);
    probedByStart_.push_back(std::move(probed_));
    probed_.clear();
    current_ = nullptr;
    item_ = nullptr;
    step_ = nullptr;
  }

  // The item's verdict when it is left: moving on, completion, restart or log end.
  void CloseItem(const wstring& forced) {
    if (item_ == nullptr) return;
    ItemRecord& item = *item_;
    // A verdict set earlier, such as RESTART or FAILED, stands. Otherwise the first reason that
    // fits decides: the log's end, a missing installer, a version match or a resume at the
    // post-check, and last DONE without proof.
    if (item.verdict.empty()) {
      if (!forced.empty()) {
        item.verdict = forced;
        item.verdictText = L"the log stops inside this item";
        if (step_ != nullptr && step_->ran && !step_->waitEnded) {
          item.verdictText += L", while its " + step_->kind + L" program ran";
        }
      } else if (installMissing_) {
        item.verdict = L"FAILED";
        item.verdictText = L"no install command, or the installer is not on the medium";
      } else if (verified_ || item.resumedAt == L"post-check") {
        item.verdict = L"DONE";
        item.verdictText = verified_ ? L"installed and verified" : L"installed and verified before the restart";
      } else {
        item.verdict = L"DONE";
        item.verdictText = L"processed; no verification is in the log";
      }
    }
    item_ = nullptr;
    step_ = nullptr;
  }

  // Returns the open item if the number fits, else closes it and opens a new one. When a resume
  // list gives no number, item 0 is opened; if Item_5 is named next while item 0 has no steps,
  // that record becomes item 5 instead of a second one being added.
  ItemRecord& ItemFor(int number) {
    StartRecord& start = Current();
    if (item_ != nullptr && (item_->number == number || (item_->number == 0 && item_->steps.empty()))) {
      if (item_->number == 0) item_->number = number;
      return *item_;
    }
    // The old item is closed before emplace_back, which may move the items and leave item_
    // pointing at freed memory.
    CloseItem(L"");
    start.items.emplace_back();
    item_ = &start.items.back();
    item_->number = number;
    item_->first = now_;
    // Both flags speak of the open item only; left set, they would pass one item's result on to
    // the next.
    verified_ = false;
    installMissing_ = false;
    step_ = nullptr;
    return *item_;
  }

  // Makes the new step the open one, to which later lines without an item number are added. The
  // reference holds until the item gets another step.
  StepRecord& NewStep(ItemRecord& item, const wchar_t* kind) {
    item.steps.emplace_back();
    step_ = &item.steps.back();
    step_->kind = kind;
    step_->started = now_;
    return *step_;
  }

  // "Item_12 - ..." gives 12. The result 0 stands for a text that names no item.
  static int ItemNumberOf(wstring_view text) {
    // "Item_N - ..." at the start.
    if (const auto rest = After(text, L"Item_")) {
      if (const auto n = LeadingNumber(*rest)) return static_cast<int>(*n);
    }
    return 0;
  }

  // Marks a restart that comes in the middle of an item. The item stays open with its verdict
  // already set, so EndStart later closes it as RESTART. For item 7 after its install the start
  // notes "Item_7 after the install". The list and the time of the restart come from a later line,
  // read in HandleEnd.
  void SetRestart(const wchar_t* afterStep) {
    StartRecord& start = Current();
    start.restart = true;
    if (item_ != nullptr) {
      item_->verdict = L"RESTART";
      item_->restartAfter = afterStep;
      item_->verdictText = wstring(L"the machine restarts after the ") + afterStep +
                           L"; the next start continues with this item";
      start.restartAfter = FormatW(L"Item_%d after the %ls", item_->number, afterStep);
    } else {
      start.restartAfter = afterStep;
    }
  }

  // A resumed start lists the items of its restart list, in list order, as
  // the rows marked as waiting: their numbers and titles pair up.
  void LearnWaitingRows(const StartRecord& start) {
    // The list "12@7@30" gives 12, 7 and 30; an @ at the very end adds nothing.
    std::vector<int> numbers;
    wstring_view list = start.waitingList;
    while (!list.empty()) {
      const size_t at = list.find(L'@');
      numbers.push_back(static_cast<int>(LeadingNumber(list.substr(0, at)).value_or(0)));
      if (at == wstring_view::npos) break;
      list.remove_prefix(at + 1);
    }
    // Pairing goes by position, so it is done only when both counts agree. One row too many or too
    // few would shift the titles onto the wrong numbers.
    if (numbers.size() == waitingRows_.size()) {
      for (size_t i = 0; i < numbers.size(); ++i) learned_.emplace_back(numbers[i], waitingRows_[i]);
    }
    waitingRows_.clear();
  }

  bool Handle(wstring_view text, bool cut);
  bool HandleWorker(wstring_view text);
  bool HandleStartup(wstring_view text);
  bool HandleEnd(wstring_view text);
  void NameItems(StartRecord& start);

  bool fromDebug_;
  MainLogResult result_;
  // These three point into the vectors of result_. Adding an element can move its neighbours, so
  // each pointer is set anew right after the emplace_back on its vector and cleared when its
  // record is closed.
  StartRecord* current_ = nullptr;
  ItemRecord* item_ = nullptr;
  StepRecord* step_ = nullptr;
  Stamp now_;
  bool verified_ = false;
  bool installMissing_ = false;
  // Set when the installation completes. It lets the later quit line be read as the answer No to
  // the restart question.
  bool complete_ = false;
  // List passes seen in this start. Only the first one fills the offered titles and the waiting
  // rows, so a list built again adds no duplicates.
  int passes_ = 0;
  std::vector<ProbedItem> probed_;
  int probedCount_ = 0;  // items the start's probing named, wrong ones too
  // Runs parallel to result_.starts: EndStart adds one entry for each start, and NameItems finds
  // it by index.
  std::vector<std::vector<ProbedItem>> probedByStart_;
  std::vector<wstring> rows_;  // row titles of the current list pass
  std::vector<wstring> waitingRows_;
  // The row named last. The Item_ line that may follow it gives a number without a title, and the
  // two are joined in learned_.
  wstring lastRowTitle_;
  bool lastRowOffered_ = false;
  std::vector<std::pair<int, wstring>> learned_;  // number and title, from any start
  bool exited_ = false;     // the program's exit ran: a banner now closes the start
  // Not reset between starts: one start may switch UAC off and a later one restore it.
  bool uacOff_ = false;
  bool uacChanged_ = false;
  // Empty until a preparation switches the pop-ups off. It is kept across starts because the
  // completion that switches them on again can come after a restart.
  wstring newHardware_;
};

// Tries the banner first, then the three handlers; false means that nobody took the line. A banner
// both ends the start before it and opens the next.
bool Reader::Handle(wstring_view text, bool cut) {
  // The start banner; the closing banner repeats the start's time.
  if (const auto inner = Between(text, L"=Quorvel(", L")=")) {
    const auto stamp = ParseFullStamp(*inner);
    if (!stamp) return false;
    // The same time alone does not make a closing banner: the start must also have quit,
    // completed, had its final question answered or run its exit. A repeated banner without such a
    // sign opens a new start.
    if (current_ != nullptr && current_->bannerSeen && current_->banner.Text() == stamp->Text() &&
        (current_->end == L"quit" || current_->end == L"complete" || !current_->finalQuestion.empty() ||
         exited_)) {
      exited_ = false;
      return true;  // the closing banner
    }
    if (current_ != nullptr) {
      // A restart prepared before: the time until this start came.
      if (current_->restart && current_->restartTime.known()) {
        // A restart prepared at 10:00:00 and a banner at 10:01:30 give 90 seconds. This must be
        // worked out before EndStart lets go of the old start.
        current_->comeBackSeconds = stamp->Seconds() - current_->restartTime.Seconds();
      }
      EndStart(current_->restart ? L"restart" : L"log stops");
    }
    exited_ = false;
    now_ = *stamp;
    OpenStart(&*stamp);
    return true;
  }
  if (fromDebug_ && current_ != nullptr && (current_->restart || !current_->end.empty()) && !IsRestartTail(text)) {
    // The debug log has no banner: after a restart, the next event is a new start.
    EndStart(current_->restart ? L"restart" : current_->end);
    OpenStart(nullptr);
  }
  if (cut && current_ != nullptr) {
    static const wchar_t kCut[] = L"a line cut at the program's limit of 1,023 characters";
    // Only the last note is compared, so several cut lines with no other note between them leave
    // one note.
    if (current_->notes.empty() || current_->notes.back() != kCut) current_->notes.push_back(kCut);
  }
  // The order matters: HandleWorker takes every line that has the worker's prefix, known or not,
  // so such a line never reaches HandleEnd.
  if (HandleStartup(text)) return true;
  if (HandleWorker(text)) return true;
  return HandleEnd(text);
}

// Reads what a start tells before the worker begins: the system and model, the rows of the list,
// the probed items and the press of Install. True means that the line is used up, even if it added
// nothing.
bool Reader::HandleStartup(wstring_view text) {
  if (const auto v = Between(text, L"[GetOSPlatformInfo] OS Version = \"", L"\"")) {
    Current().os = *v;
    return true;
  }
  if (const auto v = After(text, L"OS Display Version = \"")) {
    wstring value(*v);
    // The closing quote is optional here, so a value whose line lacks it is still kept.
    if (!value.empty() && value.back() == L'"') value.pop_back();
    Current().osDisplay = value;
    return true;
  }
  if (const auto v = Between(text, L"[GetDMIModelName] Model = \"", L"\"")) {
    Current().model = *v;
    return true;
  }
  if (const auto v = Between(text, L"[CheckModelName] After trim: \"", L"\"")) {
    Current().mediumModels = *v;
    return true;
  }
  if (text == L"[OnInitDialog] IsMorvantMachineAndOSVersion done!") {
    // A refusal noted earlier in the start is not overwritten.
    if (Current().gate.empty()) Current().gate = L"passed";
    return true;
  }
  if (const auto v = After(text, L"Wrong OS or System, ")) {
    wstring message(*v);
    for (wchar_t& c : message) {
      if (c == L'\n') c = L' ';
    }
    Current().gate = L"refused: " + TrimWhite(message);
    Current().messageBoxes.push_back(L"refusal: " + TrimWhite(message));
    return true;
  }
  if (text == L"ModelNameFromIni.IsEmpty()!") {
    Current().gate = L"refused: the medium names no model";
    return true;
  }
  if (StartsWith(text, L"[CQuorvel")) {
    const size_t close = text.find(L']');
    if (close != wstring_view::npos) Current().variant = wstring(text.substr(1, close - 1));
    return true;
  }
  if (const auto v = After(text, L"[PutCtrlListItemIntoList] sWaitingInstallList: ")) {
    StartRecord& start = Current();
    // Only the first of these lines counts; a later one does not replace the list with which the
    // start resumed.
    if (!start.resumed) {
      start.resumed = true;
      start.waitingList = TrimWhite(*v);
    }
    return true;
  }
  if (text == L"[PutCtrlListItemIntoList] PutCtrlListItemIntoList function") {
    ++passes_;
    rows_.clear();
    return true;
  }
  if (const auto v = After(text, L"[PutCtrlListItemIntoList] Item Name : ")) {
    const size_t comma = v->find(L", Device Exist status : ");
    const wstring title(v->substr(0, comma == wstring_view::npos ? v->size() : comma));
    // Only an explicit False leaves the row out; a line that gives no status counts as offered.
    const bool offered = !Contains(*v, L"status : False");
    lastRowTitle_ = title;
    lastRowOffered_ = offered;
    if (passes_ == 1 && offered) Current().offered.push_back(title);
    if (passes_ == 1 && Contains(*v, L"bIsInWaitingList : 1")) waitingRows_.push_back(title);
    return true;
  }
  if (const auto v = After(text, L"[PutCtrlListItemIntoList] Item_")) {
    const auto number = LeadingNumber(*v);
    if (number && !lastRowTitle_.empty()) learned_.emplace_back(static_cast<int>(*number), lastRowTitle_);
    // A check program that says no hides the row.
    if (const auto result = Between(*v, L"MoreCheckIfRun result is ", L".")) {
      // The row was added by the line before, and a result of 0 takes it out again. Comparing the
      // last offered title makes sure that no other row is removed. A result that cannot be read
      // counts as 1 and keeps the row.
      if (LeadingNumber(*result).value_or(1) == 0 && passes_ == 1 && lastRowOffered_ && !Current().offered.empty() &&
          Current().offered.back() == lastRowTitle_) {
        Current().offered.pop_back();
      }
    }
    return true;
  }
  if (const auto v = After(text, L"[VerifyAllDevicesExistStatus] Item Name : ")) {
    ProbedItem item;
    wstring_view title = *v;
    // The lengths 9 and 10 are those of the endings with their leading blank. "Audio (DRIVER)"
    // becomes the title Audio and the kind DRIVER; a title with neither ending keeps its text and
    // has no kind.
    if (title.size() > 9 && title.substr(title.size() - 9) == L" (DRIVER)") {
      item.kind = L"DRIVER";
      title.remove_suffix(9);
    } else if (title.size() > 10 && title.substr(title.size() - 10) == L" (AP Kind)") {
      item.kind = L"AP Kind";
      title.remove_suffix(10);
    }
    item.title = title;
    probed_.push_back(std::move(item));
    ++probedCount_;
    return true;
  }
  if (const auto v = After(text, L"[VerifyAllDevicesExistStatus] HWID: ")) {
    const size_t comma = v->rfind(L", Exist: ");
    // The ID belongs to the item probed last; before the first item there is nowhere to put it,
    // and it is dropped.
    if (!probed_.empty()) probed_.back().hwids.emplace_back(v->substr(0, comma == wstring_view::npos ? v->size() : comma));
    return true;
  }
  if (const auto v = Between(text, L"[VerifyAllDevicesExistStatus] Wrong item - [Item: ", L"]")) {
    const auto number = LeadingNumber(*v);
    const size_t dash = v->find(L" - ");
    // "5 - Camera" teaches the title Camera for number 5.
    if (number && dash != wstring_view::npos) learned_.emplace_back(static_cast<int>(*number), wstring(v->substr(dash + 3)));
    // The version check that follows shows a box for it, with its place among the items (from 1).
    Current().messageBoxes.push_back(FormatW(L"\"#2 : Wrong item type, #item : %d\" (Item_%d), answered OK",
                                             probedCount_ + 1, static_cast<int>(number.value_or(0))));
    // A wrong item takes a place in the count but is not put into probed_. After two proper items
    // and this one, probedCount_ is 3 while probed_ holds 2.
    ++probedCount_;
    return true;
  }
  if (const auto v = After(text, L"[VerifyItemVersionStatusForOthers] sIniVersion_Path: ")) {
    // One line per application item, in the order of the probing lines.
    const size_t comma = v->find(L", sIniVersion: ");
    const wstring path(v->substr(0, comma == wstring_view::npos ? v->size() : comma));
    // Each path goes to the first AP Kind item still without one, so lines and items pair up in
    // order. Drivers are passed over.
    for (ProbedItem& item : probed_) {
      if (item.kind == L"AP Kind" && item.versionPath.empty()) {
        item.versionPath = path;
        break;
      }
    }
    return true;
  }
  if (text == L"[OnBnClickedBtnInstall] SetUAC off done!") {
    StartRecord& start = Current();
    // The log has no line for the question itself; this one is taken as the press of Install and
    // the answer Yes.
    start.installPressed = true;
    start.messageBoxes.push_back(L"install question: answered Yes");
    uacOff_ = true;
    uacChanged_ = true;
    return true;
  }
  if (const auto v = After(text, L"[OnBnClickedBtnInstall] Error : ")) {
    Current().messageBoxes.push_back(L"the installation could not be started: " + wstring(*v));
    Current().notes.push_back(L"the installation could not be started: " + wstring(*v));
    return true;
  }
  if (const auto v = After(text, L"[GetContinueInstallList] Error : Failed to get ")) {
    Current().notes.push_back(L"the resume key was there but could not be read: " + wstring(*v));
    return true;
  }
  return false;
}

// Follows the installation. Lines without the worker's prefix come first and mostly complete the
// open step; then come the worker's own, of which those naming an item choose it through ItemFor.
// A line about a step is used up without effect when no step is open. False is returned only for
// lines without the prefix.
bool Reader::HandleWorker(wstring_view text) {
  if (const auto v = After(text, L"WaitForSingleObject ")) {
    // The starter's wait for one step's program; the probing's own waits
    // carry a source prefix and do not come here.
    if (step_ == nullptr || step_->waitEnded || step_->ran) return true;
    step_->ran = true;
    step_->ended = now_;
    if (const auto ms = Between(*v, L"it takes ", L" ms")) step_->durationMs = LeadingNumber(*ms).value_or(-1);
    // The check programs are named relative to the medium; the wait line
    // has the full path, as the shell's log does: the starter's line is
    // (starter "shell" "program" parameters).
    if (const auto line = Between(*v, L" ms (", L"")) {
      // In "cmd" "E:\a.exe" /s) the first quote followed by a blank ends the shell. Skipping both
      // leaves "E:\a.exe" /s), from which the quoted program is taken.
      const size_t shellEnd = line->find(L"\" ");
      if (shellEnd != wstring_view::npos) {
        if (const auto program = Between(line->substr(shellEnd + 2), L"\"", L"\"")) step_->program = *program;
      }
    }
    // Only a wait that succeeded sets waitEnded. If the log stops while ran is set without it,
    // CloseItem says that the step's program was running.
    if (StartsWith(*v, L"succeed")) {
      step_->waitEnded = true;
    } else if (StartsWith(*v, L"WAIT_TIMEOUT")) {
      step_->note = L"the wait for the program timed out";
    } else {
      step_->note = L"the wait for the program failed: " + wstring(*v);
    }
    return true;
  }
  if (StartsWith(text, L"(") && Contains(text, L") CreateProcess failed (ErrCode: ")) {
    if (step_ != nullptr && !step_->ran) {
      step_->note = L"could not be started (error " +
                    wstring(Between(text, L"(ErrCode: ", L")").value_or(L"?")) + L")";
    }
    return true;
  }
  if (StartsWith(text, L"[CreateStartsProcess] Command line of ")) {
    if (step_ != nullptr) step_->note = L"not started: its command line is too long";
    return true;
  }
  if (const auto v = After(text, L"[VerifyDriverVersion] HWID: ")) {
    if (step_ != nullptr) {
      // Without the marker find returns npos, and the whole rest of the line becomes the ID.
      const wstring hwid(v->substr(0, v->find(L", Version: ")));
      const wstring version(Between(*v, L", Version: ", L", Date: ").value_or(L""));
      const wstring date(Between(*v, L", Date: ", L"").value_or(L""));
      if (!step_->finding.empty()) step_->finding += L"; ";
      // NameItems searches this text for " for " and the hardware ID to find the item's title, so
      // the wording must change in both places together. Several IDs are joined by semicolons.
      step_->finding += L"wanted " + version + L" (" + date + L") for " + hwid;
    }
    return true;
  }
  if (const auto v = After(text, L"[VerifyDriverVersion] found matched HWID: ")) {
    if (step_ != nullptr) {
      const wstring hwid(v->substr(0, v->find(L", its version: ")));
      const wstring version(Between(*v, L", its version: ", L", its date: ").value_or(L""));
      const wstring date(Between(*v, L", its date: ", L"").value_or(L""));
      step_->finding += L", found " + version + L" (" + date + L") on " + hwid;
    }
    return true;
  }
  if (const auto v = After(text, L"[VerifySoftwareVersion] Path: ")) {
    if (step_ != nullptr) {
      const wstring path(v->substr(0, v->find(L", Version: ")));
      const wstring version(Between(*v, L", Version: ", L"").value_or(L""));
      step_->finding = L"wanted " + version + L" at " + path;
    }
    return true;
  }
  if (StartsWith(text, L"Chk ") && Contains(text, L" version match, proceed next action!")) {
    // Read by CloseItem when the item is left, where it turns the verdict into installed and
    // verified. A text that names neither driver nor software is taken for a hotfix.
    verified_ = true;
    if (item_ != nullptr) {
      item_->type = StartsWith(text, L"Chk driver") ? L"driver"
                    : StartsWith(text, L"Chk software") ? L"application"
                                                        : L"hotfix";
    }
    if (step_ != nullptr) {
      step_->verification = L"match";
      if (step_->finding.empty()) step_->finding = L"the version wanted was found";
    }
    return true;
  }
  if (const auto v = After(text, L"!!! [Item_")) {
    // Other lines with this beginning are left to the later checks, where "!!! [" is among the
    // known beginnings, so they are not counted as unknown.
    if (!Contains(*v, L"version mismatch, reinstall again")) return false;
    const int number = static_cast<int>(LeadingNumber(*v).value_or(0));
    ItemRecord& item = ItemFor(number);
    item.type = Contains(*v, L"Chk driver") ? L"driver" : Contains(*v, L"Chk software") ? L"application" : L"hotfix";
    if (step_ != nullptr) {
      step_->verification = L"mismatch";
      // When the log named a version that was found, the finding already says so; only without one
      // is "not found" added.
      if (step_->finding.empty()) step_->finding = L"the version wanted was not found";
      else if (!Contains(step_->finding, L"found ")) step_->finding += L", not found";
    }
    return true;
  }
  if (text == L"Version mis-match, directly skip to next one !!!") {
    if (item_ != nullptr) {
      // The verdict must be set before CloseItem, which keeps one that is there but would
      // otherwise choose its own from the flags.
      item_->verdict = L"FAILED";
      item_->verdictText = FormatW(L"after %d install attempts the version found was still not the "
                                   L"one the catalog wants",
                                   item_->attempts);
      item_->last = now_;
      CloseItem(L"");
    }
    return true;
  }
  const auto worker = After(text, kWorker);
  if (!worker) return false;
  const wstring_view w = *worker;
  if (const auto v = After(w, L"g_bContInst && g_dwContFlag = ")) {
    // With the list "12@7" and flag 3, item 12 is opened as resumed at its post-check.
    StartRecord& start = Current();
    const int flag = static_cast<int>(LeadingNumber(*v).value_or(0));
    start.contFlag = flag;
    // The log names the resumed item nowhere: it is the first of the list read back.
    const int first = static_cast<int>(LeadingNumber(start.waitingList).value_or(0));
    ItemRecord& item = ItemFor(first);
    item.resumedAt = StepOfFlag(flag);
    return true;
  }
  // "Item_7 - PreCheck is D:\chk.exe" opens a pre-check step on item 7. Lines after it that carry
  // no item number, such as the wait's result, then go to that step. A text that opens no step
  // still moves the item's last time forward.
  if (const int number = ItemNumberOf(w); number > 0) {
    const size_t dash = w.find(L" - ");
    const wstring_view rest = dash == wstring_view::npos ? wstring_view() : w.substr(dash + 3);
    ItemRecord& item = ItemFor(number);
    item.last = now_;
    if (const auto v = After(rest, L"PreCheck is ")) {
      NewStep(item, L"pre-check").program = *v;
    } else if (const auto post = After(rest, L"PostCheck is ")) {
      NewStep(item, L"post-check").program = *post;
    } else if (StartsWith(rest, L"sSilentUninstallCmd: ")) {
      StepRecord& step = NewStep(item, L"uninstall");
      step.program = Between(rest, L"tszPath: [", L"]").value_or(L"");
      step.parameters = Between(rest, L"tszParam: [", L"]").value_or(L"");
      // An empty command leaves the medium's drive alone as the program.
      step.note = L"no uninstall command";
    } else if (StartsWith(rest, L"sSlientInstallCmd: ")) {
      StepRecord& step = NewStep(item, L"install");
      step.program = Between(rest, L"tszPath: [", L"]").value_or(L"");
      step.parameters = Between(rest, L"tszParam: [", L"]").value_or(L"");
      // Counts the installs of this item. A reinstall after a mismatch is a step of its own, with
      // attempt 2.
      step.attempt = ++item.attempts;
    } else if (StartsWith(rest, L"unknown g_dwContFlag")) {
      Current().notes.push_back(L"the resume step read back is not known: " + wstring(rest));
      item.resumedAt = L"beginning";
    }
    return true;
  }
  if (const auto v = After(w, L"Had UninstCmd, check conditions! ")) {
    // The uninstall step was opened with the note that there is no command. This line shows that
    // there is one, so the note is replaced, or cleared when the uninstaller is there or need not
    // be on the medium.
    if (step_ != nullptr && step_->kind == L"uninstall") {
      const bool inMedium = Contains(*v, L"fUninstIfInCD: 1");
      const bool exists = Contains(*v, L"FileExistence: 1");
      step_->note = inMedium && !exists ? L"the uninstaller is not on the medium: not run" : L"";
    }
    return true;
  }
  if (StartsWith(w, L"PreCheck file (") || StartsWith(w, L"PostCheck file (")) {
    if (step_ != nullptr) step_->note = L"the program is not on the medium: " + wstring(Between(w, L"(", L")").value_or(L""));
    return true;
  }
  if (StartsWith(w, L"Install cmd not have or not exist!")) {
    // Kept outside the step because CloseItem judges the whole item by it and gives FAILED unless
    // a verdict is already set.
    installMissing_ = true;
    if (step_ != nullptr) step_->note = L"no install command, or the installer is not on the medium";
    return true;
  }
  if (w == L"Sleep wait time!") {
    if (step_ != nullptr) step_->note = L"then waited the item's wait time";
    return true;
  }
  if (StartsWith(w, L"RBTAFTPRE = 1 - prepare reboot")) {
    SetRestart(L"pre-check");
    return true;
  }
  if (StartsWith(w, L"RBTAFTUNINST = 1 - prepare reboot")) {
    SetRestart(L"uninstall");
    return true;
  }
  if (StartsWith(w, L"RBTAFTINST = 1 - prepare reboot")) {
    SetRestart(L"install");
    return true;
  }
  if (StartsWith(w, L"Restart = 1 - prepare reboot")) {
    // Here the item is finished before the restart, so it is closed with its usual verdict and the
    // restart is only added to the text. CloseItem clears item_, but the open item is the last one
    // of its start, so back() still finds it.
    if (item_ != nullptr) {
      CloseItem(L"");
      ItemRecord& done = Current().items.back();
      Current().restart = true;
      Current().restartAfter = FormatW(L"Item_%d, finished", done.number);
      done.restartAfter = L"finished item";
      done.verdictText += L"; the machine restarts after it";
    }
    return true;
  }
  if (Contains(w, L"= 1 but !bRunCmd, do nothing")) {
    // The log says that nothing is done in this case, so the line becomes a note and no restart is
    // marked.
    if (item_ != nullptr) Current().notes.push_back(FormatW(L"Item_%d: ", item_->number) + wstring(w));
    return true;
  }
  if (w == L"bInstHotFix !!") {
    Current().preparation += L"hotfix KB938596 installed; ";
    return true;
  }
  if (w == L"!bInstHotFix !!") {
    Current().preparation += L"hotfix KB938596 not needed; ";
    return true;
  }
  if (w == L"!bSetReg !!") {
    Current().preparation += L"new-hardware pop-ups already off; ";
    return true;
  }
  if (StartsWith(w, L"bInstHotFix || bSetReg - prepare reboot")) {
    StartRecord& start = Current();
    // The preparation text doubles as state: "already off" is there only if the earlier line said
    // that the pop-ups needed no change. Without it, this start switched them off. Rewording that
    // line would break the test.
    if (!Contains(start.preparation, L"already off")) {
      start.preparation += L"new-hardware pop-ups switched off; ";
      newHardware_ = L"switched off by the installation (SuppressNewHWUI 1)";
    }
    start.preparation += L"restart before any item";
    start.restart = true;
    start.restartAfter = L"the Windows XP preparation";
    return true;
  }
  if (w == L"Post WM_INSTALLATION_COMPLETE!") {
    // No further item follows, so the open one is judged now by what the log showed of it.
    CloseItem(L"");
    complete_ = true;
    Current().end = L"complete";
    Current().endText = L"the installation completed";
    // The completion switches the pop-ups back on where the preparation switched them off.
    if (StartsWith(newHardware_, L"switched off")) {
      newHardware_ = L"switched back on by the completed installation";
    }
    return true;
  }
  return true;  // another of the worker's lines
}

// Takes the preparation of a restart, the answers to the final question and the program's exit.
// The end it records is what EndStart keeps and what Handle uses to tell a closing banner from a
// new start.
bool Reader::HandleEnd(wstring_view text) {
  if (text == L"[RestartAndContinueLater] Use task scheduler!") {
    Current().resumeHook = L"resume stub VuDidIvi.exe";
    return true;
  }
  if (text == L"[RestartAndContinueLater] Use run key!") {
    Current().resumeHook = L"run key for Pickup.exe";
    return true;
  }
  if (StartsWith(text, L"!![RestartAndContinueLater] WinVer == Unknown")) {
    Current().resumeHook = L"none: the Windows version was not recognised";
    return true;
  }
  if (const auto v = After(text, L"[RestartAndContinueLater] InstallWaitingList: ")) {
    StartRecord& start = Current();
    start.restart = true;
    start.restartList = TrimWhite(*v);
    // The next banner subtracts this time to get how long the machine took to come back.
    start.restartTime = now_;
    start.end = L"restart";
    start.endText = L"restart prepared, the machine restarts";
    return true;
  }
  if (StartsWith(text, L"[RestartAndContinueLater] Error") || StartsWith(text, L"[RestartAndContinueLater] could not") ||
      StartsWith(text, L"[RestartAndContinueLater] file not exist") || StartsWith(text, L"[RestartAndContinueLater] RegOpen") ||
      StartsWith(text, L"[RestartAndContinueLater] RegSet")) {
    // The source with its brackets and blank is 26 characters long. Each beginning tested above is
    // longer, so the cut stays inside the text.
    Current().notes.push_back(L"restart: " + wstring(text.substr(26)));
    return true;
  }
  if (text == L"[Reboot] SetUAC on done!") {
    StartRecord& start = Current();
    // This restart follows a completed installation and resumes nothing. With the mark cleared,
    // the next banner counts no come-back time for it.
    start.restart = false;
    start.finalQuestion = L"restart now? answered Yes";
    start.messageBoxes.push_back(L"restart question: answered Yes");
    start.end = L"complete";
    start.endText = L"the installation completed; the restart question was answered Yes: the machine restarts";
    uacOff_ = false;
    uacChanged_ = true;
    return true;
  }
  if (text == L"[MyPostQuitMessage] SetUAC on done!") {
    StartRecord& start = Current();
    // A restart that was marked but never got its waiting list, the line that sets restartTime, is
    // also read as one at the end of the installation.
    if (complete_ || (start.restart && !start.restartTime.known())) {
      start.restart = false;
      start.finalQuestion = L"restart now? answered No";
      start.messageBoxes.push_back(L"restart question: answered No");
      start.end = L"quit";
      start.endText = L"the installation completed; the restart question was answered No: the program quit";
    } else if (StartsWith(start.gate, L"refused")) {
      // The test reads the word "refused" that HandleStartup puts at the start of the gate text;
      // both must keep it.
      start.end = L"quit";
      start.endText = L"the program quit at the model and OS check: " + start.gate;
    } else {
      CloseItem(L"");
      start.end = L"quit";
      start.endText = start.installPressed ? L"the program was closed or cancelled during the installation"
                                           : L"the program was closed without installing";
    }
    uacOff_ = false;
    uacChanged_ = true;
    return true;
  }
  if (text == L"[ClearBe4Exit] Delete all items done!") {
    // Lets the next banner with the same time pass as the closing one. An end recorded before the
    // exit is kept, as it says more than a plain quit.
    exited_ = true;
    if (current_ != nullptr && current_->end.empty()) {
      current_->end = L"quit";
      current_->endText = L"the program quit";
    }
    return true;
  }
  return false;
}

// Names the items the worker processed: the probing lines of the start give
// titles with their hardware IDs and version paths, which the verification
// lines name again; a few lines name an item's number beside its title.
void Reader::NameItems(StartRecord& start) {
  // The index is the distance from the first element, so start must be an element of
  // result_.starts and not a copy.
  const size_t index = static_cast<size_t>(&start - result_.starts.data());
  const std::vector<ProbedItem> none;
  const std::vector<ProbedItem>& probed = index < probedByStart_.size() ? probedByStart_[index] : none;
  for (ItemRecord& item : start.items) {
    for (const StepRecord& step : item.steps) {
      // The first step whose finding names a probed item settles the title; later steps are not
      // looked at.
      if (!item.title.empty()) break;
      for (const ProbedItem& p : probed) {
        if (step.finding.empty()) break;
        // Contains alone would also accept a longer path that begins with this one. Comparing all
        // that follows " at " rules that out, so "wanted 2.0 at HKLM\Soft\AB" does not match the
        // path HKLM\Soft\A.
        bool match = !p.versionPath.empty() && Contains(step.finding, L" at " + p.versionPath) &&
                     EqualsNoCase(step.finding.substr(step.finding.find(L" at ") + 4), p.versionPath);
        for (const wstring& hwid : p.hwids) {
          if (p.kind == L"DRIVER" && Contains(step.finding, L" for " + hwid)) match = true;
        }
        if (match) {
          item.title = p.title;
          learned_.emplace_back(item.number, p.title);
          break;
        }
      }
    }
  }
  // The pass below runs once, with the last start, when the calls for all starts have added their
  // titles to learned_.
  if (&start != &result_.starts.back()) return;
  // Titles learnt anywhere serve every start (the same medium's items).
  for (StartRecord& s : result_.starts) {
    for (ItemRecord& item : s.items) {
      if (!item.title.empty()) continue;
      // A number may have been learnt several times; the first title noted for it wins.
      for (const auto& [number, title] : learned_) {
        if (number == item.number) {
          item.title = title;
          break;
        }
      }
    }
  }
}

}  // namespace

// Each call gets a fresh Reader, so nothing learnt from one log reaches another.
MainLogResult ReadMainLog(const LogText& log, bool fromDebugLog) {
  Reader reader(fromDebugLog);
  for (const LogLine& line : log.lines) reader.Line(line, log.info.name);
  return reader.Finish();
}

}  // namespace quorvel::report
