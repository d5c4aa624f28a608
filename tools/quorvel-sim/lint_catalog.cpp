// Lib\Omnirun.ini and Lib\SoftwareCatalog.ini: sections and keys the program
// knows, numbers that are numbers, quantities that match what is written,
// item references and software catalogs that exist.
#include <algorithm>
#include <optional>
#include <set>

#include "catalog/value_rule.h"
#include "closest_name.h"
#include "lint_context.h"
#include "lint_served.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

// Both paths serve twice: to read the file and to name it in the findings.
const wchar_t kCatalogFile[] = L"Lib\\Omnirun.ini";
const wchar_t kSoftwareFile[] = L"Lib\\SoftwareCatalog.ini";

// kAny has two meanings: in a KeyUse it says that every type reads the key, and as the kind of an
// item it says that the item's type is not known.
enum ItemKind { kAny, kDriver, kApplication, kHotfix };

// The keys of an Item_N section and the item types that read them.
struct KeyUse {
  const wchar_t* name;
  std::vector<ItemKind> kinds;  // {kAny}: every type
};

// Built once and then shared, so pointers into the table stay valid for FindUse. A key left out
// here, and out of the numbered table, is reported as unknown in every item that has it.
const std::vector<KeyUse>& ItemKeys() {
  static const std::vector<KeyUse> keys = {
      {L"Model", {kAny}}, {L"System_Type", {kAny}}, {L"Type", {kAny}}, {L"Slient_Install_Cmd", {kAny}},
      {L"Slient_Uninstall_Cmd", {kAny}}, {L"FileSize", {kAny}}, {L"Time", {kAny}}, {L"Catalog", {kAny}},
      {L"Dependence", {kAny}}, {L"Wait_Time", {kAny}}, {L"Ignore_Version_Checking", {kAny}},
      {L"OS_Version", {kAny}}, {L"Language_ID", {kAny}}, {L"Rescan", {kAny}}, {L"DisplayVersion", {kAny}},
      {L"Visible_If_Item_Exist", {kAny}}, {L"Visible_If_Item_Exist_Checkrule", {kAny}},
      {L"Invisible_If_Item_Exist", {kAny}}, {L"Invisible_If_Item_Exist_Checkrule", {kAny}},
      {L"Visible_If_Item_Not_Exist", {kAny}}, {L"Visible_If_Item_Not_Exist_Checkrule", {kAny}},
      {L"Invisible_If_Item_Not_Exist", {kAny}}, {L"Invisible_If_Item_Not_Exist_Checkrule", {kAny}},
      {L"Restart", {kAny}}, {L"MoreCheckIfRun", {kAny}}, {L"PreCheck", {kAny}}, {L"PostCheck", {kAny}},
      {L"RBTAFTPRE", {kAny}}, {L"RBTAFTUNINST", {kAny}}, {L"RBTAFTINST", {kAny}},
      {L"HW_ID_Quantity", {kDriver, kApplication, kHotfix}}, {L"HW_ID_CheckRule", {kDriver, kApplication, kHotfix}},
      {L"Ignore_HW_Checking", {kDriver}}, {L"MicrosoftDriver", {kDriver}},
      {L"Version", {kApplication, kHotfix}}, {L"Date", {kApplication}}, {L"Version_Path", {kApplication, kHotfix}},
      {L"GUID", {kApplication}},
  };
  return keys;
}

// Numbered keys: the prefix, then k = 1, 2, ... as "%d" writes it.
const std::vector<KeyUse>& NumberedItemKeys() {
  // These share beginnings with plain keys, such as HW_ID_Quantity and Version_Path. They do not
  // clash, because NumberAfter accepts nothing but digits after the prefix.
  static const std::vector<KeyUse> keys = {
      {L"HW_ID_", {kDriver, kApplication, kHotfix}}, {L"Version_", {kDriver}}, {L"Date_", {kDriver}}};
  return keys;
}

// Each of these except Dependence has a companion key with "_Checkrule" appended, which CheckRules
// builds from the name.
const wchar_t* const kReferenceKeys[] = {L"Dependence", L"Visible_If_Item_Exist", L"Invisible_If_Item_Exist",
                                         L"Visible_If_Item_Not_Exist", L"Invisible_If_Item_Not_Exist"};
// CheckNumbers accepts only an exact 0 or 1 for these.
const wchar_t* const kFlagKeys[] = {L"Ignore_Version_Checking", L"Rescan", L"Restart", L"Ignore_HW_Checking",
                                    L"MicrosoftDriver"};
const wchar_t* const kRestartKeys[] = {L"RBTAFTPRE", L"RBTAFTUNINST", L"RBTAFTINST"};

