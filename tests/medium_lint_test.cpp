#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>

#include "closest_name.h"
#include "lint_command.h"
#include "medium_lint.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

namespace fs = std::filesystem;

const char kCatalog[] =
    "[OS_Language_Tag]\r\n0409=ENG\r\n0407=GER\r\nWNT_6.1_PROFESSIONAL=WIN7\r\n"
    "[Driver_CD]\r\nModel=M-540\r\nSystem_Type=32BIT,64BIT\r\nOS_VERSION=WIN7\r\n"
    "[Items]\r\nItem_Quantity=2\r\n"
    "[Item_1]\r\nType=DRIVER\r\nCatalog=Driver\r\nTitle_ENG=Audio\r\nTitle_GER=Audio\r\n"
    "Slient_Install_Cmd=\\I386\\Setup.exe%%-s\r\nSlient_Uninstall_Cmd=MsiExec.exe%%/X{1} /qn\r\n"
    "Wait_Time=5s\r\nRestart=1\r\nRBTAFTINST=1\r\n"
    "HW_ID_Quantity=1\r\nHW_ID_CheckRule=OR\r\nHW_ID_1=PCI\\VEN_1\r\nVersion_1=1.0\r\nDate_1=1-1-2012\r\n"
    "[Item_2]\r\nType=RECOMMENDED_APPLICATION\r\nCatalog=Utility\r\nTitle_ENG=Tool ; the English name\r\n"
    "Slient_Install_Cmd=\\i386\\SETUP.EXE\r\nVersion=1.0\r\nVersion_Path=SOFTWARE\\Tool\\\r\n"
    "MoreCheckIfRun=\\I386\\Check.exe\r\nVisible_If_Item_Exist=Item_1\r\nOS_Version=WIN7\r\n";

const char kSoftwareCatalog[] = "[SoftwareCatalog]\r\nItem1=Driver\r\nItem2=Utility\r\n";

const char* const kLanguageTags[] = {"ARA", "CHT", "GER", "ENG", "FRN", "ITN",
                                     "JPN", "KOR", "RUS", "CHS", "POR", "SPA"};
const char* const kTextKeys[] = {
    "INSTALLING", "DONE",    "FAILED",    "NOTSUITABLE", "INSTALLNOW", "CHOOSEONE", "REBOOT",    "WRONGTYPE",
    "CANCELINSTALL", "APNAME", "TITLE",   "DESCRIPTION", "NAME",       "VERSION",   "STATUS",    "SIZE1",
    "SIZE2",      "SELECT1", "SELECT2",   "SELECT3",     "SELECT3S",   "INSTALL",   "CANCEL",    "CATALOG_1",
    "CATALOG_2",  "CATALOG_3", "CATALOG_4", "CATALOG_5", "CATALOG_6",  "SELECTALL", "DRIVER",    "APPLICATION",
    "NOITEMS",    "NORESUME"};

std::string LanguageTexts() {
  std::string text;
  for (const char* tag : kLanguageTags) {
    text += std::string("[") + tag + "]\r\n";
    for (const char* key : kTextKeys) text += std::string(key) + "=" + tag + " " + key + "\r\n";
  }
  return text;
}

// The three files of a small medium that lint finds nothing wrong with.
struct MediumTexts {
  std::string catalog = kCatalog;
  std::string software = kSoftwareCatalog;
  std::string language = LanguageTexts();
  bool withLanguageFile = true;
  std::vector<std::pair<std::string, std::string>> files;  // more files of the medium, with their bytes
  std::vector<std::string> removed;                         // files of the small medium taken away
};

