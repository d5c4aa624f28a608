/*
 * Checks how the probe decides whether an item is installed and still needed, and how a finished
 * installation is verified. A test prepares the simulated registry or check program, calls Verify
 * or VerifySoftwareVersion, then compares the flags or return value and, in many tests, the exact
 * main-log text. Parameterised cases carry their own registry setup or program behaviour, so one
 * test body serves many situations. Hotfix tests work on simulated processes and a simulated clock
 * instead of the registry. A hotfix check started ahead is kept between calls until it is taken
 * over or dropped, so the order of calls matters there.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "records/item.h"
#include "log/log.h"
#include "probe/early_hotfix_check.h"
#include "probe/os_info.h"
#include "probe/software_status.h"
#include "session/display_variant.h"
#include "session/main_window_state.h"
#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using sim::SimRegistry;
using testing::SimTest;

// Names parameterised cases after their name field.
struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    // GoogleTest makes this the suffix of the test name, so the names within one instantiation
    // must be unique and consist of letters, digits or underscores.
    return param.param.name;
  }
};

const std::wstring kMainLog = L"C:\\Windows\\MvCDProc.log";
// Holds only while the simulated clock has not moved. Cases in which a process takes time have to
// spell out their own, later time.
const std::wstring kTime = L"03/07 09:05:03\t";
constexpr RegRoot kHklm = RegRoot::LocalMachine;

// Physical places of "SOFTWARE\Acme\App" in the registry of a 64-bit machine:
// the 32-bit view the program sees first, and the 64-bit view. On a 32-bit
// machine there is only the one place, kView64.
const std::wstring kView32 = L"SOFTWARE\\Wow6432Node\\Acme\\App";
const std::wstring kView64 = L"SOFTWARE\\Acme\\App";

// Main-log lines with the time prefix of the simulated clock's start.
std::wstring Lines(std::initializer_list<std::wstring> lines) {
  // Adds the time prefix and line end to each line, so callers pass the bare message. All lines
  // get the same time.
  std::wstring out;
  for (const auto& line : lines) out += kTime + line + L"\r\n";
  return out;
}

class SoftwareStatusTest : public SimTest {
 protected:
  // The base class has set up the simulated machine by the time this body runs, so files and
  // registry can be prepared here for each test afresh.
  SoftwareStatusTest() : window_(ChooseDisplayVariant(96, 96, 1366, 768)) {
    WriteFile(L"D:\\MvLog.ini", "");
    InitLogPaths();
    InitDebugLog();
    // The two bytes are the UTF-16LE byte order mark. MainLog() cuts them off again before it
    // decodes the text.
    WriteFile(kMainLog, "\xFF\xFE");  // an existing main log, as after log start-up
    item_.m_nType = kTypeRecommendedApplication;
    // A 64-bit machine is the default; tests about a single registry view switch it off themselves
    // before they call the probe.
    Set64BitOS(true);
  }
  // g_bIs64BitOS is a global and outlives the fixture; without the reset a 64-bit setting would
  // leak into whatever test runs next in the same process.
  ~SoftwareStatusTest() override { g_bIs64BitOS = false; }

  // The word size is held in three places: the simulated registry, the window state and the
  // global. They have to change together, or the program would look for views that the simulated
  // registry does not offer.
  void Set64BitOS(bool is64) {
    machine_->registry.is64BitWindows = is64;
    window_.m_bIs64BitOS = is64;
    g_bIs64BitOS = is64;
  }
  SimRegistry& Reg() { return machine_->registry; }

  // Runs the version check on the fixture's item and window state. The outcome is left in
  // item_.m_bIsInstalledOnMachine and item_.m_bIsIniNewer, and in the main log.
  void Verify(const std::wstring& path, const std::wstring& version, const std::wstring& date = L"5-3-2012") {
    VerifyItemVersionStatusForOthers(item_, window_, path, version, date);
  }
  // The text each version check writes first: an empty line without a time prefix, then one timed
  // line with the arguments as they were passed. It is built from the same values as the call, so
  // an empty path or version shows up as nothing after the colon.
  std::wstring Preamble(const std::wstring& path, const std::wstring& version, const std::wstring& date = L"5-3-2012") {
    return L"\r\n" + Lines({L"[VerifyItemVersionStatusForOthers] sIniVersion_Path: " + path +
                            L", sIniVersion: " + version + L", sIniDate: " + date});
  }
  std::wstring MainLog() {
    const std::string bytes = ReadFile(kMainLog);
    // A file too short to hold the byte order mark counts as an empty log; the check also keeps
    // substr(2) from throwing on fewer than two bytes.
    return bytes.size() < 2 ? std::wstring() : FromUtf16LE(bytes.substr(2));
  }

  MainWindowState window_;
  CItem item_;
};

// What an application's registry holds, and what the probe makes of it.
struct ApplicationCase {
  const char* name;
  bool is64BitOS;
  // A plain function pointer, so the lambdas in the case tables must not capture anything; the
  // constants they use are at namespace scope and need no capture.
  void (*setup)(SimRegistry&);
  // A trailing backslash selects the check of a whole key; otherwise the last part of the path
  // names a value to read.
  const wchar_t* path;
  // Empty means that the catalog gives no version, and then the mere presence of the key decides.
  const wchar_t* version;
  // Makes an item needed again although the registry is newer. It does not change the result when
  // the versions are the same, nor when only presence is checked.
  bool ignoreVersionChecking;
  bool installed;
  // Expected m_bIsIniNewer. It is independent of installed: an outdated application is both
  // installed and needed.
  bool needed;
  // Given without time prefix and line end, which the test body adds.
  std::vector<std::wstring> lines;  // after the preamble
};

class ApplicationStatusTest : public SoftwareStatusTest, public ::testing::WithParamInterface<ApplicationCase> {};

TEST_P(ApplicationStatusTest, ApplicationStatusFollowsTheRegistryOfBothViews) {
  const ApplicationCase& c = GetParam();
  // The word size has to be set before the setup runs and before the probe looks, since it decides
  // which views exist.
  Set64BitOS(c.is64BitOS);
  c.setup(Reg());
  item_.m_bIsIgnoreVersionChecking = c.ignoreVersionChecking;
  item_.m_bIsIniNewer = !c.needed;  // both flags start opposite to what is expected
  item_.m_bIsInstalledOnMachine = !c.installed;

  Verify(c.path, c.version);

  EXPECT_EQ(item_.m_bIsInstalledOnMachine, c.installed);
  EXPECT_EQ(item_.m_bIsIniNewer, c.needed);
  std::wstring expected = Preamble(c.path, c.version);
  for (const auto& line : c.lines) expected += kTime + line + L"\r\n";
  // The whole log is compared, so a superfluous line fails the test just like a missing one. This
  // is how the cases prove that a second look did or did not take place.
  EXPECT_EQ(MainLog(), expected);
}

// Value mode: the path is split at its last backslash into the key SOFTWARE\Acme\App and the value
// name AppVersion.
constexpr const wchar_t* kValuePath = L"SOFTWARE\\Acme\\App\\AppVersion";
// Key mode: the trailing backslash leaves no value name, so DisplayVersion, Version and the
// subkeys of the key are examined instead.
constexpr const wchar_t* kKeyPath = L"SOFTWARE\\Acme\\App\\";
const std::wstring kValueHead[] = {L"Version_Path is: SOFTWARE\\Acme\\App\\AppVersion, Check VALUE!",
                                   L"sKeyPath is: [SOFTWARE\\Acme\\App]!", L"sValueName is: [AppVersion]!"};
const std::wstring kKeyHead = L"Version_Path is: SOFTWARE\\Acme\\App\\, Check KEY!";
// Also the text for a 32-bit machine, where the key that was opened lies at kView64.
const std::wstring kFound32 = L"Version status : Application VersionPath found in 32 OS registry";
// Logged when the first look finds no key in the 32-bit view and falls through to the 64-bit view.
// No second look follows, as that view has then been examined already.
const std::wstring kFound64 = L"Version status : Application VersionPath found in 64 OS registry";
// Logged for the second look, made on a 64-bit machine when the key was found in the 32-bit view
// but its version did not satisfy the catalog.
const std::wstring kFoundTryAgain = L"Version status : Application VersionPath found in 64 OS registry (try again case)";
// A missing value does not end the check of a key; the probe logs this and goes on to the Version
// value.
const std::wstring kNoDisplayVersion = L"Failed to get DisplayVersion value under the key!";
// After this line the subkeys are the last thing left to examine in the key.
const std::wstring kNoVersionDword = L"Failed to get Version value under the key!";

// Value mode compares one string with the catalog version. The item is needed when the registry is
// older, when the comparison ends in Error (1.0 against 2.1.0) or when the value cannot be read;
// in these cases the key was found, so the item still counts as installed. Only a key that cannot
// be opened in the views at hand makes it not installed.
INSTANTIATE_TEST_SUITE_P(
    ValueMode, ApplicationStatusTest,
    ::testing::Values(
        ApplicationCase{"SameIn32BitViewNeedsNoSecondLook", true,
                        [](SimRegistry& r) {
                          r.SetString(kHklm, kView32, L"AppVersion", L"2.1.0");
                          // An older version that would make the item needed if it were looked at.
                          // The expected log stops after the 32-bit view, which already matches.
                          r.SetString(kHklm, kView64, L"AppVersion", L"1.0.0");
                        },
                        kValuePath, L"2.1.0", false, true, false,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 2.1.0, Version Status : Same"}},
        ApplicationCase{"OlderIn32BitViewSameIn64BitView", true,
                        [](SimRegistry& r) {
                          r.SetString(kHklm, kView32, L"AppVersion", L"2.0.5");
                          // The second look replaces the result of the first: 2.0.5 asks for an
                          // installation, then 2.1.0 matches and the item ends up as not needed.
                          r.SetString(kHklm, kView64, L"AppVersion", L"2.1.0");
                        },
                        kValuePath, L"2.1.0", false, true, false,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 2.0.5, Version Status : Ini newer", kFoundTryAgain,
                         L"sRegistryVersion: 2.1.0, Version Status : Same"}},
        ApplicationCase{"OlderIn32BitViewAndNo64BitKey", true,
                        [](SimRegistry& r) { r.SetString(kHklm, kView32, L"AppVersion", L"2.0.5"); }, kValuePath,
                        L"2.1.0", false, true, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 2.0.5, Version Status : Ini newer",
                         L"Error : Failed to open VersionPath in 64 bit registry (try again case)"}},
        ApplicationCase{"OnlyIn64BitViewIsNotLookedAtTwice", true,
                        [](SimRegistry& r) { r.SetString(kHklm, kView64, L"AppVersion", L"1.0"); }, kValuePath,
                        L"2.1.0", false, true, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound64,
                         L"sRegistryVersion: 1.0, Version Status : Error"}},
        ApplicationCase{"UnreadableValueOn32BitOS", false, [](SimRegistry& r) { r.CreatePath(kHklm, kView64); },
                        kValuePath, L"2.1.0", false, true, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"RegQueryValueEx failed! Set ini newer!"}},
        ApplicationCase{"ValueOf39CharactersIsRead", false,
                        [](SimRegistry& r) {
                          // 5 characters plus 34 blanks make 39, or 40 with the terminating null.
                          // The next case has one character more and is unreadable. The blanks
                          // stay in the logged text but do not disturb the comparison with 2.1.0.
                          r.SetString(kHklm, kView64, L"AppVersion", L"2.1.0" + std::wstring(34, L' '));
                        },
                        kValuePath, L"2.1.0", false, true, false,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 2.1.0" + std::wstring(34, L' ') + L", Version Status : Same"}},
        ApplicationCase{"ValueOf40CharactersIsUnreadable", false,
                        [](SimRegistry& r) { r.SetString(kHklm, kView64, L"AppVersion", std::wstring(40, L'1')); },
                        kValuePath, L"2.1.0", false, true, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"RegQueryValueEx failed! Set ini newer!"}},
        ApplicationCase{"KeyMissingOn32BitOS", false, [](SimRegistry&) {}, kValuePath, L"2.1.0", false, false, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2],
                         L"Error : Failed to open VersionPath in 32 bit registry"}},
        ApplicationCase{"KeyMissingInBothViews", true, [](SimRegistry&) {}, kValuePath, L"2.1.0", false, false, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2],
                         L"Error : Failed to open VersionPath in 32 and 64 bit registry"}},
        ApplicationCase{"KeyRefusingFullAccessCountsAsMissing", false,
                        [](SimRegistry& r) {
                          r.SetString(kHklm, kView64, L"AppVersion", L"2.1.0");
                          // The value matches and would give Same, but the key refuses to be
                          // opened with full access. The outcome is therefore that of a missing
                          // key: not installed and needed.
                          r.SetReadOnly(kHklm, kView64);
                        },
                        kValuePath, L"2.1.0", false, false, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2],
                         L"Error : Failed to open VersionPath in 32 bit registry"}},
        ApplicationCase{"IgnoreVersionCheckingKeepsSame", false,
                        [](SimRegistry& r) { r.SetString(kHklm, kView64, L"AppVersion", L"2.1.0"); }, kValuePath,
                        L"2.1.0", true, true, false,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 2.1.0, Version Status : Same"}},
        ApplicationCase{"RegistryNewerIsNotNeeded", false,
                        [](SimRegistry& r) { r.SetString(kHklm, kView64, L"AppVersion", L"3.0.0"); }, kValuePath,
                        L"2.1.0", false, true, false,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 3.0.0, Version Status : Registry newer"}},
        ApplicationCase{"IgnoreVersionCheckingReinstallsOverANewerVersion", false,
                        [](SimRegistry& r) { r.SetString(kHklm, kView64, L"AppVersion", L"3.0.0"); }, kValuePath,
                        L"2.1.0", true, true, true,
                        {kValueHead[0], kValueHead[1], kValueHead[2], kFound32,
                         L"sRegistryVersion: 3.0.0, Version Status : Registry newer",
                         L"Version Status : Ini newer (because of IsIgnoreVersionChecking = true)"}}),
    CaseName());

// Key mode tries DisplayVersion, then the Version number, then the subkeys, and stops at the first
// of the two values that satisfies the catalog. The Version number may match 6.1.7600 in two ways:
// in 0x06017600 the low word shows the digits 7600 themselves, while in 0x06011DB0 it is 0x1DB0,
// which is 7600 in decimal. The first two bytes give 6 and 1 in both.
INSTANTIATE_TEST_SUITE_P(
    KeyMode, ApplicationStatusTest,
    ::testing::Values(
        ApplicationCase{"DisplayVersionNewerThanCatalog", true,
                        [](SimRegistry& r) { r.SetString(kHklm, kView32, L"DisplayVersion", L"10.2"); }, kKeyPath,
                        L"10.1", false, true, false,
                        {kKeyHead, kFound32,
                         L"DisplayVersion get is: 10.2, CompareIniVersionOrDateNewer result is same or ini older!"}},
        ApplicationCase{"DisplayVersionEqualIgnoringCase", true,
                        [](SimRegistry& r) { r.SetString(kHklm, kView32, L"DisplayVersion", L"1.0a"); }, kKeyPath,
                        L"1.0A", false, true, false, {kKeyHead, kFound32, L"DisplayVersion get is: 1.0a, _tcsicmp match!"}},
        ApplicationCase{"VersionDwordInDecimalForm", true,
                        [](SimRegistry& r) { r.SetDword(kHklm, kView32, L"Version", 0x06017600); }, kKeyPath,
                        L"6.1.7600", false, true, false,
                        {kKeyHead, kFound32, kNoDisplayVersion,
                         L"Version get is: 0x06017600(100759040), match ini version (Hex or Dec)!"}},
        ApplicationCase{"VersionDwordInHexadecimalForm", true,
                        [](SimRegistry& r) { r.SetDword(kHklm, kView32, L"Version", 0x06011DB0); }, kKeyPath,
                        L"6.1.7600", false, true, false,
                        {kKeyHead, kFound32, kNoDisplayVersion,
                         L"Version get is: 0x06011DB0(100736432), match ini version (Hex or Dec)!"}},
        ApplicationCase{"SubkeysEndingWithANewerVersion", false,
                        [](SimRegistry& r) {
                          // Older than the wanted 1.5, so this value does not settle the matter
                          // and the check moves on.
                          r.SetString(kHklm, kView64, L"DisplayVersion", L"1.0");
                          // Its leading bytes are 1 and 0, which does not match 1.5 either, so the
                          // subkeys have to decide.
                          r.SetDword(kHklm, kView64, L"Version", 0x01000000);
                          r.CreatePath(kHklm, kView64 + L"\\1.0");
                          // The subkey compared last decides: 1.0 first asks for an installation,
                          // then 2.0 is newer than 1.5 and takes that back.
                          r.CreatePath(kHklm, kView64 + L"\\2.0");
                          // Not made up of digits and dots, so it is left out of the comparison.
                          // Its skip line is expected ahead of the version lines although the
                          // subkey is created last.
                          r.CreatePath(kHklm, kView64 + L"\\{8A7C3F00-1D2B-4E5F-9A6B-7C8D9E0F1A2B}");
                        },
                        kKeyPath, L"1.5", false, true, false,
                        {kKeyHead, kFound32, L"DisplayVersion get is: 1.0, DisplayVersion value check not pass!",
                         L"Version get is: 0x01000000(16777216), Version value check not pass!",
                         L"skip check subkey: {8A7C3F00-1D2B-4E5F-9A6B-7C8D9E0F1A2B}, not all digit format!(X.X.X)",
                         L"subkey: 1.0, Version Status : Ini newer", L"subkey: 2.0, Version Status : Registry newer",
                         L"subkey (version value) check done!"}},
        ApplicationCase{"SubkeysEndingWithAnOlderVersion", false,
                        [](SimRegistry& r) {
                          r.CreatePath(kHklm, kView64 + L"\\2.0");
                          // The same two versions as in the case before, created the other way
                          // round. Now 1.0 is compared last, and the item is needed although 2.0
                          // is newer than the catalog's 1.5.
                          r.CreatePath(kHklm, kView64 + L"\\1.0");
                          r.CreatePath(kHklm, kView64 + L"\\{8A7C3F00-1D2B-4E5F-9A6B-7C8D9E0F1A2B}");
                        },
                        kKeyPath, L"1.5", false, true, true,
                        {kKeyHead, kFound32, kNoDisplayVersion, kNoVersionDword,
                         L"skip check subkey: {8A7C3F00-1D2B-4E5F-9A6B-7C8D9E0F1A2B}, not all digit format!(X.X.X)",
                         L"subkey: 2.0, Version Status : Registry newer", L"subkey: 1.0, Version Status : Ini newer",
                         L"subkey (version value) check done!"}},
        ApplicationCase{"NoVersionSubkeys", false,
                        [](SimRegistry& r) { r.CreatePath(kHklm, kView64 + L"\\Setup"); }, kKeyPath, L"1.5", false,
                        true, true,
                        {kKeyHead, kFound32, kNoDisplayVersion, kNoVersionDword,
                         L"skip check subkey: Setup, not all digit format!(X.X.X)",
                         L"No subkey exist (or skip to check all subkey) !"}},
        ApplicationCase{"IgnoreVersionCheckingOnANewerSubkey", false,
                        [](SimRegistry& r) { r.CreatePath(kHklm, kView64 + L"\\3.0"); }, kKeyPath, L"2.0", true, true,
                        true,
                        {kKeyHead, kFound32, kNoDisplayVersion, kNoVersionDword,
                         L"subkey: 3.0, Version Status : Registry newer",
                         L"pTempItem->GetIsIgnoreVersionChecking() -> bIsAnyoneIniNewer!",
                         L"subkey (version value) check done!"}},
        ApplicationCase{"OlderIn32BitViewMatchedIn64BitView", true,
                        [](SimRegistry& r) {
                          // The 32-bit key is searched to its end, including the Version number
                          // and the subkeys, before the 64-bit view gets its turn.
                          r.SetString(kHklm, kView32, L"DisplayVersion", L"1.0");
                          // Matches the catalog at the first value, so no line about Version or
                          // subkeys follows for this view.
                          r.SetString(kHklm, kView64, L"DisplayVersion", L"2.0");
                        },
                        kKeyPath, L"2.0", false, true, false,
                        {kKeyHead, kFound32, L"DisplayVersion get is: 1.0, DisplayVersion value check not pass!",
                         kNoVersionDword, L"No subkey exist (or skip to check all subkey) !", kFoundTryAgain,
                         L"DisplayVersion get is: 2.0, _tcsicmp match!"}}),
    CaseName());

// With an empty catalog version there is nothing to compare: a key found in either view means
// installed and not needed, and none means the opposite. Each outcome takes a single log line with
// wording of its own. Ignoring the version check has no effect here, as the second case shows.
INSTANTIATE_TEST_SUITE_P(
    PresenceOnly, ApplicationStatusTest,
    ::testing::Values(
        ApplicationCase{"KeyOnlyIn64BitView", true, [](SimRegistry& r) { r.CreatePath(kHklm, kView64); }, kKeyPath,
                        L"", false, true, false,
                        {L"Version status : Application VersionPath found in 64 OS registry(without version in ini "
                         L"file)"}},
        ApplicationCase{"KeyIn32BitViewWithIgnoreVersionChecking", true,
                        [](SimRegistry& r) { r.CreatePath(kHklm, kView32); }, kKeyPath, L"", true, true, false,
                        {L"Version status : Application VersionPath found in 32bit OS registry(without version in ini "
                         L"file)"}},
        ApplicationCase{"KeyMissingOn32BitOS", false, [](SimRegistry&) {}, kKeyPath, L"", false, false, true,
                        {L"Error : Failed to open VersionPath in 32 bit OS(without version in ini file)"}},
        ApplicationCase{"KeyMissingInBothViews", true, [](SimRegistry& r) { r.CreatePath(kHklm, L"SOFTWARE\\Acme"); },
                        kKeyPath, L"", false, false, true,
                        {L"Error : Failed to open VersionPath in 32 and 64 bit registry(without version in ini "
                         L"file)"}}),
    CaseName());

// An empty path is caught before the version matters: with or without a catalog version the same
// error is logged, and the item is not installed and needed.
INSTANTIATE_TEST_SUITE_P(
    EmptyVersionPath, ApplicationStatusTest,
    ::testing::Values(ApplicationCase{"WithCatalogVersion", true, [](SimRegistry&) {}, L"", L"2.1.0", false, false,
                                      true, {L"Error : Version_Path is empty, nothing to check! Set ini newer!"}},
                      ApplicationCase{"WithoutCatalogVersion", false, [](SimRegistry&) {}, L"", L"", false, false,
                                      true, {L"Error : Version_Path is empty, nothing to check! Set ini newer!"}}),
    CaseName());

// The two options are independent of each other. Of the log lines, the found line comes up as a
// box under the first option and the failed open under the second; the line with the compared
// versions gives no box under either.
TEST_F(SoftwareStatusTest, ShowOptionsShowVersionStatusAndErrorLinesWithoutTheLineEnd) {
  struct Case {
    bool showVersionStatus;
    bool showError;
    // Expected box texts in the order shown, without the line end that the same messages have in
    // the log.
    std::vector<std::wstring> boxes;
  };
  const std::vector<Case> cases = {
      {false, false, {}},
      {true, false, {kFound32}},
      {false, true, {L"Error : Failed to open VersionPath in 64 bit registry (try again case)"}},
      {true, true, {kFound32, L"Error : Failed to open VersionPath in 64 bit registry (try again case)"}},
  };
  Reg().SetString(kHklm, kView32, L"AppVersion", L"2.0.5");  // Ini newer, then no 64-bit key
  for (const auto& c : cases) {
    // A new view for each round, so that boxes of earlier rounds do not count. It is declared
    // before the scope and therefore outlives it; the other way round the platform in force would
    // point to a destroyed view.
    sim::SimView view;
    // A copy of the machine's platform with only the view exchanged, so registry, files and clock
    // stay those of the fixture.
    Platform platform = machine_->platform();
    platform.view = &view;
    ScopedPlatform scope(platform);
    window_.m_bShowItemVersionStatus = c.showVersionStatus;
    window_.m_bShowErrorMessage = c.showError;
    Verify(kValuePath, L"2.1.0");
    EXPECT_EQ(view.BoxTexts(), c.boxes);
    for (const auto& box : view.Boxes()) EXPECT_EQ(box.type, kMbOk);
  }
}

// Hotfixes: the medium's check program answers.

struct HotfixCase {
  const char* name;
  // When false, the program is not registered with the simulated processes, and creating it fails.
  bool programPresent;
  uint32_t exitCode;
  // Simulated time the program runs. Waiting for it moves the clock, which shows in the time
  // prefix of the log line.
  uint32_t durationMs;
  bool ignoreVersionChecking;
  bool installed;
  // Complete with time prefix and line end, unlike the lines of ApplicationCase, because the clock
  // may have moved by the time it is written.
  const wchar_t* line;  // after the preamble
};

class HotfixStatusTest : public SoftwareStatusTest, public ::testing::WithParamInterface<HotfixCase> {};

TEST_P(HotfixStatusTest, HotfixStatusFollowsTheCheckProgram) {
  const HotfixCase& c = GetParam();
  item_.m_nType = kTypeHotfix;
  item_.m_bIsIgnoreVersionChecking = c.ignoreVersionChecking;
  WriteFile(L"D:\\I386\\MvInsDrv.exe", "");  // the medium's tool folder
  if (c.programPresent) {
    machine_->processes.SetProgram(L"D:\\I386\\Kbprobe.exe", sim::SimProgram{c.exitCode, c.durationMs, 0, {}});
  }
  // As in the registry tests, both flags start opposite to what is expected, so a check that
  // leaves them untouched fails.
  item_.m_bIsIniNewer = c.installed;
  item_.m_bIsInstalledOnMachine = !c.installed;

  // For a hotfix the path argument carries the number handed to the check program.
  Verify(L"938596", L"1");

  EXPECT_EQ(item_.m_bIsInstalledOnMachine, c.installed);
  EXPECT_EQ(item_.m_bIsIniNewer, !c.installed);
  const auto runs = machine_->processes.Runs();
  // Must stop the test on failure, since runs[0] is read below. A failed start leaves no run
  // behind.
  ASSERT_EQ(runs.size(), c.programPresent ? 1u : 0u);
  if (c.programPresent) {
    EXPECT_EQ(runs[0].program, L"D:\\I386\\Kbprobe.exe");
    // Starts with a blank because the program is passed separately and is not repeated in the
    // command line.
    EXPECT_EQ(runs[0].commandLine, L" /check 938596");
    EXPECT_EQ(runs[0].creationFlags, 0u);
  }
  // Handles have to be closed on every way out, including the wait that times out and the start
  // that fails.
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
  EXPECT_EQ(MainLog(), Preamble(L"938596", L"1") + c.line);
}

// Exit code 1 means installed and 0 means needed; the item's version flag does not matter. The
// time limit is 600000 ms, so a program of 600001 ms is still running when the wait ends: the
// clock moves from 09:05:03 to 09:15:03, the code read is 0x103 (259, still active), and the item
// is expected as installed. A program that cannot be started gives error 2, file not found, and
// the item counts as needed.
INSTANTIATE_TEST_SUITE_P(
    CheckProgram, HotfixStatusTest,
    ::testing::Values(
        HotfixCase{"ExitCodeOneMeansInstalled", true, 1, 2000, false, true,
                   L"03/07 09:05:05\t[VerifyItemVersionStatusForOthers - Hotfix] WaitForSingleObject succeed, PID: "
                   L"0x00001000, it takes 2000 ms(D:\\I386\\Kbprobe.exe /check 938596), return: 0x00000001\r\n"},
        HotfixCase{"ExitCodeZeroMeansNeeded", true, 0, 0, false, false,
                   L"03/07 09:05:03\t[VerifyItemVersionStatusForOthers - Hotfix] WaitForSingleObject succeed, PID: "
                   L"0x00001000, it takes 0 ms(D:\\I386\\Kbprobe.exe /check 938596), return: 0x00000000\r\n"},
        HotfixCase{"IgnoreVersionCheckingPlaysNoPart", true, 1, 0, true, true,
                   L"03/07 09:05:03\t[VerifyItemVersionStatusForOthers - Hotfix] WaitForSingleObject succeed, PID: "
                   L"0x00001000, it takes 0 ms(D:\\I386\\Kbprobe.exe /check 938596), return: 0x00000001\r\n"},
        HotfixCase{"StillRunningAfterTenMinutes", true, 0, 600001, false, true,
                   L"03/07 09:15:03\t[VerifyItemVersionStatusForOthers - Hotfix] WaitForSingleObject WAIT_TIMEOUT, "
                   L"PID: 0x00001000, it takes 600000 ms (D:\\I386\\Kbprobe.exe /check 938596), return: "
                   L"0x00000103\r\n"},
        HotfixCase{"CheckProgramMissing", false, 0, 0, false, false,
                   L"03/07 09:05:03\t[VerifyItemVersionStatusForOthers - Hotfix] (D:\\I386\\Kbprobe.exe /check "
                   L"938596) CreateProcess failed (ErrCode: 0x00000002)\r\n"}),
    CaseName());

// A check the start-up began ahead: the version check takes it over when it
// asks the same question, and starts its own for any other.
TEST_F(SoftwareStatusTest, HotfixCheckStartedAheadIsTakenOverByTheSameQuestionOnly) {
  item_.m_nType = kTypeHotfix;
  machine_->processes.SetProgram(L"D:\\I386\\Kbprobe.exe", sim::SimProgram{1, 2000, 0, {}});
  // This run becomes the first process, with PID 0x00001000, which the log check below relies on
  // to tell it from the other run.
  ASSERT_TRUE(StartHotfixCheckEarly(L"938596"));
  EXPECT_FALSE(StartHotfixCheckEarly(L"2533623"));  // one at a time
  ASSERT_EQ(machine_->processes.Runs().size(), 1u);

  // The check begun ahead has to survive this call untouched, or the next question could not take
  // it over.
  Verify(L"2533623", L"1");  // another question: a run of its own
  EXPECT_EQ(machine_->processes.Runs().size(), 2u);
  EXPECT_EQ(machine_->processes.Runs()[1].commandLine, L" /check 2533623");

  // Waits for the run that is already there. The 4000 ms expected in the log are the 2000 ms of
  // the other run plus 2000 ms for this one.
  Verify(L"938596", L"1");  // the question asked ahead: no new run
  ASSERT_EQ(machine_->processes.Runs().size(), 2u);
  EXPECT_TRUE(item_.m_bIsInstalledOnMachine);
  EXPECT_FALSE(item_.m_bIsIniNewer);
  // Taking a check over includes closing its handle, so nothing is left open after the wait.
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
  const std::wstring log = MainLog();
  // The run started ahead (the first process), its time counted from its
  // start: the other run's 2000 ms passed meanwhile on the simulated clock.
  EXPECT_NE(log.find(L"WaitForSingleObject succeed, PID: 0x00001000, it takes 4000 ms(D:\\I386\\Kbprobe.exe /check "
                     L"938596), return: 0x00000001\r\n"),
            std::wstring::npos)
      << ToUtf8(log);

  Verify(L"938596", L"1");  // taken over once: asked again, it runs again
  EXPECT_EQ(machine_->processes.Runs().size(), 3u);
  // The check was used up by the take-over, and the last Verify kept nothing for later, so there
  // is nothing to drop.
  EXPECT_FALSE(DropEarlyHotfixCheck());
}

// Covers the ways a check started ahead can end without a version check: it could not be started,
// or it is dropped. Dropping returns true only if a check was being kept.
TEST_F(SoftwareStatusTest, HotfixCheckStartedAheadThatNobodyAsksForIsLetGo) {
  // Nothing to start (the program is not on the medium): nothing kept, and
  // the version check's own start reports why in its turn.
  EXPECT_FALSE(StartHotfixCheckEarly(L"938596"));
  EXPECT_FALSE(DropEarlyHotfixCheck());

  machine_->processes.SetProgram(L"D:\\I386\\Kbprobe.exe", sim::SimProgram{0, 500, 0, {}});
  ASSERT_TRUE(StartHotfixCheckEarly(L"938596"));
  // Exactly one handle stays open for as long as the check is kept.
  EXPECT_EQ(machine_->processes.OpenHandles(), 1u);
  EXPECT_TRUE(DropEarlyHotfixCheck());
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
  // A second drop finds nothing and must not close the handle again.
  EXPECT_FALSE(DropEarlyHotfixCheck());

  machine_->system.moduleFileName.clear();  // no folder to find the program in
  EXPECT_FALSE(StartHotfixCheckEarly(L"938596"));
  // Still the single run from before: without the program's own path the start gives up before it
  // creates a process.
  EXPECT_EQ(machine_->processes.Runs().size(), 1u);
}

TEST_F(SoftwareStatusTest, HotfixWithoutTheProgramsOwnPathIsNeeded) {
  item_.m_nType = kTypeHotfix;
  // Would answer installed if it were asked. The expected result is the opposite, which shows that
  // the program was not run.
  machine_->processes.SetProgram(L"D:\\I386\\Kbprobe.exe", sim::SimProgram{1, 0, 0, {}});
  // Makes the query for the program's own path fail; the folder of the check program is derived
  // from that path.
  machine_->system.moduleFileName.clear();
  Verify(L"938596", L"1");
  EXPECT_FALSE(item_.m_bIsInstalledOnMachine);
  EXPECT_TRUE(item_.m_bIsIniNewer);
  EXPECT_TRUE(machine_->processes.Runs().empty());
  // This failure is looked for in the debug output. Error 122 is 0x7A, and the system's text for
  // it follows, along with the line end.
  EXPECT_EQ(machine_->debug.Lines().back(),
            L"[Quorvel]VerifyItemVersionStatusForOthers - Hotfix -> GetModuleFileName failed error: 122 "
            L"(0x0000007A) - The data area passed to a system call is too small.\r\n");
}

// After installation: only the exact version verifies.

struct VerifyCase {
  const char* name;
  bool is64BitOS;
  void (*setup)(SimRegistry&);
  // May be null, as may the version; in both cases verification is expected to fail rather than to
  // read through the pointer.
  const wchar_t* path;
  const wchar_t* version;
  bool verified;
};

class VerifySoftwareTest : public SoftwareStatusTest, public ::testing::WithParamInterface<VerifyCase> {};

// Only the return value counts here; no item is involved and none of its flags change. The log of
// the same function is checked by the tests further down.
TEST_P(VerifySoftwareTest, VerifySoftwareVersionWantsTheExactVersion) {
  const VerifyCase& c = GetParam();
  Set64BitOS(c.is64BitOS);
  c.setup(Reg());
  EXPECT_EQ(VerifySoftwareVersion(c.path, c.version), c.verified);
}

// Unlike the status check, a newer version is not good enough: 1.3 does not verify 1.2. The parts
// are compared as numbers, so 01.2 equals 1.2, but 1.2.0 has a part more and does not. The values
// and the subkeys are tried in turn, and on a 64-bit machine the 64-bit view follows if the 32-bit
// one gives no match.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerifySoftwareTest,
    ::testing::Values(
        VerifyCase{"LongerDisplayVersionDoesNotVerify", false,
                   [](SimRegistry& r) { r.SetString(kHklm, kView64, L"DisplayVersion", L"1.2.0"); }, kKeyPath, L"1.2",
                   false},
        VerifyCase{"SubkeyNamedLikeTheVersionVerifies", false,
                   [](SimRegistry& r) {
                     // Fails on its own, as in the case before; only the subkey below turns the
                     // result round.
                     r.SetString(kHklm, kView64, L"DisplayVersion", L"1.2.0");
                     r.CreatePath(kHklm, kView64 + L"\\1.2");
                   },
                   kKeyPath, L"1.2", true},
        VerifyCase{"NumericallyEqualDisplayVersionVerifies", true,
                   [](SimRegistry& r) { r.SetString(kHklm, kView32, L"DisplayVersion", L"01.2"); }, kKeyPath, L"1.2",
                   true},
        VerifyCase{"NewerDisplayVersionDoesNotVerify", true,
                   [](SimRegistry& r) { r.SetString(kHklm, kView32, L"DisplayVersion", L"1.3"); }, kKeyPath, L"1.2",
                   false},
        VerifyCase{"VersionDwordVerifies", false,
                   [](SimRegistry& r) { r.SetDword(kHklm, kView64, L"Version", 0x06017600); }, kKeyPath, L"6.1.7600",
                   true},
        VerifyCase{"DisplayVersionIn64BitViewVerifies", true,
                   [](SimRegistry& r) {
                     // The key exists in the 32-bit view but holds the wrong version, so finding a
                     // key there must not end the search.
                     r.SetString(kHklm, kView32, L"DisplayVersion", L"1.0");
                     r.SetString(kHklm, kView64, L"DisplayVersion", L"1.2");
                   },
                   kKeyPath, L"1.2", true},
        VerifyCase{"SubkeyIn64BitViewVerifies", true,
                   [](SimRegistry& r) { r.CreatePath(kHklm, kView64 + L"\\1.2"); }, kKeyPath, L"1.2", true},
        VerifyCase{"ValueInSecondViewVerifies", true,
                   [](SimRegistry& r) {
                     // The same in value mode: 2.0 does not match 2.1.0, and the value in the
                     // 64-bit view is then read as well.
                     r.SetString(kHklm, kView32, L"AppVersion", L"2.0");
                     r.SetString(kHklm, kView64, L"AppVersion", L"2.1.0");
                   },
                   kValuePath, L"2.1.0", true},
        VerifyCase{"ValueOn32BitOSIsReadOnce", false,
                   [](SimRegistry& r) { r.SetString(kHklm, kView64, L"AppVersion", L"2.0"); }, kValuePath, L"2.1.0",
                   false},
        VerifyCase{"MissingPathDoesNotVerify", true, [](SimRegistry&) {}, nullptr, L"1.2", false},
        VerifyCase{"MissingVersionDoesNotVerify", true, [](SimRegistry& r) { r.CreatePath(kHklm, kView32); }, kKeyPath,
                   nullptr, false}),
    CaseName());

// Both values fail and the subkey 1.2 matches. The match has no line of its own; only the closing
// line reports success and names the view.
TEST_F(SoftwareStatusTest, VerifySoftwareVersionLogsEachCheckOfTheKey) {
  // Leaves a single view, so the key at kView64 is reported as the 32-bit registry.
  Set64BitOS(false);
  Reg().SetString(kHklm, kView64, L"DisplayVersion", L"1.2.0");
  Reg().CreatePath(kHklm, kView64 + L"\\1.2");
  ASSERT_TRUE(VerifySoftwareVersion(kKeyPath, L"1.2"));
  EXPECT_EQ(MainLog(), Lines({L"[VerifySoftwareVersion] Path: SOFTWARE\\Acme\\App\\, Version: 1.2",
                              L"DisplayVersion value check not pass!", L"Version value check not pass!",
                              L"Get in 32 bit registry @ VerifySoftwareVersion!"}));
}

TEST_F(SoftwareStatusTest, VerifySoftwareVersionLogsTheFailedLooksInBothViews) {
  // The key exists in the 32-bit view only. It is opened and matches nothing, so the second look
  // is made and fails to open the key in the 64-bit view.
  Reg().SetString(kHklm, kView32, L"DisplayVersion", L"1.0");
  ASSERT_FALSE(VerifySoftwareVersion(kKeyPath, L"1.2"));
  EXPECT_EQ(MainLog(), Lines({L"[VerifySoftwareVersion] Path: SOFTWARE\\Acme\\App\\, Version: 1.2",
                              L"DisplayVersion value check not pass!", L"Version value check not pass!",
                              L"Error : Failed to open VersionPath in 64 bit registry (try again case)",
                              L"Error : Failed to open VersionPath in 32 and 64 bit registry @ VerifySoftwareVersion!"}));
}

// Goes through the ways value mode can fail: a path without a backslash cannot be split into key
// and value name, a key can be missing in both views, and a key with the wrong version can be
// missing in the second view. The texts are compared exactly, including the two blanks before the
// @ in the last one.
TEST_F(SoftwareStatusTest, VerifySoftwareVersionLogsTheValueModeSteps) {
  struct Case {
    const wchar_t* path;
    std::wstring log;
  };
  const std::vector<Case> cases = {
      {L"AppVersion", Lines({L"[VerifySoftwareVersion] Path: AppVersion, Version: 2.1.0",
                             L"_tcsrchr NULL - lpctszPath @ VerifySoftwareVersion!"})},
      {L"SOFTWARE\\Acme\\Gone\\AppVersion",
       Lines({L"[VerifySoftwareVersion] Path: SOFTWARE\\Acme\\Gone\\AppVersion, Version: 2.1.0",
              L"tszKey is: [SOFTWARE\\Acme\\Gone], tszValue is: [AppVersion] @ VerifySoftwareVersion!",
              L"Failed to open VersionPath in 32 and 64 bit registry @ VerifySoftwareVersion!"})},
      {kValuePath, Lines({L"[VerifySoftwareVersion] Path: SOFTWARE\\Acme\\App\\AppVersion, Version: 2.1.0",
                          L"tszKey is: [SOFTWARE\\Acme\\App], tszValue is: [AppVersion] @ VerifySoftwareVersion!",
                          L"Failed to open VersionPath in 64 bit registry (try again case)  @ "
                          L"VerifySoftwareVersion!"})},
  };
  // Concerns only the last case: 2.0 is not 2.1.0, so the 64-bit view is tried, where the key does
  // not exist.
  Reg().SetString(kHklm, kView32, L"AppVersion", L"2.0");
  for (const auto& c : cases) {
    // Starts each case with a log that holds nothing but the byte order mark; otherwise the lines
    // of earlier cases would pile up and the comparison would fail from the second case on.
    WriteFile(kMainLog, "\xFF\xFE");
    EXPECT_FALSE(VerifySoftwareVersion(c.path, L"2.1.0"));
    EXPECT_EQ(MainLog(), c.log) << c.path;
  }
}

}  // namespace
}  // namespace quorvel
