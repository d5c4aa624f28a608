#include <gtest/gtest.h>

#include "medium/medium_command_line.h"
#include "text/wide_text.h"

namespace quorvel::medium {
namespace {

TEST(MediumCommandLineTest, SplitsTheFirstTokenAndKeepsTheRestVerbatim) {
  struct Case {
    std::wstring line;
    std::wstring token;
    std::wstring rest;
  };
  const Case cases[] = {
      {L" \"X:\\I386\\MvShell.exe\" \"X:\\A B\\Setup.exe\" -s", L"X:\\I386\\MvShell.exe", L"\"X:\\A B\\Setup.exe\" -s"},
      {L" \"X:\\A B\\Setup.exe\"", L"X:\\A B\\Setup.exe", L""},
      {L"\t\"P\" \t /a  \"b c\"  ", L"P", L"/a  \"b c\"  "},
      {L"Setup.exe /s", L"Setup.exe", L"/s"},
      {L"  /check 938596", L"/check", L"938596"},
  };
  for (const Case& c : cases) {
    const FirstToken first = SplitFirstToken(c.line);
    EXPECT_EQ(first.error, L"") << ToUtf8(c.line);
    EXPECT_EQ(first.token, c.token) << ToUtf8(c.line);
    EXPECT_EQ(first.rest, c.rest) << ToUtf8(c.line);
  }
}

TEST(MediumCommandLineTest, ReportsEmptyLinesAndBrokenQuotes) {
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"", L"the command line is empty"},
      {L" \t ", L"the command line is empty"},
      {L" \"X:\\Setup.exe -s", L"the quote before \"X:\\Setup.exe -s\" is never closed"},
      {L" \"\" -s", L"the quotes at the start of the command line hold nothing"},
  };
  for (const auto& [line, error] : cases) EXPECT_EQ(SplitFirstToken(line).error, error) << ToUtf8(line);
}

TEST(MediumCommandLineTest, DropsTheProgramsOwnPathOnlyWhenItStandsFirst) {
  struct Case {
    std::wstring line;
    std::wstring own;
    std::wstring arguments;
  };
  const Case cases[] = {
      // The installer's form: no path in front, a leading blank.
      {L" \"X:\\I386\\MvShell.exe\" \"P\" -s", L"MvStart.exe", L" \"X:\\I386\\MvShell.exe\" \"P\" -s"},
      {L" /check 938596", L"Kbprobe.exe", L" /check 938596"},
      // Started from a console or Explorer.
      {L"\"C:\\Medium\\I386\\Kbprobe.exe\" /check 938596", L"Kbprobe.exe", L"/check 938596"},
      {L"kbprobe /check 938596", L"Kbprobe.exe", L"/check 938596"},
      {L"C:/Medium/I386/MvShell.EXE \"P\"", L"MvShell.exe", L"\"P\""},
      // The shell that a starter runs is named first, and is not the starter.
      {L"\"X:\\I386\\MvShell.exe\" \"P\"", L"MvStart.exe", L"\"X:\\I386\\MvShell.exe\" \"P\""},
      {L"\"broken", L"MvShell.exe", L"\"broken"},
  };
  for (const Case& c : cases) EXPECT_EQ(ArgumentsOf(c.line, c.own), c.arguments) << ToUtf8(c.line);
}