// Replaces the one occurrence of from; a case whose text is not there is a
// mistake of the test, not of lint.
void Replace(std::string& text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

std::atomic<int> g_counter{0};

class MediumLintTest : public ::testing::Test {
 protected:
  MediumLintTest()
      : medium_(fs::temp_directory_path() /
                ("quorvel-lint-" + std::to_string(getpid()) + "-" + std::to_string(g_counter++))) {
    fs::create_directories(medium_ / "Lib");
  }
  ~MediumLintTest() override {
    std::error_code ec;
    fs::remove_all(medium_, ec);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    std::ofstream out(medium_ / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // The small medium as the texts describe it, whatever an earlier case left.
  LintFindings Lint(const MediumTexts& texts) {
    fs::remove_all(medium_ / "I386");
    fs::create_directories(medium_ / "I386");
    for (const char* program : {"I386/Setup.exe", "I386/Check.exe", "I386/MvStart.exe", "I386/MvStar64.exe",
                                "I386/MvShell.exe"}) {
      Write(program, "");
    }
    Write("Lib/Omnirun.ini", texts.catalog);
    Write("Lib/SoftwareCatalog.ini", texts.software);
    if (texts.withLanguageFile) {
      Write("Lib/Language.ini", "\xFF\xFE" + ToUtf16LE(FromUtf8(texts.language)));
    } else {
      fs::remove(medium_ / "Lib" / "Language.ini");
    }
    for (const auto& [relative, bytes] : texts.files) {
      fs::create_directories((medium_ / relative).parent_path());
      Write(relative, bytes);
    }
    for (const std::string& relative : texts.removed) fs::remove(medium_ / relative);
    return LintMedium(medium_);
  }

  fs::path medium_;
};

std::string Describe(const LintFindings& findings) {
  return LintReportText(findings, "medium");
}

TEST_F(MediumLintTest, ACorrectMediumHasNoFindings) {
  const LintFindings findings = Lint(MediumTexts{});
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

struct Case {
  const char* what;
  std::function<void(MediumTexts&)> change;
  LintSeverity severity;
  const char* kind;
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* suggestion;  // nullptr: not checked
  const wchar_t* file = L"";  // empty: not checked
};

void Item1(MediumTexts& m, const std::string& line) { Replace(m.catalog, "[Item_2]", line + "\r\n[Item_2]"); }
void Item2(MediumTexts& m, const std::string& line) { m.catalog += line + "\r\n"; }

// The medium serves Windows XP too, with the update's language codes of
// langIni and the update's packages for the codes given.
void ServeWindowsXP(MediumTexts& m, const std::string& langIni, std::initializer_list<const char*> packages) {
  Replace(m.catalog, "OS_VERSION=WIN7", "OS_VERSION=WIN7, XP");
  Replace(m.catalog, "WNT_6.1_PROFESSIONAL=WIN7", "WNT_6.1_PROFESSIONAL=WIN7\r\nWNT_5.1_XP=XP");
  if (!langIni.empty()) m.files.emplace_back("I386/Hotfix/Lang.ini", langIni);
  for (const char* code : packages) {
    m.files.emplace_back(std::string("I386/Hotfix/WindowsXP-KB938596-x86-") + code + ".exe", "");
  }
}

const char kLangIni[] = "[Language]\r\n0x0409=ENU\r\n0x0809=ENU\r\n0x0407=DEU\r\n";

// A parameter text that makes the prepared line of the sample's install
// command, " "D:\I386\MvShell.exe" "D:\I386\Setup.exe" -s...", n characters long.
std::string ParametersForLine(size_t n) { return "-s" + std::string(n - 45, 'x'); }

const LintSeverity kError = LintSeverity::kError;
const LintSeverity kWarning = LintSeverity::kWarning;

const Case kCases[] = {
    {"a section the catalog does not have", [](MediumTexts& m) { m.catalog += "[Driver_DC]\r\n"; }, kError,
     "unknown-section", L"Driver_DC", L"", L"Driver_CD"},
    {"a misspelt item key", [](MediumTexts& m) { Item1(m, "Ignore_HW_Cheking=1"); }, kError, "unknown-key",
     L"Item_1", L"Ignore_HW_Cheking", L"Ignore_HW_Checking"},
    {"a misspelt key of the medium", [](MediumTexts& m) { Replace(m.catalog, "OS_VERSION=", "OS_VERSON="); }, kError,
     "unknown-key", L"Driver_CD", L"OS_VERSON", L"OS_VERSION"},
    {"a language code that is not four hex digits", [](MediumTexts& m) { Replace(m.catalog, "0407=", "407="); },
     kError, "unknown-key", L"OS_Language_Tag", L"407", nullptr},
    {"a numbered key with a leading zero", [](MediumTexts& m) { Item1(m, "Version_01=1.0"); }, kError, "unknown-key",
     L"Item_1", L"Version_01", nullptr},
    {"a key another type reads", [](MediumTexts& m) { Item1(m, "GUID={1}"); }, kWarning, "key-not-for-type",
     L"Item_1", L"GUID", nullptr},
    {"a title for a tag no language has", [](MediumTexts& m) { Item1(m, "Title_FRA=Audio"); }, kWarning,
     "unknown-language-tag", L"Item_1", L"Title_FRA", nullptr},
    {"Item_Quantity that is not a number", [](MediumTexts& m) { Replace(m.catalog, "Item_Quantity=2", "Item_Quantity=two"); },
     kError, "not-a-number", L"Items", L"Item_Quantity", nullptr},
    {"a size with its unit", [](MediumTexts& m) { Item1(m, "FileSize=12KB"); }, kError, "not-a-number", L"Item_1",
     L"FileSize", nullptr},
    {"a flag written as a word", [](MediumTexts& m) { Replace(m.catalog, "Restart=1", "Restart=yes"); }, kError,
     "not-a-number", L"Item_1", L"Restart", nullptr},
    {"a restart key written as a word", [](MediumTexts& m) { Replace(m.catalog, "RBTAFTINST=1", "RBTAFTINST=yes"); },
     kError,
     "not-a-number", L"Item_1", L"RBTAFTINST", nullptr},
    {"a negative hardware count", [](MediumTexts& m) { Replace(m.catalog, "HW_ID_Quantity=1", "HW_ID_Quantity=-1"); },
     kError, "not-a-number", L"Item_1", L"HW_ID_Quantity", nullptr},
    {"a hardware ID beyond HW_ID_Quantity", [](MediumTexts& m) { Item1(m, "HW_ID_2=PCI\\VEN_2"); }, kError,
     "hw-id-quantity", L"Item_1", L"HW_ID_2", nullptr},
    {"a driver version beyond HW_ID_Quantity", [](MediumTexts& m) { Item1(m, "Version_2=2.0"); }, kError,
     "hw-id-quantity", L"Item_1", L"Version_2", nullptr},
    {"HW_ID_Quantity above the IDs written",
     [](MediumTexts& m) { Replace(m.catalog, "HW_ID_Quantity=1", "HW_ID_Quantity=3"); }, kError, "hw-id-quantity",
     L"Item_1", L"HW_ID_Quantity", nullptr},
    {"a gap in the hardware IDs",
     [](MediumTexts& m) {
       Replace(m.catalog, "HW_ID_Quantity=1", "HW_ID_Quantity=3");
       Item1(m, "HW_ID_3=PCI\\VEN_3");
     },
     kError, "hw-id-quantity", L"Item_1", L"HW_ID_2", nullptr},
    {"a section beyond Item_Quantity", [](MediumTexts& m) { m.catalog += "[Item_3]\r\nTitle_ENG=Lost\r\n"; }, kError,
     "item-quantity", L"Item_3", L"", nullptr},
    {"Item_Quantity above the sections present",
     [](MediumTexts& m) { Replace(m.catalog, "Item_Quantity=2", "Item_Quantity=5"); }, kWarning, "item-quantity",
     L"Items", L"Item_Quantity", nullptr},
    {"a rule naming an item that does not exist",
     [](MediumTexts& m) { Replace(m.catalog, "Visible_If_Item_Exist=Item_1", "Visible_If_Item_Exist=Item_1,Item_9"); },
     kError, "bad-reference", L"Item_2", L"Visible_If_Item_Exist", nullptr},
    {"a reference not written Item_N", [](MediumTexts& m) { Item2(m, "Dependence=item_1"); }, kError, "bad-reference",
     L"Item_2", L"Dependence", nullptr},
    {"a check rule that is neither OR nor AND", [](MediumTexts& m) { Item2(m, "Visible_If_Item_Exist_Checkrule=ANY"); },
     kError, "bad-check-rule", L"Item_2", L"Visible_If_Item_Exist_Checkrule", L"AND"},
    {"a software catalog that is not defined",
     [](MediumTexts& m) { Replace(m.catalog, "Catalog=Utility", "Catalog=Utilty"); }, kError, "undefined-catalog",
     L"Item_2", L"Catalog", L"Utility"},
    {"a software catalog after an empty key", [](MediumTexts& m) { m.software += "Item4=Late\r\n"; }, kError,
     "unknown-key", L"SoftwareCatalog", L"Item4", nullptr},
    {"an OS tag no OS version has", [](MediumTexts& m) { Replace(m.catalog, "OS_Version=WIN7", "OS_Version=WIN7,W10"); },
     kWarning, "unknown-os-tag", L"Item_2", L"OS_Version", nullptr},
    {"an item without a title",
     [](MediumTexts& m) { Replace(m.catalog, "Title_ENG=Tool ; the English name", "Title_ENG=; no name"); }, kError,
     "no-title", L"Item_2", L"Title_ENG", nullptr},
    {"an install program missing from the medium",
     [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Audio\\Setup.exe%%-s"); }, kError,
     "missing-program", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"parameters without %%", [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe -s"); },
     kError, "command-quoting", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"%% twice", [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe%%-s%%-q"); },
     kError, "command-quoting", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"a blank before %%", [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe %%-s"); },
     kError, "command-quoting", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"quotes of the author's own",
     [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe%%-s \"a b\""); }, kError,
     "command-quoting", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"a command without its leading backslash",
     [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "I386\\Setup.exe%%-s"); }, kError,
     "command-path", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"an uninstaller missing from the medium", [](MediumTexts& m) { Item2(m, "Slient_Uninstall_Cmd=\\I386\\Un.exe"); },
     kError, "missing-program", L"Item_2", L"Slient_Uninstall_Cmd", nullptr},
    {"a check program missing from the medium",
     [](MediumTexts& m) { Replace(m.catalog, "MoreCheckIfRun=\\I386\\Check.exe", "MoreCheckIfRun=\\I386\\Chk.exe"); },
     kError, "missing-check-program", L"Item_2", L"MoreCheckIfRun", nullptr},
    {"a pre-check without its leading backslash", [](MediumTexts& m) { Item2(m, "PreCheck=I386\\Check.exe"); }, kError,
     "check-program", L"Item_2", L"PreCheck", nullptr},
    {"a post-check missing from the medium", [](MediumTexts& m) { Item2(m, "PostCheck=\\I386\\Post.exe"); }, kError,
     "missing-check-program", L"Item_2", L"PostCheck", nullptr},
    {"a language without its section", [](MediumTexts& m) { Replace(m.language, "[ARA]", "[ARB]"); }, kError,
     "missing-language-section", L"ARA", L"", nullptr},
    {"a section that is no interface language", [](MediumTexts& m) { Replace(m.language, "[ARA]", "[ARB]"); },
     kWarning, "unknown-section", L"ARB", L"", L"ARA"},
    {"a language without one of its texts", [](MediumTexts& m) { Replace(m.language, "NOITEMS=GER NOITEMS\r\n", ""); },
     kError, "missing-language-key", L"GER", L"NOITEMS", nullptr},
    {"a language without a text the program has in English",
     [](MediumTexts& m) { Replace(m.language, "NORESUME=KOR NORESUME\r\n", ""); }, kWarning, "missing-language-key",
     L"KOR", L"NORESUME", nullptr},
    {"a misspelt text key",
     [](MediumTexts& m) { Replace(m.language, "CANCELINSTALL=JPN", "CANCELINSTALL=JPN\r\nCANCLE=JPN"); }, kWarning,
     "unknown-key", L"JPN", L"CANCLE", L"CANCEL"},
    {"an unknown item type", [](MediumTexts& m) { Replace(m.catalog, "Type=DRIVER", "Type=DRIVR"); }, kError,
     "unknown-type", L"Item_1", L"Type", L"DRIVER"},
    {"a word size the program does not know", [](MediumTexts& m) { Item1(m, "System_Type=x64"); }, kError,
     "unknown-word-size", L"Item_1", L"System_Type", L"64BIT"},
    {"a word size the program skips beside one it knows", [](MediumTexts& m) { Item1(m, "System_Type=32BIT, AMD64"); },
     kWarning, "unknown-word-size", L"Item_1", L"System_Type", nullptr},
    {"the medium's word sizes named as the program does not know them",
     [](MediumTexts& m) { Replace(m.catalog, "System_Type=32BIT,64BIT", "System_Type=x86,x64"); }, kError,
     "unknown-word-size", L"Driver_CD", L"System_Type", L"32BIT"},
    {"an item for a word size the medium refuses",
     [](MediumTexts& m) {
       Replace(m.catalog, "System_Type=32BIT,64BIT", "System_Type=32BIT");
       Item1(m, "System_Type=64BIT");
     },
     kError, "unserved-word-size", L"Item_1", L"System_Type", nullptr},
    {"an item for a model the medium does not serve", [](MediumTexts& m) { Item1(m, "Model=M-5400"); }, kError,
     "unserved-model", L"Item_1", L"Model", L"M-540"},
    {"one model of an item's list the medium does not serve", [](MediumTexts& m) { Item1(m, "Model=m-540, D-900"); },
     kWarning, "unserved-model", L"Item_1", L"Model", nullptr},
    {"Language_ID with language identifiers", [](MediumTexts& m) { Item2(m, "Language_ID=0409, 0407"); }, kError,
     "unknown-language-id", L"Item_2", L"Language_ID", L"ENG"},
    {"Language_ID with identifiers written 0x", [](MediumTexts& m) { Item2(m, "Language_ID=0x0407"); }, kError,
     "unknown-language-id", L"Item_2", L"Language_ID", L"GER"},
    {"Language_ID with a tag and an identifier the catalog has no tag for",
     [](MediumTexts& m) { Item2(m, "Language_ID=GER, 040c"); }, kWarning, "unknown-language-id", L"Item_2",
     L"Language_ID", nullptr},
    {"Language_ID with a tag no language has", [](MediumTexts& m) { Item2(m, "Language_ID=DEU"); }, kError,
     "unknown-language-id", L"Item_2", L"Language_ID", nullptr},
    {"a catalog saved as UTF-8 without a mark",
     [](MediumTexts& m) { Replace(m.catalog, "Title_GER=Audio", "Title_GER=Audioger\xC3\xA4t"); }, kError,
     "utf8-without-mark", L"Item_1", L"Title_GER", nullptr, L"Lib\\Omnirun.ini"},
    {"software catalogs saved as UTF-8 without a mark",
     [](MediumTexts& m) { Replace(m.software, "Item2=Utility", "Item2=Utility\r\nItem3=Multim\xC3\xA9" "dia"); },
     kError, "utf8-without-mark", L"SoftwareCatalog", L"Item3", nullptr, L"Lib\\SoftwareCatalog.ini"},
    {"Version_Path with its root key",
     [](MediumTexts& m) {
       Replace(m.catalog, "Version_Path=SOFTWARE", "Version_Path=HKEY_LOCAL_MACHINE\\SOFTWARE");
     },
     kError, "registry-root", L"Item_2", L"Version_Path", L"SOFTWARE\\Tool\\"},
    {"Version_Path as the registry editor copies it",
     [](MediumTexts& m) {
       Replace(m.catalog, "Version_Path=SOFTWARE", "Version_Path=Computer\\HKLM\\SOFTWARE");
     },
     kError, "registry-root", L"Item_2", L"Version_Path", L"SOFTWARE\\Tool\\"},
    {"Version_Path under another root key",
     [](MediumTexts& m) { Replace(m.catalog, "Version_Path=SOFTWARE", "Version_Path=\\HKCU\\SOFTWARE"); }, kError,
     "registry-root", L"Item_2", L"Version_Path", L""},
    {"a ; inside a command",
     [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe%%-s;-norestart"); },
     kWarning, "command-semicolon", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"an uninstall command on C: without %%",
     [](MediumTexts& m) { Item2(m, "Slient_Uninstall_Cmd=C:\\Program Files\\Tool\\uninst.exe /S"); }, kError,
     "command-quoting", L"Item_2", L"Slient_Uninstall_Cmd", nullptr},
    {"MsiExec without %%", [](MediumTexts& m) { Replace(m.catalog, "MsiExec.exe%%/X", "MsiExec.exe /X"); }, kError,
     "command-quoting", L"Item_1", L"Slient_Uninstall_Cmd", nullptr},
    {"an install command line too long to start",
     [](MediumTexts& m) { Replace(m.catalog, "Setup.exe%%-s", "Setup.exe%%" + ParametersForLine(1024)); }, kError,
     "command-too-long", L"Item_1", L"Slient_Install_Cmd", nullptr},
    {"an uninstall command line too long to start",
     [](MediumTexts& m) {
       Replace(m.catalog, "MsiExec.exe%%/X{1} /qn", "MsiExec.exe%%/X{1} /qn " + std::string(1000, 'x'));
     },
     kError, "command-too-long", L"Item_1", L"Slient_Uninstall_Cmd", nullptr},
    {"a wait of over an hour", [](MediumTexts& m) { Replace(m.catalog, "Wait_Time=5s", "Wait_Time=3601"); }, kWarning,
     "long-wait", L"Item_1", L"Wait_Time", nullptr},
    {"no 32-bit starter", [](MediumTexts& m) { m.removed.push_back("I386/MvStart.exe"); }, kError,
     "missing-medium-program", L"", L"", nullptr, L"I386\\MvStart.exe"},
    {"no 64-bit starter", [](MediumTexts& m) { m.removed.push_back("I386/MvStar64.exe"); }, kError,
     "missing-medium-program", L"", L"", nullptr, L"I386\\MvStar64.exe"},
    {"no shell", [](MediumTexts& m) { m.removed.push_back("I386/MvShell.exe"); }, kError, "missing-medium-program",
     L"", L"", nullptr, L"I386\\MvShell.exe"},
    {"a Windows XP update package missing for a language",
     [](MediumTexts& m) { ServeWindowsXP(m, kLangIni, {"ENU"}); }, kWarning, "missing-xp-update", L"Language",
     L"0x0407", nullptr, L"I386\\Hotfix\\Lang.ini"},
    {"the update's package for languages not listed missing",
     [](MediumTexts& m) { ServeWindowsXP(m, "[Language]\r\n0x0407=DEU\r\n", {"DEU"}); }, kWarning,
     "missing-xp-update", L"Language", L"0x0409", nullptr, L"I386\\Hotfix\\Lang.ini"},
    {"no update languages and no package on a medium that serves Windows XP",
     [](MediumTexts& m) { ServeWindowsXP(m, "", {}); }, kWarning, "missing-xp-update", L"", L"", nullptr,
     L"I386\\Hotfix\\Lang.ini"},
    {"no update on a medium that lets every system through",
     [](MediumTexts& m) { Replace(m.catalog, "OS_VERSION=WIN7", "OS_VERSION="); }, kWarning, "missing-xp-update",
     L"", L"", nullptr, L"I386\\Hotfix\\Lang.ini"},
    {"no interface texts at all", [](MediumTexts& m) { m.withLanguageFile = false; }, kError, "missing-file", L"", L"",
     nullptr},
};

TEST_F(MediumLintTest, EachKindOfMistakeIsReportedWhereItStands) {
  for (const Case& c : kCases) {
    MediumTexts texts;
    c.change(texts);
    const LintFindings findings = Lint(texts);
    const auto found = std::find_if(findings.begin(), findings.end(), [&](const LintFinding& f) {
      return f.kind == c.kind && f.section == c.section && f.key == c.key &&
             (std::wstring(c.file).empty() || f.file == c.file);
    });
    ASSERT_NE(found, findings.end()) << c.what << "\n" << Describe(findings);
    EXPECT_EQ(found->severity, c.severity) << c.what;
    EXPECT_FALSE(found->message.empty()) << c.what;
    if (c.suggestion != nullptr) {
      EXPECT_EQ(found->suggestion, c.suggestion) << c.what;
    }
  }
}

TEST_F(MediumLintTest, WhatTheProgramAcceptsAsWrittenIsNotReported) {
  const std::function<void(MediumTexts&)> accepted[] = {
      [](MediumTexts& m) { Item1(m, "FileSize=120"); },
      [](MediumTexts& m) { Replace(m.catalog, "Wait_Time=5s", "Wait_Time=5"); },
      [](MediumTexts& m) { Replace(m.catalog, "HW_ID_CheckRule=OR", "HW_ID_CheckRule=and"); },
      [](MediumTexts& m) { Replace(m.catalog, "0407=", "040C="); },  // keys are found in any case
      [](MediumTexts& m) { Item2(m, "Slient_Uninstall_Cmd=C:\\Tool\\uninst.exe%%/S"); },  // the system's own
      [](MediumTexts& m) { Item2(m, "title_ger=Werkzeug"); },
      [](MediumTexts& m) { Item2(m, "PreCheck=\\i386\\check.EXE"); },  // names in any case, as on Windows
      [](MediumTexts& m) { Replace(m.catalog, "RBTAFTINST=1", "RBTAFTINST=1 ; after the install"); },  // reads 1
      [](MediumTexts& m) { Replace(m.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe%%-s ; silent"); },
      [](MediumTexts& m) { Item2(m, "Slient_Uninstall_Cmd=C:\\Program Files\\Tool\\uninst.exe"); },
      [](MediumTexts& m) { Item2(m, "Language_ID=ger, ENG"); },  // tags in any case
      [](MediumTexts& m) { Item1(m, "System_Type=64bit"); },
      [](MediumTexts& m) { Item1(m, "Model=m-540"); },
      [](MediumTexts& m) { Replace(m.catalog, "Wait_Time=5s", "Wait_Time=3600"); },
      [](MediumTexts& m) { Replace(m.catalog, "Setup.exe%%-s", "Setup.exe%%" + ParametersForLine(1023)); },
      [](MediumTexts& m) { Replace(m.catalog, "Title_GER=Audio", "Title_GER=Audioger\xE4t"); },  // ANSI
      [](MediumTexts& m) {  // UTF-8 with its mark
        m.catalog = "\xEF\xBB\xBF" + m.catalog;
        Replace(m.catalog, "Title_GER=Audio", "Title_GER=Audioger\xC3\xA4t");
      },
      [](MediumTexts& m) { m.catalog = "; Kataloggr\xC3\xB6\xC3\x9F" "e\r\n" + m.catalog; },  // only in a comment
      [](MediumTexts& m) {  // a 64-bit medium needs no 32-bit starter
        Replace(m.catalog, "System_Type=32BIT,64BIT", "System_Type=64BIT");
        m.removed.push_back("I386/MvStart.exe");
      },
      [](MediumTexts& m) { ServeWindowsXP(m, kLangIni, {"ENU", "DEU"}); },
      [](MediumTexts& m) {  // Windows XP x64 is not prepared: a 64-bit medium needs no update
        ServeWindowsXP(m, "", {});
        Replace(m.catalog, "System_Type=32BIT,64BIT", "System_Type=64BIT");
      },
  };
  for (size_t i = 0; i < std::size(accepted); ++i) {
    MediumTexts texts;
    accepted[i](texts);
    const LintFindings findings = Lint(texts);
    EXPECT_TRUE(findings.empty()) << "case " << i << "\n" << Describe(findings);
  }
}

TEST_F(MediumLintTest, ReportsCountErrorsAndWarningsForPeopleAndTools) {
  MediumTexts texts;
  Replace(texts.catalog, "Catalog=Utility", "Catalog=Utilty");
  Item1(texts, "GUID={1}");
  const LintFindings findings = Lint(texts);
  const std::string text = LintReportText(findings, "M");
  EXPECT_NE(text.find("error: Lib\\Omnirun.ini [Item_2] Catalog: \"Utilty\" is not a software catalog"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("(did you mean Utility?)"), std::string::npos) << text;
  EXPECT_NE(text.find("\nlint: M: 1 error, 1 warning\n"), std::string::npos) << text;
  const std::string json = LintReportJson(findings, "M");
  EXPECT_NE(json.find("\"errors\": 1,"), std::string::npos) << json;
  EXPECT_NE(json.find("\"kind\": \"undefined-catalog\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"suggestion\": \"Utility\""), std::string::npos) << json;
}

// The words of a finding tell its author what the program will do and what
// to write instead.
TEST_F(MediumLintTest, FindingsNameWhatIsMissingAndWhatToWrite) {
  const auto messageOf = [&](const MediumTexts& texts, const char* kind) {
    const LintFindings findings = Lint(texts);
    const auto found =
        std::find_if(findings.begin(), findings.end(), [&](const LintFinding& f) { return f.kind == kind; });
    return found == findings.end() ? std::string("(none)\n") + Describe(findings) : ToUtf8(found->message);
  };
  MediumTexts utf8;
  Replace(utf8.catalog, "Title_GER=Audio", "Title_GER=Centre de contr\xC3\xB4le");
  EXPECT_NE(messageOf(utf8, "utf8-without-mark").find("\"Centre de contr\xC3\xB4le\" is read as \"Centre de "
                                                      "contr\xC3\x83\xC2\xB4le\""),
            std::string::npos);
  MediumTexts xp;
  ServeWindowsXP(xp, kLangIni, {"ENU"});
  EXPECT_NE(messageOf(xp, "missing-xp-update")
                .find("I386\\Hotfix\\WindowsXP-KB938596-x86-DEU.exe is not on the medium"),
            std::string::npos);
  MediumTexts bothEnglish;
  ServeWindowsXP(bothEnglish, kLangIni, {"DEU"});
  EXPECT_NE(messageOf(bothEnglish, "missing-xp-update").find("with the system language 0x0409 or 0x0809"),
            std::string::npos);
  MediumTexts semicolon;
  Replace(semicolon.catalog, "\\I386\\Setup.exe%%-s", "\\I386\\Setup.exe%%-s;-norestart");
  EXPECT_NE(messageOf(semicolon, "command-semicolon").find("runs \"\\I386\\Setup.exe%%-s\" without \";-norestart\""),
            std::string::npos);
  MediumTexts uninstall;
  Item2(uninstall, "Slient_Uninstall_Cmd=C:\\Program Files\\Tool\\uninst.exe /S");
  EXPECT_NE(messageOf(uninstall, "command-quoting").find("write C:\\Program Files\\Tool\\uninst.exe%%/S"),
            std::string::npos);
  MediumTexts tooLong;
  Replace(tooLong.catalog, "Setup.exe%%-s", "Setup.exe%%" + ParametersForLine(1024));
  EXPECT_NE(messageOf(tooLong, "command-too-long").find("1024 characters long"), std::string::npos);
}

TEST(ClosestNameTest, SuggestsOnlyANameWithinASlip) {
  const std::vector<std::wstring> known = {L"HW_ID_Quantity", L"HW_ID_CheckRule", L"Restart", L"OR", L"AND"};
  EXPECT_EQ(ClosestName(L"hw_id_quantiy", known), L"HW_ID_Quantity");
  EXPECT_EQ(ClosestName(L"HW_ID_Checkrule", known), L"HW_ID_CheckRule");
  EXPECT_EQ(ClosestName(L"Restrat", known), L"Restart");
  EXPECT_EQ(ClosestName(L"XOR", known), L"OR");
  EXPECT_EQ(ClosestName(L"Description", known), L"");
  EXPECT_EQ(ClosestName(L"", known), L"");
}

}  // namespace
}  // namespace quorvel::sim_tool
