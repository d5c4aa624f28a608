#include <gtest/gtest.h>

#include "records/item.h"
#include "log/log.h"
#include "probe/version_compare.h"
#include "support/sim_fixture.h"

namespace quorvel {
namespace {

using testing::SimTest;

TEST(SplitString2IntVectorTest, ReadsEachTokenAsADecimalNumber) {
  const struct {
    const wchar_t* text;
    const wchar_t* separators;
    std::vector<int> expected;
  } cases[] = {
      {L"6.1.7600.16385", L".", {6, 1, 7600, 16385}},
      {L"..1...02..", L".", {1, 2}},
      {L"1a.beta. 7.-3", L".", {1, 0, 7, -3}},
      {L"6-21/2006", L"-/", {6, 21, 2006}},
      {L"", L".", {}},
      {L"...", L".", {}},
  };
  for (const auto& c : cases) {
    std::vector<int> out{99};  // whatever was there is replaced
    EXPECT_TRUE(SplitString2IntVector(out, c.text, c.separators)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
}

TEST(CompareVerAndDateTest, VersionsAndDatesMustBothBeNumericallyEqual) {
  const struct {
    const wchar_t* version;
    const wchar_t* iniVersion;
    const wchar_t* date;
    const wchar_t* iniDate;
    bool expected;
  } cases[] = {
      {L"1.2.3", L"1.02.3", L"6-21-2006", L"06-21-2006", true},
      {L"1.2", L"1.2.0", L"6-21-2006", L"6-21-2006", false},
      {L"1.2.3", L"1.2.4", L"6-21-2006", L"6-21-2006", false},
      {L"1.2.3", L"1.2.3", L"6-21-2006", L"6-22-2006", false},
      {L"1.2.3", L"1.2.3", L"6-21-2006", L"6-21", false},
      {L"", L"", L"6-21-2006", L"6-21-2006", false},
      {L"1.2.3", L"1.2.3", L"", L"", false},
      {L"1.2.3", L"1.2.3", nullptr, nullptr, true},
      {L"1.2.3", L"1.2.4", nullptr, L"6-21-2006", false},
      {nullptr, L"1.2.3", L"6-21-2006", L"6-21-2006", false},
      {L"1.2.3", nullptr, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareVerAndDate(c.version, c.iniVersion, c.date, c.iniDate), c.expected)
        << (c.version ? c.version : L"(missing)") << " / " << (c.iniVersion ? c.iniVersion : L"(missing)") << " / "
        << (c.date ? c.date : L"(missing)") << " / " << (c.iniDate ? c.iniDate : L"(missing)");
  }
}

TEST(CompareIniVersionOrDateNewerTest, OrdersVersionsThenDatesByNumber) {
  const struct {
    const wchar_t* iniVersion;
    const wchar_t* iniDate;
    const wchar_t* machineVersion;
    const wchar_t* machineDate;
    int expected;
  } cases[] = {
      {L"6.1.7600.16385", L"", L"6.1.7600.16384", L"", VER_COMPARE_INI_NEWER},
      {L"6.1.7600.16385", L"1-1-2099", L"6.1.7601.17514", L"1-1-2000", VER_COMPARE_REGISTRY_NEWER},
      {L"10.0", L"", L"9.18", L"", VER_COMPARE_INI_NEWER},
      {L"1.0", L"", L"1.0.0", L"", VER_COMPARE_ERROR},
      {L"1.0", L"5-3-2012", L"1.0", L"", VER_COMPARE_SAME},
      {L"1.0", L"", L"1.0", L"", VER_COMPARE_SAME},
      {L"1.0", L"5-3-2012", L"1.0", L"12-30-2011", VER_COMPARE_INI_NEWER},
      {L"1.0", L"12-30-2011", L"1.0", L"5-3-2012", VER_COMPARE_REGISTRY_NEWER},
      {L"1.0", L"6-1-2012", L"1.0", L"5-30-2012", VER_COMPARE_INI_NEWER},
      {L"1.0", L"5-3-2012", L"1.0", L"5-4-2012", VER_COMPARE_REGISTRY_NEWER},
      {L"1.0", L"05-03-2012", L"1.0", L"5-3-2012", VER_COMPARE_SAME},
      {L"1.0", L"5-3-2012-1", L"1.0", L"5-3-2012-9", VER_COMPARE_SAME},
      {L"1.0", L"", L"1.0", L"6-21-2006", VER_COMPARE_ERROR},
      {L"1.0", L"2012", L"1.0", L"2011", VER_COMPARE_ERROR},
      {L"1.0", L"5-2012", L"1.0", L"5-2011", VER_COMPARE_ERROR},
      {L"1.0", L"6-21-2006", L"1.0", L"None", VER_COMPARE_ERROR},
      {L"1.0", L"", L"None", L"None", VER_COMPARE_ERROR},
      {L"1. 10 .", L"", L"1.9", L"", VER_COMPARE_INI_NEWER},
      {L"", L"", L"", L"", VER_COMPARE_SAME},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareIniVersionOrDateNewer(c.iniVersion, c.iniDate, c.machineVersion, c.machineDate), c.expected)
        << c.iniVersion << " " << c.iniDate << " / " << c.machineVersion << " " << c.machineDate;
  }
}

// The notify traces reach the debugger output only with the debug log on.
class VersionCompareTraceTest : public SimTest {
 protected:
  VersionCompareTraceTest() {
    WriteFile(L"C:\\Windows\\MvDebug.log", "");
    InitLogPaths();
    InitDebugLog();
  }
};

TEST_F(VersionCompareTraceTest, MissingTextsAreTracedAndLeaveTheOutputAlone) {
  std::vector<int> out{4, 2};
  EXPECT_FALSE(SplitString2IntVector(out, nullptr, L"."));
  EXPECT_FALSE(SplitString2IntVector(out, L"1.2", nullptr));
  EXPECT_EQ(out, (std::vector<int>{4, 2}));
  const std::wstring trace = L"[Quorvel][Notify]SplitString2IntVector -> !lpctszStr || !lpctszToken\r\n";
  EXPECT_EQ(machine_->debug.Lines(), (std::vector<std::wstring>{trace, trace}));
}

TEST_F(VersionCompareTraceTest, CompareVerAndDateTracesEachMissingPair) {
  EXPECT_TRUE(CompareVerAndDate(L"1.0", L"1.0", nullptr, L"6-21-2006"));
  EXPECT_FALSE(CompareVerAndDate(nullptr, L"1.0", L"6-21-2006", L"6-21-2006"));
  EXPECT_EQ(machine_->debug.Lines(),
            (std::vector<std::wstring>{
                L"[Quorvel][Notify]CompareVerAndDate -> !(lpctszDate && lpctszIniDate)\r\n",
                L"[Quorvel][Notify]CompareVerAndDate -> !(lpctszVer && lpctszIniVer)\r\n",
            }));
}

}  // namespace
}  // namespace quorvel