TEST(MediumCommandLineTest, ARunValueNamesItsQuotedOrItsWholeUnquotedPath) {
  const struct {
    const wchar_t* value;
    const wchar_t* program;
  } cases[] = {
      {L"\"C:\\Windows\\Temp\\Omnirun\\Pickup.exe\"", L"C:\\Windows\\Temp\\Omnirun\\Pickup.exe"},
      {L"  \"C:\\Program Files\\Pickup.exe\" /x ", L"C:\\Program Files\\Pickup.exe"},
      // Unquoted, as older versions wrote it: the blanks belong to the path.
      {L"C:\\Documents and Settings\\Admin\\Temp\\Omnirun\\Pickup.exe ",
       L"C:\\Documents and Settings\\Admin\\Temp\\Omnirun\\Pickup.exe"},
      {L"\"C:\\never closed", L"\"C:\\never closed"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramOfRunValue(c.value), c.program) << c.value;
}

TEST(MediumCommandLineTest, ReadsTheUpdateNumberOfACheck) {
  const std::pair<std::wstring, uint32_t> accepted[] = {
      {L" /check 938596", 938596}, {L"-CHECK KB2533623", 2533623}, {L"/check \"kb938596\"", 938596},
      {L"/Check 4294967295 ", 4294967295u},
  };
  for (const auto& [line, number] : accepted) {
    const CheckRequest request = ParseCheckArguments(line);
    EXPECT_EQ(request.error, L"") << ToUtf8(line);
    EXPECT_EQ(request.number, number) << ToUtf8(line);
  }
  const std::pair<std::wstring, std::wstring> refused[] = {
      {L"", L"the command line is empty; expected /check followed by the update number, for example /check 938596"},
      {L" /query 938596", L"unknown argument \"/query\"; expected /check followed by the update number, for example "
                          L"/check 938596"},
      {L" /check", L"no update number after /check (the command line is empty); expected /check followed by the "
                   L"update number, for example /check 938596"},
      {L" /check KB", L"\"KB\" is not an update number (digits, optionally after KB)"},
      {L" /check 93x596", L"\"93x596\" is not an update number (digits, optionally after KB)"},
      {L" /check 0", L"\"0\" is not an update number (digits, optionally after KB)"},
      {L" /check 4294967296", L"\"4294967296\" is not an update number (digits, optionally after KB)"},
      {L" /check 938596 /quiet", L"unexpected text \"/quiet\" after the update number"},
  };
  for (const auto& [line, error] : refused) {
    const CheckRequest request = ParseCheckArguments(line);
    EXPECT_EQ(request.error, error) << ToUtf8(line);
    EXPECT_EQ(request.number, 0u) << ToUtf8(line);
  }
}

TEST(MediumCommandLineTest, AcceptsExactlyOneDriverHookVerb) {
  EXPECT_EQ(ParseDriverHookArguments(L" /delete").verb, DriverHookVerb::kDelete);
  EXPECT_EQ(ParseDriverHookArguments(L" -CREATE ").verb, DriverHookVerb::kCreate);
  const std::pair<std::wstring, std::wstring> refused[] = {
      {L" ", L"the command line is empty; expected /delete or /create"},
      {L" /install", L"unknown argument \"/install\"; expected /delete or /create"},
      {L" delete", L"unknown argument \"delete\"; expected /delete or /create"},
      {L" /delete /create", L"unexpected text \"/create\" after /delete"},
  };
  for (const auto& [line, error] : refused) {
    const DriverHookRequest request = ParseDriverHookArguments(line);
    EXPECT_EQ(request.error, error) << ToUtf8(line);
    EXPECT_EQ(request.verb, DriverHookVerb::kNone) << ToUtf8(line);
  }
}

TEST(MediumCommandLineTest, MatchesUpdateIdentifiersByTheWholeNumber) {
  struct Case {
    std::wstring name;
    bool hotfix;    // as an identifier (WMI's HotFixID, an Uninstall or Updates key)
    bool package;   // as a servicing package name
  };
  const Case cases[] = {
      {L"KB938596", true, false},
      {L"kb938596-v2", true, false},
      {L"Q938596", true, false},
      {L"KB9385960", false, false},
      {L"KB93859", false, false},
      {L"KB", false, false},
      {L"Package_for_KB938596~31bf3856ad364e35~x86~~6.1.1.0", false, true},
      {L"Package_2_for_KB938596~31bf3856ad364e35~amd64~~6.1.1.1", false, true},
      {L"package_for_kb938596_rtm~31bf3856ad364e35~x86~~6.1.1.0", false, true},
      {L"Package_for_KB9385961~31bf3856ad364e35~x86~~6.1.1.0", false, false},
      {L"Microsoft-Windows-Foo-Package~31bf3856ad364e35~x86~~6.1.7601.17514", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsHotfixIdentifier(c.name, 938596), c.hotfix) << ToUtf8(c.name);
    EXPECT_EQ(IsServicingPackageOf(c.name, 938596), c.package) << ToUtf8(c.name);
  }
}

}  // namespace
}  // namespace quorvel::medium