// False for an empty text, so callers need no separate test before converting, but must tell
// "missing" from "malformed" themselves.
bool IsDigits(std::wstring_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The k of "<prefix>k" with k as "%d" writes a positive number, or nothing.
std::optional<long long> NumberAfter(const std::wstring& name, const std::wstring& prefix) {
  // The prefix is matched without regard to case and something must follow it. With the prefix
  // "Item_", "item_12" gives 12, while "Item_", "Item_0", "Item_07" and "Item_1a" give nothing.
  if (name.size() <= prefix.size() || !EqualsNoCase(name.substr(0, prefix.size()), prefix)) return {};
  const std::wstring digits = name.substr(prefix.size());
  // Up to ten digits go through; 9999999999 fits a long long, so std::stoll cannot throw.
  if (!IsDigits(digits) || digits[0] == L'0' || digits.size() > 10) return {};
  return std::stoll(digits);
}

// A user-interface language identifier as the program writes it: four hexadecimal digits.
bool IsLanguageCode(const std::wstring& key) {
  return key.size() == 4 && std::all_of(key.begin(), key.end(), [](wchar_t c) { return std::iswxdigit(c) != 0; });
}

std::wstring JoinedList(const std::vector<std::wstring>& names) {
  std::wstring text;
  for (const std::wstring& name : names) text += (text.empty() ? L"" : L", ") + name;
  return text;
}

std::wstring ItemSection(long long n) { return L"Item_" + std::to_wstring(n); }

// Expects upper-cased text; a missing type falls through to kAny like a misspelt one. Both
// application types share one kind, as the key tables make no difference between them.
ItemKind KindOfType(const std::wstring& upperType) {
  if (upperType == L"DRIVER") return kDriver;
  if (upperType == L"RECOMMENDED_APPLICATION" || upperType == L"OPTIONAL_APPLICATION") return kApplication;
  if (upperType == L"HOTFIX") return kHotfix;
  return kAny;
}

const wchar_t* KindName(ItemKind kind) {
  switch (kind) {
    case kDriver: return L"a driver";
    case kApplication: return L"an application";
    case kHotfix: return L"a hotfix";
    default: return L"an item without a known type";
  }
}

bool Reads(const KeyUse& use, ItemKind kind) {
  // Needs a non-empty list, and kAny counts only in first place.
  return use.kinds.front() == kAny || std::find(use.kinds.begin(), use.kinds.end(), kind) != use.kinds.end();
}

// What the whole catalog says that one item's checks need.
struct CatalogFacts {
  // Borrowed: LintCatalog holds the document for as long as the facts are in use.
  const IniDocument* catalog = nullptr;
  long long itemQuantity = 0;
  std::set<long long> loadedItems;         // sections Item_1 .. Item_<Item_Quantity> that exist
  std::vector<std::wstring> languageTags;  // the tags of Title_<tag>, ENG included
  // OS_Language_Tag's language identifiers with their tags, which Language_ID names.
  std::vector<std::pair<std::wstring, std::wstring>> languageCodes;
  std::vector<std::wstring> servedModels;  // Driver_CD's Model list; empty: every model
  WordSizes servedSizes;                   // Driver_CD's System_Type
  // CheckOsTags upper-cases its side as well, which makes the lookup ignore case.
  std::set<std::wstring> osTags;           // upper-cased
  std::vector<std::wstring> softwareCatalogs;
  // Tells a file that could not be read from one that lists nothing. Without it, one missing file
  // would raise a further finding for every item.
  bool softwareCatalogsRead = false;
};

// Checks one item section. It keeps references to the context and the facts, so both must outlive
// it and the facts must be complete before Run.
class ItemLinter {
 public:
  ItemLinter(LintContext& context, const CatalogFacts& facts, std::wstring section)
      : context_(context), facts_(facts), section_(std::move(section)) {}

  void Run() {
    // Must come first: the checks below ask kind_ which keys the item reads. Upper-casing lets
    // "Driver" pass as DRIVER.
    kind_ = KindOfType(ToUpper(Value(L"Type")));
    CheckType();
    CheckModel();
    CheckWordSize();
    CheckKeyNames();
    CheckTitle();
    CheckNumbers();
    CheckHardwareQuantity();
    CheckReferences();
    CheckRules();
    CheckCatalog();
    CheckOsTags();
    CheckLanguageIds();
    CheckVersionPath();
    CheckWaitTime();
    LintItemCommands(context_, *facts_.catalog, section_);
  }

 private:
  std::wstring Value(const wchar_t* key) const { return ReadCatalogValue(facts_.catalog, section_, key); }
  // Tells whether the key is written at all, even with nothing after it; the text from Value does
  // not show that.
  bool Has(const std::wstring& key) const { return facts_.catalog->Find(section_, key).has_value(); }
  void Error(const char* kind, const std::wstring& key, const std::wstring& message, const std::wstring& hint = L"") {
    context_.Error(kind, kCatalogFile, section_, key, message, hint);
  }
  // Takes no hint, unlike Error; checks that have a suggestion to add to a warning call the
  // context directly.
  void Warning(const char* kind, const std::wstring& key, const std::wstring& message) {
    context_.Warning(kind, kCatalogFile, section_, key, message);
  }

  void CheckType() {
    const std::wstring type = Value(L"Type");
    if (kind_ == kAny) {
      context_.Error("unknown-type", kCatalogFile, section_, L"Type",
                     L"\"" + type + L"\" is not DRIVER, RECOMMENDED_APPLICATION, OPTIONAL_APPLICATION or HOTFIX: "
                     L"every start of the program on a machine that loads the item, resumed starts included, shows "
                     L"the box \"#2 : Wrong item type, #item : <its place among the items loaded>\" before the "
                     L"window, and the item is never installed",
                     ClosestName(type, {L"DRIVER", L"RECOMMENDED_APPLICATION", L"OPTIONAL_APPLICATION", L"HOTFIX"}));
    }
  }

  // An item whose Model names only models the medium refuses is never
  // loaded: no machine that passes the gate has one of them.
  void CheckModel() {
    // An empty list means that the medium serves every model, so there is nothing to compare with.
    if (facts_.servedModels.empty()) return;
    std::vector<std::wstring> models;
    SplitByDelimiter(models, Value(L"Model"), L',');
    std::vector<std::wstring> unserved;
    // Counts the non-empty names, to be compared with the unserved ones below. Repeated names
    // count on both sides, so the comparison still holds.
    size_t named = 0;
    for (const std::wstring& model : models) {
      if (model.empty()) continue;
      ++named;
      if (std::none_of(facts_.servedModels.begin(), facts_.servedModels.end(),
                       [&](const std::wstring& m) { return EqualsNoCase(m, model); })) {
        unserved.push_back(model);
      }
    }
    const std::wstring served = L" (Driver_CD's Model is " + JoinedList(facts_.servedModels) + L")";
    for (const std::wstring& model : unserved) {
      const std::wstring hint = ClosestName(model, facts_.servedModels);
      // If none of the names is served the item can never load, which is an error. If at least one
      // is, the others are merely idle: with A served, "A,B" gives one warning for B, and "B,C"
      // gives two errors.
      if (unserved.size() == named) {
        Error("unserved-model", L"Model", L"\"" + model + L"\" is not a model the medium serves" + served +
                                              L": the program refuses every other model, so the item is never loaded",
              hint);
      } else {
        context_.Warning("unserved-model", kCatalogFile, section_, L"Model",
                         L"\"" + model + L"\" is not a model the medium serves" + served + L": never matched", hint);
      }
    }
  }

  // System_Type: the program knows 32BIT and 64BIT and skips anything else.
  void CheckWordSize() {
    const std::wstring list = Value(L"System_Type");
    // An empty System_Type gives no finding.
    if (list.empty()) return;
    const WordSizes sizes = ReadWordSizes(list);
    // Decides the severity: an unknown word beside a known one is a warning, but with no known one
    // the item is lost and each word is an error.
    const bool anyKnown = sizes.bits32 || sizes.bits64;
    for (const std::wstring& element : sizes.unknown) {
      const std::wstring meant = MeantWordSize(element);
      const std::wstring message = L"\"" + element + L"\" is neither 32BIT nor 64BIT: the program skips it" +
                                   (anyKnown ? L"" : L", and with no word size it knows the item is never loaded");
      if (anyKnown) {
        context_.Warning("unknown-word-size", kCatalogFile, section_, L"System_Type", message, meant);
      } else {
        Error("unknown-word-size", L"System_Type", message, meant);
      }
    }
    // The errors above have already said that the item is never loaded, so a second finding would
    // add nothing.
    if (!anyKnown) return;
    // One word size common to the item and the medium is enough. An item for 32BIT alone on a
    // medium that serves only 64BIT ends in the error below.
    const bool loaded = (sizes.bits32 && facts_.servedSizes.bits32) || (sizes.bits64 && facts_.servedSizes.bits64);
    if (!loaded) {
      Error("unserved-word-size", L"System_Type",
            std::wstring(L"the item is for ") + (sizes.bits64 ? L"64" : L"32") + L"-bit Windows, which the medium " +
                L"refuses (Driver_CD's System_Type): it is never loaded");
    }
  }

  // Language_ID names the catalog's language tags (the values of
  // OS_Language_Tag), not the language identifiers (its keys).
  void CheckLanguageIds() {
    std::vector<std::wstring> ids;
    SplitByDelimiter(ids, Value(L"Language_ID"), L',');
    // Empty elements go first, so a stray comma is not reported as an unknown tag, and a list of
    // nothing but commas counts as empty.
    ids.erase(std::remove(ids.begin(), ids.end(), L""), ids.end());
    if (ids.empty()) return;
    // Taken from the language entries alone. The ENG that LintFixedSections adds to languageTags
    // is not among them, so ENG is accepted here only if OS_Language_Tag gives it.
    std::vector<std::wstring> tags;
    for (const auto& [code, tag] : facts_.languageCodes) tags.push_back(tag);
    const auto isTag = [&](const std::wstring& id) {
      return std::any_of(tags.begin(), tags.end(), [&](const std::wstring& t) { return EqualsNoCase(t, id); });
    };
    // One valid tag keeps the item available somewhere, so the wrong ones are then only warnings.
    const bool anyTag = std::any_of(ids.begin(), ids.end(), isTag);
    for (const std::wstring& id : ids) {
      if (isTag(id)) continue;
      std::wstring message;
      std::wstring hint;
      // Drops a leading 0x, so "0x0409" is looked up as "0409".
      const std::wstring code = id.size() == 6 && EqualsNoCase(id.substr(0, 2), L"0x") ? id.substr(2) : id;
      const auto codeTag = std::find_if(facts_.languageCodes.begin(), facts_.languageCodes.end(),
                                        [&](const auto& c) { return EqualsNoCase(c.first, code); });
      // Goes from the most certain explanation to the least. An identifier that the catalog lists
      // gets its own tag as the hint; one that merely has the form of an identifier gets no hint,
      // since no tag belongs to it; any other text gets the closest tag.
      if (codeTag != facts_.languageCodes.end()) {
        hint = codeTag->second;
        message = L"\"" + id + L"\" is a language identifier, but Language_ID names the catalog's language tags "
                  L"(OS_Language_Tag gives " + codeTag->first + L" the tag " + hint + L")";
      } else if (IsLanguageCode(code)) {
        message = L"\"" + id + L"\" is a language identifier, but Language_ID names the catalog's language tags, "
                  L"the values of OS_Language_Tag (" + JoinedList(tags) + L")";
      } else {
        hint = ClosestName(id, tags);
        message = L"\"" + id + L"\" is no language tag of OS_Language_Tag (" + JoinedList(tags) + L")";
      }
      if (anyTag) {
        context_.Warning("unknown-language-id", kCatalogFile, section_, L"Language_ID",
                         message + L": it matches no machine", hint);
      } else {
        Error("unknown-language-id", L"Language_ID",
              message + L": the item suits no language, so it is never offered on any machine", hint);
      }
    }
  }

  // Version_Path names a key under HKEY_LOCAL_MACHINE, without the root key.
  void CheckVersionPath() {
    if (kind_ != kApplication) return;
    // Leading backslashes are removed first, so they cannot hide the root key from the test below.
    std::wstring path = Value(L"Version_Path");
    while (path.starts_with(L"\\")) path.erase(0, 1);
    // The registry editor shows paths with "Computer\" in front. "\Computer\HKLM\Software\X"
    // becomes "HKLM\Software\X", which splits into the root HKLM and the rest "Software\X".
    if (path.size() > 9 && EqualsNoCase(path.substr(0, 9), L"Computer\\")) path.erase(0, 9);
    // Without a backslash the whole text is taken as the root and the rest is empty.
    const size_t slash = path.find(L'\\');
    const std::wstring root = ToUpper(path.substr(0, slash));
    const std::wstring rest = slash == std::wstring::npos ? L"" : path.substr(slash + 1);
    const std::wstring consequence =
        L": the item always counts as not installed, and after its installer the check never finds the version: "
        L"five installs, then FAILED";
    if (root == L"HKEY_LOCAL_MACHINE" || root == L"HKLM") {
      // The rest of the path is the suggestion here, because it is already relative to the root
      // the program reads.
      Error("registry-root", L"Version_Path",
            L"begins with the root key " + path.substr(0, slash) + L", but the program reads Version_Path under "
            L"HKEY_LOCAL_MACHINE already and looks for HKEY_LOCAL_MACHINE\\" + path + consequence,
            rest);
    } else if (root == L"HKEY_CURRENT_USER" || root == L"HKCU" || root == L"HKEY_CLASSES_ROOT" || root == L"HKCR" ||
               root == L"HKEY_USERS" || root == L"HKU" || root == L"HKEY_CURRENT_CONFIG" || root == L"HKCC") {
      // No suggestion for these roots: cutting the root off would name a different key under
      // HKEY_LOCAL_MACHINE.
      Error("registry-root", L"Version_Path",
            L"begins with the root key " + path.substr(0, slash) + L", but the program reads Version_Path only under "
            L"HKEY_LOCAL_MACHINE and looks for HKEY_LOCAL_MACHINE\\" + path + consequence);
    }
  }

  // The worker sleeps Wait_Time after every install attempt, up to five.
  void CheckWaitTime() {
    std::wstring value = Value(L"Wait_Time");
    // One closing s or S is allowed, as in "30s"; CheckNumbers makes the same allowance.
    if (!value.empty() && (value.back() == L's' || value.back() == L'S')) value.pop_back();
    // Text that is not a number is left to CheckNumbers. The length limit keeps std::stoll and the
    // multiplication below within range.
    if (!IsDigits(value) || value.size() > 9) return;
    const long long seconds = std::stoll(value);
    if (seconds <= 3600) return;
    // Exactly 3600 seconds gives no warning. The hours are rounded down: 4000 seconds times five
    // attempts is 20000, shown as 5 hours.
    Warning("long-wait", L"Wait_Time",
            std::to_wstring(seconds) + L" seconds, over an hour: after each install attempt the program waits this "
            L"long before it checks the item, with the row showing INSTALLING (up to five attempts: " +
                std::to_wstring(seconds * 5 / 3600) + L" hours when the check keeps failing)");
  }

  void CheckKeyNames() {
    // Holds the names that may be suggested, together with the title and description keys of every
    // known language tag.
    std::vector<std::wstring> known;
    for (const KeyUse& use : ItemKeys()) known.push_back(use.name);
    for (const std::wstring& tag : facts_.languageTags) {
      known.push_back(L"Title_" + tag);
      known.push_back(L"Description_" + tag);
    }
    for (const std::wstring& key : facts_.catalog->KeyNames(section_)) {
      // The tests run from specific to general: keys in the tables, then texts of known languages,
      // then texts of unknown languages, and only then an unknown key. A key gets at most one
      // finding here.
      if (const KeyUse* use = FindUse(key)) {
        // An item of unknown type is spared this warning, as CheckType reports the cause.
        if (!Reads(*use, kind_) && kind_ != kAny) {
          Warning("key-not-for-type", key, std::wstring(L"not read for ") + KindName(kind_));
        }
        continue;
      }
      if (std::any_of(known.begin(), known.end(), [&](const std::wstring& k) { return EqualsNoCase(k, key); })) continue;
      if (IsTextKey(key)) {
        Warning("unknown-language-tag", key,
                L"no language of OS_Language_Tag has this tag: the text is never shown");
        continue;
      }
      // The numbered keys join with a 1 appended, so a misspelt one is compared with a complete
      // name such as HW_ID_1 and not with a bare prefix.
      std::vector<std::wstring> numbered = known;
      for (const KeyUse& use : NumberedItemKeys()) numbered.push_back(std::wstring(use.name) + L"1");
      Error("unknown-key", key, L"not a key of an item: never read", ClosestName(key, numbered));
    }
  }

  // Returns a pointer into the static tables, or null if neither has the key. A numbered key
  // matches for whatever k it carries; CheckHardwareQuantity judges whether that k is in range.
  const KeyUse* FindUse(const std::wstring& key) const {
    for (const KeyUse& use : ItemKeys()) {
      if (EqualsNoCase(use.name, key)) return &use;
    }
    for (const KeyUse& use : NumberedItemKeys()) {
      if (NumberAfter(key, use.name)) return &use;
    }
    return nullptr;
  }

  static bool IsTextKey(const std::wstring& key) {
    // The lengths are those of the prefixes, and the key must be longer: a bare "Title_" is no
    // text key and ends as an unknown one.
    return (key.size() > 6 && EqualsNoCase(key.substr(0, 6), L"Title_")) ||
           (key.size() > 12 && EqualsNoCase(key.substr(0, 12), L"Description_"));
  }

  void CheckTitle() {
    for (const std::wstring& key : facts_.catalog->KeyNames(section_)) {
      // The first title with any text settles the matter, whatever its tag; whether the tag is
      // known is for CheckKeyNames to say.
      if (key.size() > 6 && EqualsNoCase(key.substr(0, 6), L"Title_") && !Value(key.c_str()).empty()) {
        if (Value(L"Title_ENG").empty()) {
          Warning("no-english-title", L"Title_ENG",
                  L"missing: the item is not loaded on a machine whose language has no title of its own");
        }
        return;
      }
    }
    Error("no-title", L"Title_ENG", L"the item has no title: it is never loaded");
  }

  void CheckNumbers() {
    const auto number = [&](const wchar_t* key, bool secondsSuffix) {
      std::wstring value = Value(key);
      if (secondsSuffix && !value.empty() && (value.back() == L's' || value.back() == L'S')) value.pop_back();
      // Tests the full value for emptiness, not the shortened one. An absent or empty key passes,
      // but a lone "s" is reported although nothing is left of it once the suffix is gone.
      if (Has(key) && !Value(key).empty() && !IsDigits(value)) {
        Error("not-a-number", key, L"\"" + Value(key) + L"\" is not a number: read as " +
                                       std::to_wstring(std::max(0, ParseDecimalInt(Value(key)))));
      }
    };
    number(L"FileSize", false);
    number(L"Wait_Time", true);
    // An item of unknown type has no hardware ID keys to read, so its quantity is not judged.
    if (kind_ != kAny) number(L"HW_ID_Quantity", false);
    for (const wchar_t* key : kFlagKeys) {
      const std::wstring value = Value(key);
      // Compared as text, so "01" and "yes" are both reported, while an empty flag is not.
      if (!value.empty() && value != L"0" && value != L"1") {
        Error("not-a-number", key, L"\"" + value + L"\" is neither 1 nor 0: read as 0");
      }
    }
    // These are read whole and converted as _wtoi does, so "1 ; after the
    // install" still reads 1; only a value that begins with no digit is wrong.
    for (const wchar_t* key : kRestartKeys) {
      const auto raw = facts_.catalog->Find(section_, key);
      // Looks at the first character alone, so "-1" is reported as well.
      if (raw && !raw->empty() && !(raw->front() >= L'0' && raw->front() <= L'9')) {
        Error("not-a-number", key, L"\"" + std::wstring(*raw) + L"\" is not a number: read as " +
                                       std::to_wstring(ParseDecimalInt(*raw)));
      }
    }
  }

  void CheckHardwareQuantity() {
    if (kind_ == kAny) return;
    const std::wstring text = Value(L"HW_ID_Quantity");
    // A quantity that is not a number, or has more than ten digits, counts as 0, which puts every
    // numbered key of the item beyond it.
    const long long quantity = IsDigits(text) && text.size() <= 10 ? std::stoll(text) : 0;
    std::vector<std::pair<std::wstring, int>> written;  // numbered keys of this section
    for (const KeyUse& use : NumberedItemKeys()) {
      // A driver has its HW_ID_, Version_ and Date_ keys counted, the other types only HW_ID_.
      // Numbered keys the type does not read are CheckKeyNames' to report.
      if (!Reads(use, kind_)) continue;
      for (int k : facts_.catalog->KeyNumbers(section_, use.name)) written.emplace_back(use.name, k);
    }
    int lastHwid = 0;
    for (const auto& [prefix, k] : written) {
      if (k > quantity) {
        Error("hw-id-quantity", prefix + std::to_wstring(k),
              L"beyond HW_ID_Quantity (" + std::to_wstring(quantity) + L"): never read");
      }
      // Includes hardware IDs beyond the quantity, so this is the last one written and not the
      // last one read.
      if (prefix == L"HW_ID_") lastHwid = std::max(lastHwid, k);
    }
    // Gaps are listed one by one only up to the last ID written, which also keeps a huge quantity
    // from producing a huge loop. With a quantity of 5 and only HW_ID_1 and HW_ID_3 present,
    // HW_ID_2 gets its own finding, and 4 and 5 share the one below.
    const long long checkedUpTo = std::min<long long>(quantity, lastHwid);
    for (long long k = 1; k <= checkedUpTo; ++k) {
      if (!facts_.catalog->Find(section_, L"HW_ID_" + std::to_wstring(k))) {
        Error("hw-id-quantity", L"HW_ID_" + std::to_wstring(k), L"missing below HW_ID_Quantity: an empty entry, "
                                                                 L"which names no device");
      }
    }
    if (quantity > lastHwid) {
      Error("hw-id-quantity", L"HW_ID_Quantity",
            L"is " + std::to_wstring(quantity) + L" but the last hardware ID written is HW_ID_" +
                std::to_wstring(lastHwid) + L": the entries after it are empty and name no device");
    }
  }

  void CheckReferences() {
    for (const wchar_t* key : kReferenceKeys) {
      const std::wstring text = Value(key);
      if (text.empty()) continue;
      std::vector<std::wstring> elements;
      SplitByDelimiter(elements, text, L',');
      for (const std::wstring& element : elements) {
        const auto n = NumberAfter(element, L"Item_");
        // starts_with respects case where NumberAfter does not, so "item_3" is refused here
        // although it has a number.
        if (!element.starts_with(L"Item_") || !n) {
          Error("bad-reference", key, L"\"" + element + L"\" is not an item reference (Item_N): it refers to nothing");
        } else if (!facts_.loadedItems.count(*n)) {
          // Only sections within Item_Quantity count as existing, so a reference to a section
          // written beyond it is reported too.
          Error("bad-reference", key, L"\"" + element + L"\" names no item of the catalog");
        }
      }
    }
  }

  void CheckRules() {
    // Not looked at for an unknown type, which does not read this key.
    if (kind_ != kAny && Has(L"HW_ID_CheckRule")) CheckRuleWord(L"HW_ID_CheckRule");
    for (const wchar_t* key : kReferenceKeys) {
      // Made a std::wstring so that the characters are compared; two wide pointers would be
      // compared by address.
      if (std::wstring(key) != L"Dependence") CheckRuleWord(std::wstring(key) + L"_Checkrule");
    }
  }

  void CheckRuleWord(const std::wstring& key) {
    // Upper-cased for the test only, so "or" passes and the message still quotes the value as
    // written. An empty rule is not reported.
    const std::wstring rule = ToUpper(Value(key.c_str()));
    if (!rule.empty() && rule != L"OR" && rule != L"AND") {
      Error("bad-check-rule", key, L"\"" + Value(key.c_str()) + L"\" is neither OR nor AND",
            ClosestName(rule, {L"OR", L"AND"}));
    }
  }

  void CheckCatalog() {
    if (!facts_.softwareCatalogsRead) return;
    const std::wstring catalog = Value(L"Catalog");
    if (catalog.empty()) {
      // An exact comparison: unlike section and key names, a catalog name that differs only in
      // case is undefined.
      Warning("no-catalog", L"Catalog", L"empty: the item is listed under no software catalog, so never shown");
    } else if (std::find(facts_.softwareCatalogs.begin(), facts_.softwareCatalogs.end(), catalog) ==
               facts_.softwareCatalogs.end()) {
      Error("undefined-catalog", L"Catalog",
            L"\"" + catalog + L"\" is not a software catalog of " + kSoftwareFile + L": the item is never shown",
            ClosestName(catalog, facts_.softwareCatalogs));
    }
  }

  void CheckOsTags() {
    std::vector<std::wstring> tags;
    SplitByDelimiter(tags, Value(L"OS_Version"), L',');
    for (const std::wstring& tag : tags) {
      // Each unknown tag gets its own warning, even when no tag of the list is known.
      if (!tag.empty() && !facts_.osTags.count(ToUpper(tag))) {
        Warning("unknown-os-tag", L"OS_Version",
                L"no OS version of OS_Language_Tag has the tag \"" + tag + L"\": it suits no system");
      }
    }
  }

  LintContext& context_;
  const CatalogFacts& facts_;
  std::wstring section_;
  ItemKind kind_ = kAny;
};

// Used both to recognise these sections and to offer their names as suggestions.
const std::vector<std::wstring>& FixedSections() {
  static const std::vector<std::wstring> names = {L"OS_Language_Tag", L"Driver_CD", L"Items"};
  return names;
}

// Checks the three fixed sections and, on the way, collects the languages, OS tags, models and
// word sizes that the item checks compare against.
void LintFixedSections(LintContext& context, const IniDocument& catalog, CatalogFacts& facts) {
  for (const std::wstring& key : catalog.KeyNames(L"OS_Language_Tag")) {
    const std::wstring tag = ReadCatalogValue(&catalog, L"OS_Language_Tag", key);
    // The form of the key decides what its value is: "0409" makes it a language tag,
    // "WNT_6.1_PROFESSIONAL" an OS tag. A bare "WNT_" is neither and is reported.
    if (IsLanguageCode(key)) {
      facts.languageTags.push_back(tag);
      facts.languageCodes.emplace_back(key, tag);
    } else if (key.size() > 4 && EqualsNoCase(key.substr(0, 4), L"WNT_")) {
      facts.osTags.insert(ToUpper(tag));
    } else {
      context.Error("unknown-key", kCatalogFile, L"OS_Language_Tag", key,
                    L"neither a language identifier (four hexadecimal digits, 0409) nor an OS version string "
                    L"(WNT_6.1_PROFESSIONAL): never read");
    }
  }
  // Makes Title_ENG and Description_ENG known keys even when OS_Language_Tag has no entry for ENG.
  // A duplicate does no harm, as the list is only searched.
  facts.languageTags.push_back(L"ENG");
  SplitByDelimiter(facts.servedModels, ReadCatalogValue(&catalog, L"Driver_CD", L"Model"), L',');
  // An empty list stands for "every model", so blank elements have to go: a Model of nothing but
  // commas would otherwise look like a restriction.
  facts.servedModels.erase(std::remove(facts.servedModels.begin(), facts.servedModels.end(), L""),
                           facts.servedModels.end());
  const std::wstring systemTypes = ReadCatalogValue(&catalog, L"Driver_CD", L"System_Type");
  facts.servedSizes = ReadWordSizes(systemTypes);
  for (const std::wstring& element : facts.servedSizes.unknown) {
    // As for an item, but for the whole medium: with no known word size left, the unknown words
    // are errors.
    const bool anyKnown = facts.servedSizes.bits32 || facts.servedSizes.bits64;
    const std::wstring meant = MeantWordSize(element);
    const std::wstring message = L"\"" + element + L"\" is neither 32BIT nor 64BIT: the program skips it" +
                                 (anyKnown ? L"" : L", and with no word size it knows it refuses every machine");
    if (anyKnown) {
      context.Warning("unknown-word-size", kCatalogFile, L"Driver_CD", L"System_Type", message, meant);
    } else {
      context.Error("unknown-word-size", kCatalogFile, L"Driver_CD", L"System_Type", message, meant);
    }
  }
  const std::vector<std::wstring> driverCdKeys = {L"Model", L"System_Type", L"OS_VERSION"};
  for (const std::wstring& key : catalog.KeyNames(L"Driver_CD")) {
    if (std::none_of(driverCdKeys.begin(), driverCdKeys.end(), [&](const std::wstring& k) { return EqualsNoCase(k, key); })) {
      context.Error("unknown-key", kCatalogFile, L"Driver_CD", key, L"not a key of the medium: never read",
                    ClosestName(key, driverCdKeys));
    }
  }
  for (const std::wstring& key : catalog.KeyNames(L"Items")) {
    if (!EqualsNoCase(key, L"Item_Quantity")) {
      context.Error("unknown-key", kCatalogFile, L"Items", key, L"not a key of this section: never read",
                    ClosestName(key, {L"Item_Quantity"}));
    }
  }
}

void LintItemQuantity(LintContext& context, const IniDocument& catalog, CatalogFacts& facts) {
  const std::wstring text = ReadCatalogValue(&catalog, L"Items", L"Item_Quantity");
  // An empty text fails this test too, and the message then says "missing".
  if (!IsDigits(text)) {
    context.Error("not-a-number", kCatalogFile, L"Items", L"Item_Quantity",
                  text.empty() ? L"missing: no item is loaded"
                               : L"\"" + text + L"\" is not a number: read as " + std::to_wstring(ParseDecimalInt(text)));
  }
  // Clamped so that a negative number loads no items, as zero does.
  facts.itemQuantity = std::max(0, ParseDecimalInt(text));
  const std::vector<int> sections = catalog.ItemSectionNumbers();
  for (int n : sections) {
    if (n > facts.itemQuantity) {
      context.Error("item-quantity", kCatalogFile, ItemSection(n), L"",
                    L"beyond Item_Quantity (" + std::to_wstring(facts.itemQuantity) + L"): never loaded");
    } else {
      // From here on these are the items that references may name and that LintCatalog checks one
      // by one.
      facts.loadedItems.insert(n);
    }
  }
  // Relies on ItemSectionNumbers giving ascending numbers, so that the last element is the
  // highest.
  const long long last = sections.empty() ? 0 : sections.back();
  // Stops at the last section written, so an oversized quantity does not give a warning per
  // number. With a quantity of 100 and sections 1, 2 and 5, only 3 and 4 are named here, and the
  // rest is covered by the single warning below.
  for (long long n = 1; n <= std::min(facts.itemQuantity, last); ++n) {
    if (!facts.loadedItems.count(n)) {
      context.Warning("item-quantity", kCatalogFile, ItemSection(n), L"", L"missing below Item_Quantity");
    }
  }
  if (facts.itemQuantity > last) {
    context.Warning("item-quantity", kCatalogFile, L"Items", L"Item_Quantity",
                    L"is " + std::to_wstring(facts.itemQuantity) + L" but the last section is Item_" +
                        std::to_wstring(last));
  }
}

void LintSectionNames(LintContext& context, const IniDocument& catalog) {
  std::vector<std::wstring> known = FixedSections();
  // Stands for all the item sections in the suggestions, so a misspelt one is compared with a
  // complete name.
  known.push_back(L"Item_1");
  for (const std::wstring& section : catalog.SectionNames()) {
    const bool fixed = std::any_of(FixedSections().begin(), FixedSections().end(),
                                   [&](const std::wstring& k) { return EqualsNoCase(k, section); });
    // Leading zeros are not accepted, so "Item_07" is reported as an unknown section.
    if (!fixed && !NumberAfter(section, L"Item_")) {
      context.Error("unknown-section", kCatalogFile, section, L"", L"not a section of the catalog: never read",
                    ClosestName(section, known));
    }
  }
}

void LintSoftwareCatalogs(LintContext& context, CatalogFacts& facts) {
  const auto document = context.ReadIni(kSoftwareFile);
  if (!document) {
    context.Error("missing-file", kSoftwareFile, L"", L"", L"no software catalogs: no item is ever listed");
    // softwareCatalogsRead stays false, which silences CheckCatalog for every item.
    return;
  }
  facts.softwareCatalogsRead = true;
  // The list ends at the first missing or empty name; whatever is numbered after the gap is not
  // taken up.
  for (int k = 1;; ++k) {
    const std::wstring name = ReadCatalogValue(document.get(), L"SoftwareCatalog", L"Item" + std::to_wstring(k));
    if (name.empty()) break;
    facts.softwareCatalogs.push_back(name);
  }
  for (const std::wstring& section : document->SectionNames()) {
    if (!EqualsNoCase(section, L"SoftwareCatalog")) {
      context.Error("unknown-section", kSoftwareFile, section, L"", L"not a section of this file: never read",
                    ClosestName(section, {L"SoftwareCatalog"}));
    }
  }
  for (const std::wstring& key : document->KeyNames(L"SoftwareCatalog")) {
    const auto k = NumberAfter(key, L"Item");
    if (!k) {
      context.Error("unknown-key", kSoftwareFile, L"SoftwareCatalog", key, L"not a key Item1, Item2, ...: never read",
                    ClosestName(key, {L"Item1"}));
    } else if (*k > static_cast<long long>(facts.softwareCatalogs.size()) + 1) {
      // The first empty key itself is not reported, only those after it. With Item1, Item2 and
      // Item4 the list holds two names, the first empty key is Item3, and Item4 gets this error.
      context.Error("unknown-key", kSoftwareFile, L"SoftwareCatalog", key,
                    L"after the first empty key (Item" + std::to_wstring(facts.softwareCatalogs.size() + 1) +
                        L"): never read");
    }
  }
}

}  // namespace

// The steps before the last gather the facts and the last uses them, so the item checks must stay
// at the end: run earlier, they would see empty lists and report valid references and tags as
// unknown.
void LintCatalog(LintContext& context) {
  const auto catalog = context.ReadIni(kCatalogFile);
  if (!catalog) {
    context.Error("missing-file", kCatalogFile, L"", L"", L"no catalog: the medium offers nothing");
    return;
  }
  CatalogFacts facts;
  facts.catalog = catalog.get();
  LintSectionNames(context, *catalog);
  LintFixedSections(context, *catalog, facts);
  LintItemQuantity(context, *catalog, facts);
  LintSoftwareCatalogs(context, facts);
  // In ascending order, as the set keeps it. A section beyond Item_Quantity has had its one
  // finding and is not checked further.
  for (long long n : facts.loadedItems) ItemLinter(context, facts, ItemSection(n)).Run();
}

}  // namespace quorvel::sim_tool
