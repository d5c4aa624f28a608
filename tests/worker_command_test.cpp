#include <gtest/gtest.h>

#include <string>

#include "engine/command_preparation.h"

namespace quorvel {
namespace {

struct CaseName {
  template <typename Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& param) const {
    return param.param.name;
  }
};

struct PreparationCase {
  const char* name;
  const wchar_t* installCmd;
  const wchar_t* uninstallCmd;
  const wchar_t* workingFolder;
  const wchar_t* installLine;
  const wchar_t* uninstallLine;
  bool fUninstIfInCD;
};

class CommandPreparation : public ::testing::TestWithParam<PreparationCase> {};

TEST_P(CommandPreparation, GivesTheWorkingFolderTheQuotedLinesAndWhereTheUninstallerLies) {
  const PreparationCase& c = GetParam();
  const PreparedCommands prepared = PrepareCommands(L"D:", c.installCmd, c.uninstallCmd);
  EXPECT_EQ(prepared.workingFolder, c.workingFolder);
  EXPECT_EQ(prepared.installLine, c.installLine);
  EXPECT_EQ(prepared.uninstallLine, c.uninstallLine);
  EXPECT_EQ(prepared.fUninstIfInCD, c.fUninstIfInCD);
}

const PreparationCase kPreparationCases[] = {
    {"ProgramAndParametersSeparated", L"\\Drivers\\Audio\\Setup.exe%%-s", L"\\Drivers\\Audio\\Setup.exe%%-u -s",
     L"D:\\Drivers\\Audio", L"\"D:\\Drivers\\Audio\\Setup.exe\" -s", L"\"D:\\Drivers\\Audio\\Setup.exe\" -u -s", true},
    {"NoSeparatorQuotesTheWholeLine", L"\\Apps\\Tool\\Install.exe", L"", L"D:\\Apps\\Tool",
     L"\"D:\\Apps\\Tool\\Install.exe\"", L"\"D:\"", true},
    {"BlanksAroundTheSeparatorLeaveTheFolderClean", L"\\Apps\\Big Tool\\Setup.exe %% /quiet", L"",
     L"D:\\Apps\\Big Tool", L"\"D:\\Apps\\Big Tool\\Setup.exe \"  /quiet", L"\"D:\"", true},
    {"EverySeparatorBecomesAQuoteAndABlank", L"\\A\\B.exe%%x%%y", L"", L"D:\\A",
     L"\"D:\\A\\B.exe\" x\" y", L"\"D:\"", true},
    {"ProgramWithoutFolderIsPutAfterTheMediaRoot", L"Setup.exe%%-s", L"", L"D:Setup.exe",
     L"\"D:Setup.exe\" -s", L"\"D:\"", true},
    {"MsiExecInCapitalsRunsWithoutTheMediaRoot", L"\\A\\Setup.exe", L"MsiExec.exe%%/X{1234} /qn", L"D:\\A",
     L"\"D:\\A\\Setup.exe\"", L"\"MsiExec.exe\" /X{1234} /qn", false},
    {"MsiExecInLowerCaseRunsWithoutTheMediaRoot", L"\\A\\Setup.exe", L"msiexec.exe%%/x{1234}", L"D:\\A",
     L"\"D:\\A\\Setup.exe\"", L"\"msiexec.exe\" /x{1234}", false},
    {"MsiExecWithoutSeparatorIsOneQuotedProgram", L"\\A\\Setup.exe", L"MSIEXEC.EXE /X{1234}", L"D:\\A",
     L"\"D:\\A\\Setup.exe\"", L"\"MSIEXEC.EXE /X{1234}\"", false},
    {"UninstallerOnDriveCRunsAsWritten", L"\\A\\Setup.exe", L"c:\\Program Files\\App\\Uninst.exe%%/S", L"D:\\A",
     L"\"D:\\A\\Setup.exe\"", L"\"c:\\Program Files\\App\\Uninst.exe\" /S", false},
    {"DriveCInCapitalsCountsToo", L"\\A\\Setup.exe", L"C:\\Uninst.exe", L"D:\\A", L"\"D:\\A\\Setup.exe\"",
     L"\"C:\\Uninst.exe\"", false},
    {"EmptyInstallCommandWorksInTheMediaRoot", L"", L"", L"D:", L"\"D:\"", L"\"D:\"", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandPreparation, ::testing::ValuesIn(kPreparationCases),
                         CaseName());

struct SplitCase {
  const char* name;
  const wchar_t* line;
  const wchar_t* path;
  const wchar_t* parameters;
};

class CommandSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandSplitting, CutsTheQuotedProgramFromItsParameters) {
  const SplitCase& c = GetParam();
  const SplitCommand split = SplitCommandLine(c.line);
  EXPECT_EQ(split.path, c.path);
  EXPECT_EQ(split.parameters, c.parameters);
}

const SplitCase kSplitCases[] = {
    {"ProgramAndParameters", L"\"D:\\A\\Setup.exe\" -s -r", L"D:\\A\\Setup.exe", L"-s -r"},
    {"ProgramAlone", L"\"D:\\A\\Setup.exe\"", L"D:\\A\\Setup.exe", L""},
    {"SeparatorAtTheEndLeavesNoParameters", L"\"D:\\A\\Setup.exe\" ", L"D:\\A\\Setup.exe", L""},
    {"OnlyTheFirstBlankIsDropped", L"\"D:\\A\\Setup.exe\"   /q", L"D:\\A\\Setup.exe", L"  /q"},
    {"QuotesInParametersStay", L"\"D:\\A\\B.exe\" /D=\"C:\\x y\"", L"D:\\A\\B.exe", L"/D=\"C:\\x y\""},
    {"UnclosedQuoteTakesTheRestAsProgram", L"\"D:\\A\\B.exe -s", L"D:\\A\\B.exe -s", L""},
    {"NoQuoteGivesNothing", L"D:\\A\\B.exe -s", L"", L""},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommandSplitting, ::testing::ValuesIn(kSplitCases),
                         CaseName());

TEST(CommandPreparation, QuotingAndSplittingGiveBackTheCatalogsProgramAndParameters) {
  const PreparedCommands prepared = PrepareCommands(L"E:\\Medium", L"\\Drivers\\Lan\\Inst.exe%%/s /v\"x\"", L"");
  const SplitCommand split = SplitCommandLine(prepared.installLine);
  EXPECT_EQ(split.path, L"E:\\Medium\\Drivers\\Lan\\Inst.exe");
  EXPECT_EQ(split.parameters, L"/s /v\"x\"");
  EXPECT_EQ(prepared.workingFolder, L"E:\\Medium\\Drivers\\Lan");
}

}  // namespace
}  // namespace quorvel
