/*
 * Checks the path from a fleet matrix written as NAME=VALUE words to the profiles of its machines.
 * ParseMatrixAxes reads the words or refuses them with a message, ExpandMatrix combines the axes
 * into named machines with their [OS] keys, and MatrixProfileText writes one machine's keys into
 * the text of a base profile. Where no bits axis is given, the base's word size has to be set
 * between parsing and expanding. The last test stands apart and covers the JSON reader.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fleet_json_reader.h"
#include "fleet_matrix.h"
#include "text/wide_text.h"

namespace quorvel::sim_tool {
namespace {

// A refused word list is reported with the parser's message, but the test goes on with whatever
// the axes then hold: gtest's ASSERT macros cannot be used in a function that returns a value.
MatrixAxes Axes(const std::vector<std::string>& words) {
  MatrixAxes axes;
  std::string error;
  EXPECT_TRUE(ParseMatrixAxes(words, axes, error)) << error;
  return axes;
}

std::vector<std::string> Names(const std::vector<MatrixMachine>& machines) {
  std::vector<std::string> names;
  for (const auto& m : machines) names.push_back(m.name);
  return names;
}

// A missing key gives "(absent)" to tell it from a key whose value is empty: for Windows 2000 the
// table of systems expects no Edition at all, but Wow64 present and empty.
std::string Key(const MatrixMachine& machine, const std::string& key) {
  for (const auto& [k, v] : machine.osKeys) {
    if (k == key) return v;
  }
  return "(absent)";
}

TEST(FleetMatrixTest, ExpansionMakesEveryCombinationThatExists) {
  struct Case {
    std::vector<std::string> words;
    size_t machines;
  };
  // Combinations that do not exist are left out without an error, so a matrix can come out empty.
  // In the first case the systems give 1+1+2+2+2+2 = 10 machines, times 3 models and 3 languages
  // makes 90; an axis not named counts as one.
  const Case cases[] = {
      // 3 models x (2000 32, xp 32, xp-sp2 32+64, vista 32+64, 7 32+64, 8 32+64) x 3 languages
      {{"base=b.ini", "model=M-540,M-560,D-900", "os=2000,xp,xp-sp2,vista,7,8", "bits=32,64", "lang=0409,0407,0411"}, 90},
      {{"base=b.ini", "os=2000", "bits=64"}, 0},   // no 64-bit Windows 2000
      {{"base=b.ini", "os=xp", "bits=64"}, 0},     // XP x64 had no Service Pack 3
      {{"base=b.ini", "os=xp-sp2", "bits=64"}, 1},
      {{"base=b.ini", "os=2000,7", "bits=32,64"}, 3},
      {{"base=b.ini", "lang=0409,0c0a"}, 2},
      {{"base=b.ini"}, 1},                          // the base itself
      {{"base=b.ini", "model=A,B", "lang=0409,0407"}, 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandMatrix(Axes(c.words)).size(), c.machines) << c.words.size() << " words, first axis " << c.words.back();
  }
}

TEST(FleetMatrixTest, MachinesAreNamedByTheirAxesModelsOutermost) {
  const auto machines = ExpandMatrix(Axes({"base=docs/b.ini", "model=M-540,D-900", "os=2000,7", "bits=32,64"}));
  // The bits change fastest, then the system, then the model; 2000 exists with 32 bits only, so
  // each model has three machines, not four.
  EXPECT_EQ(Names(machines), (std::vector<std::string>{"M-540 2000 32-bit", "M-540 7 32-bit", "M-540 7 64-bit",
                                                       "D-900 2000 32-bit", "D-900 7 32-bit", "D-900 7 64-bit"}));
  EXPECT_EQ(machines[0].axes.at("model"), "M-540");
  EXPECT_EQ(machines[0].product, "M-540");
  EXPECT_EQ(Names(ExpandMatrix(Axes({"base=docs/m540-win7-x64.ini"}))), std::vector<std::string>{"m540-win7-x64"});
}

TEST(FleetMatrixTest, TheOsAxisFillsTheVersionKeysOfEachWindows) {
  struct Case {
    std::string os, bits, version, servicePack, edition, wow64, nativeArch;
  };
  const Case cases[] = {
      {"2000", "32", "5.0.2195", "4.0", "(absent)", "", ""},
      {"xp", "32", "5.1.2600", "3.0", "(absent)", "0", "0"},
      {"xp-sp2", "32", "5.1.2600", "2.0", "(absent)", "0", "0"},
      {"xp-sp2", "64", "5.2.3790", "2.0", "(absent)", "1", "9"},
      {"vista", "64", "6.0.6002", "2.0", "(absent)", "1", "9"},
      {"7", "32", "6.1.7601", "1.0", "0x30", "0", "0"},
      {"8", "64", "6.2.9200", "0.0", "(absent)", "1", "9"},
  };
  for (const auto& c : cases) {
    const auto machines = ExpandMatrix(Axes({"base=b.ini", "os=" + c.os, "bits=" + c.bits}));
    ASSERT_EQ(machines.size(), 1u) << c.os;
    const MatrixMachine& m = machines[0];
    EXPECT_EQ(Key(m, "Version"), c.version) << c.os;
    EXPECT_EQ(Key(m, "ServicePack"), c.servicePack) << c.os;
    EXPECT_EQ(Key(m, "Edition"), c.edition) << c.os;
    EXPECT_EQ(Key(m, "Wow64"), c.wow64) << c.os;
    EXPECT_EQ(Key(m, "NativeArch"), c.nativeArch) << c.os;
  }
}

TEST(FleetMatrixTest, AnOsAxisWithoutBitsKeepsTheBasesWordSize) {
  MatrixAxes axes = Axes({"base=b.ini", "os=xp-sp2,7"});
  // With no bits axis this field decides the word size, so it must be set before the expansion.
  // The version of xp-sp2 shows which one was used: 5.1.2600 for 32 bits, 5.2.3790 for 64.
  axes.baseIs64 = false;
  const auto machines = ExpandMatrix(axes);
  ASSERT_EQ(machines.size(), 2u);
  EXPECT_EQ(Key(machines[0], "Version"), "5.1.2600");
  EXPECT_EQ(Key(machines[1], "Wow64"), "0");
  EXPECT_EQ(machines[1].name, "7");
}

TEST(FleetMatrixTest, MatricesItCannotUseAreRefusedWithWhatIsWrong) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"model=M-540"}, "needs base=PROFILE"},
      {{"base=b.ini", "os=95"}, "unknown Windows 95"},
      {{"base=b.ini", "bits=16"}, "neither 32 nor 64"},
      {{"base=b.ini", "lang=409"}, "four hexadecimal digits"},
      {{"base=b.ini", "lang=0409,0409"}, "names 0409 twice"},
      {{"base=b.ini", "model=A,,B"}, "empty value"},
      {{"base=b.ini", "colour=red"}, "unknown matrix axis colour"},
      {{"base=b.ini", "model"}, "not NAME=VALUE"},
      {{"base=b.ini", "os=7", "os=8"}, "names os twice"},
  };
  for (const auto& [words, expected] : cases) {
    MatrixAxes axes;
    std::string error;
    EXPECT_FALSE(ParseMatrixAxes(words, axes, error)) << expected;
    EXPECT_NE(error.find(expected), std::string::npos) << error;
  }
}

TEST(FleetMatrixTest, TheProfileTakesTheAxesKeysAndKeepsTheRest) {
  const std::wstring base =
      L"; a base\r\n[os]\r\nVersion=6.1.7601\r\nEdition=3\r\nuilanguage=0409\r\nMetrics=TABLETPC\r\n"
      L"[Board]\r\nProduct=M-540\r\nFailures=2\r\n[Registry]\r\nImport1=apps.reg\r\nImport2=/abs/x.reg\r\n"
      L"[Program:\\I386\\Setup.exe]\r\nReg=\"sub\\setup.reg\"\r\nExit=0\r\n";
  MatrixAxes axes = Axes({"base=b.ini", "model=D-900", "os=7", "bits=32", "lang=0407"});
  const auto machines = ExpandMatrix(axes);
  ASSERT_EQ(machines.size(), 1u);
  const std::string text = ToUtf8(MatrixProfileText(base, "/profiles", machines[0]));
  // The base's Edition=3 stays although the os axis gives 7 the value 0x30, and the one lang value
  // fills three keys. Relative paths are put under the base's folder: "sub\setup.reg" loses its
  // quotes and becomes /profiles/sub/setup.reg, while /abs/x.reg stays as it is.
  for (const char* expected : {"[os]\r\nVersion=6.1.7601\r\nServicePack=1.0\r\nEdition=3\r\nWow64=0\r\nNativeArch=0\r\n"
                               "UILanguage=0407\r\nSystemUILanguage=0407\r\nSystemLanguage=0407\r\nMetrics=TABLETPC\r\n",
                               "[Board]\r\nProduct=\"D-900\"\r\nFailures=2\r\n", "Import1=/profiles/apps.reg\r\n",
                               "Import2=/abs/x.reg\r\n", "Reg=/profiles/sub/setup.reg\r\n", "; a base\r\n"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\nin\n" << text;
  }
  // The old values must be gone, not just joined by the new ones; uilanguage has to be matched in
  // spite of its case.
  EXPECT_EQ(text.find("uilanguage=0409"), std::string::npos) << text;
  EXPECT_EQ(text.find("Product=M-540"), std::string::npos) << text;
}

TEST(FleetMatrixTest, AProfileWithoutTheSectionsGetsThem) {
  // XP with Service Pack 3 is 32-bit only: a 64-bit base makes no such machine.
  MatrixAxes axes = Axes({"base=b.ini", "model=M-560", "os=xp"});
  EXPECT_TRUE(ExpandMatrix(axes).empty());
  axes.baseIs64 = false;
  const auto machines = ExpandMatrix(axes);
  ASSERT_EQ(machines.size(), 1u);
  const std::string text = ToUtf8(MatrixProfileText(L"[Screen]\r\nWidth=800\r\n", "/p", machines[0]));
  EXPECT_NE(text.find("[OS]\r\nVersion=5.1.2600\r\nServicePack=3.0\r\nWow64=0\r\nNativeArch=0\r\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("[Board]\r\nProduct=\"M-560\"\r\n"), std::string::npos) << text;
}

TEST(FleetJsonReaderTest, ReadsWhatTheCommandsWrite) {
  JsonValue value;
  std::string error;
  ASSERT_TRUE(ParseJson(R"({"a": [1, true, null, "x\"\\\u00e9\ud83d\ude00"], "b": {"c": -2.5}})", value, error)) << error;
  EXPECT_EQ(value["a"].Items().size(), 4u);
  EXPECT_EQ(value["a"].Items()[0].Integer(), 1);
  EXPECT_TRUE(value["a"].Items()[1].Flag());
  EXPECT_TRUE(value["a"].Items()[2].IsNull());
  EXPECT_EQ(value["a"].Items()[3].Text(), "x\"\\\xC3\xA9\xF0\x9F\x98\x80");
  // The fraction is dropped towards zero; rounding down would give -3.
  EXPECT_EQ(value["b"]["c"].Integer(), -2);
  // A missing member reads as null, and a null can be asked for a member in turn, so a chain of
  // lookups needs no check at each step.
  EXPECT_TRUE(value["missing"]["deeper"].IsNull());
  // In order: an object left open, a trailing comma, a missing colon, an unknown escape, a word
  // cut short, text after the value, a bare line break in a string.
  for (const char* bad : {"{", "[1,]", "{\"a\" 1}", "\"\\x\"", "tru", "[1] 2", "\"a\nb\""}) {
    EXPECT_FALSE(ParseJson(bad, value, error)) << bad;
  }
}

}  // namespace
}  // namespace quorvel::sim_tool
