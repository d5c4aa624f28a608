#include <gtest/gtest.h>

#include <fstream>

#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

class SimFileSystemTest : public SimTest {};

TEST_F(SimFileSystemTest, WindowsPathsLandUnderTheirDriveFolder) {
  ASSERT_TRUE(machine_->files.CreateEmpty(L"C:\\Windows\\MvCDProc.log"));
  EXPECT_TRUE(std::filesystem::exists(root_ / "C" / "Windows" / "MvCDProc.log"));
}

TEST_F(SimFileSystemTest, ExistingNamesAreFoundWithoutRegardToCase) {
  WriteFile(L"D:\\Lib\\Omnirun.ini", "x");
  EXPECT_TRUE(machine_->files.Exists(L"D:\\LIB\\OMNIRUN.INI"));
  EXPECT_TRUE(machine_->files.Exists(L"d:/lib/omnirun.ini"));
  ASSERT_TRUE(machine_->files.Append(L"D:\\lib\\OMNIRUN.INI", "y"));
  EXPECT_EQ(ReadFile(L"D:\\Lib\\Omnirun.ini"), "xy");
  EXPECT_FALSE(std::filesystem::exists(root_ / "D" / "lib"));  // no second folder was made
}

TEST_F(SimFileSystemTest, MappedDriveAndRelativePathsResolve) {
  const auto medium = root_ / "medium";
  std::filesystem::create_directories(medium / "Lib");
  machine_->files.MapDrive(L'e', medium);
  ASSERT_TRUE(machine_->files.SetCurrentFolder(L"E:\\Lib"));
  ASSERT_TRUE(machine_->files.Append(L"..\\I386.txt", "a"));
  EXPECT_TRUE(std::filesystem::exists(medium / "I386.txt"));
  ASSERT_TRUE(machine_->files.Append(L"\\root.txt", "a"));
  EXPECT_TRUE(std::filesystem::exists(medium / "root.txt"));
  EXPECT_EQ(machine_->files.CurrentFolder(), L"E:\\Lib");
}

// A path already in its full form is taken as it is; any part that needs
// work (a "/", an empty, "." or ".." part, a closing "\\") is worked out.
TEST_F(SimFileSystemTest, FullPathsAreTheSameWhetherAPathNeedsWorkOrNot) {
  const struct {
    const wchar_t* path;
    std::optional<std::wstring> full;
  } cases[] = {
      {L"c:\\Windows\\Temp", L"C:\\Windows\\Temp"},
      {L"C:\\", L"C:\\"},
      {L"C:", L"C:\\"},
      {L"d:\\Lib\\", L"D:\\Lib"},
      {L"C:\\a\\\\b", L"C:\\a\\b"},
      {L"C:\\a\\.\\b", L"C:\\a\\b"},
      {L"C:\\a\\..\\b", L"C:\\b"},
      {L"C:\\a\\..", L"C:\\"},
      {L"C:\\...\\.b\\a.", L"C:\\...\\.b\\a."},
      {L"C:/a/b", L"C:\\a\\b"},
      {L"C:\\..", std::nullopt},
      {L"1:\\a", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(machine_->files.FullPath(c.path), c.full) << ToUtf8(c.path);
  }
}

// A profile or a catalog names paths the machine's programs create: whatever
// stands where the drive letter belongs, the file must stay in the sandbox.
TEST_F(SimFileSystemTest, APathWhoseDriveIsNotALetterResolvesNowhere) {
  const std::filesystem::path outside = root_.parent_path() / (root_.filename().string() + "-outside.txt");
  const std::wstring paths[] = {
      L"/:" + outside.wstring(),  // "/" would be the host's own root
      L".:\\x.txt",                // "." the machine's root itself
      L"1:\\x.txt", L"\u00c4:\\x.txt",
  };
  for (const std::wstring& path : paths) {
    EXPECT_FALSE(machine_->files.HostPath(path).has_value()) << ToUtf8(path);
    EXPECT_FALSE(machine_->files.CreateEmpty(path)) << ToUtf8(path);
    EXPECT_EQ(machine_->errors.LastError(), kErrorPathNotFound) << ToUtf8(path);
  }
  EXPECT_FALSE(std::filesystem::exists(outside));
  EXPECT_TRUE(machine_->files.HostPath(L"c:\\x.txt").has_value());  // a letter in either case is a drive
}

TEST_F(SimFileSystemTest, MissingFilesAndFoldersGiveTheWindowsErrors) {
  EXPECT_FALSE(machine_->files.Exists(L"C:\\Windows\\none.log"));
  EXPECT_EQ(machine_->errors.LastError(), kErrorFileNotFound);
  EXPECT_FALSE(machine_->files.Append(L"C:\\Nowhere\\x.log", "a"));
  EXPECT_EQ(machine_->errors.LastError(), kErrorPathNotFound);
  EXPECT_FALSE(machine_->files.Exists(L"C:\\Windows"));  // a folder is not a file
  EXPECT_FALSE(machine_->files.SetCurrentFolder(L"C:\\Nowhere"));
}

TEST_F(SimFileSystemTest, CreateEmptyMakesFoldersAndTruncates) {
  WriteFile(L"C:\\a\\b\\c.txt", "old");
  ASSERT_TRUE(machine_->files.CreateEmpty(L"C:\\a\\b\\c.txt"));
  EXPECT_EQ(ReadFile(L"C:\\a\\b\\c.txt"), "");
  ASSERT_TRUE(machine_->files.CreateEmpty(L"C:\\x\\y\\z.txt"));
  EXPECT_TRUE(FileExists(L"C:\\X\\Y\\Z.TXT"));
}

// A picture saved over and over is written in place; what it leaves, and the
// error of a name that cannot take it, are those of emptying and appending.
TEST_F(SimFileSystemTest, ReplaceFileLeavesWhatCreateEmptyAndAppendLeave) {
  enum class Before { kMissing, kMissingFolder, kLonger, kShorter, kFolder };
  int round = 0;
  for (const Before before : {Before::kMissing, Before::kMissingFolder, Before::kLonger, Before::kShorter,
                              Before::kFolder}) {
    struct Outcome {
      bool written;
      uint32_t error;
      bool exists;
      std::string bytes;
    } outcomes[2];
    for (int way = 0; way < 2; ++way) {
      const std::wstring folder = L"C:\\Round" + std::to_wstring(++round);
      const std::wstring path = folder + L"\\Picture.jpg";
      if (before != Before::kMissingFolder) {
        ASSERT_TRUE(machine_->files.CreateFolder(folder));
      }
      if (before == Before::kLonger) WriteFile(path, "an earlier and longer picture");
      if (before == Before::kShorter) WriteFile(path, "old");
      if (before == Before::kFolder) {
        ASSERT_TRUE(machine_->files.CreateFolder(path));
      }
      machine_->errors.SetLastError(12345);
      outcomes[way].written = way == 0 ? machine_->files.ReplaceFile(path, "picture")
                                       : machine_->files.CreateEmpty(path) && machine_->files.Append(path, "picture");
      outcomes[way].error = machine_->errors.LastError();
      outcomes[way].exists = machine_->files.Exists(path);
      outcomes[way].bytes = outcomes[way].exists ? ReadFile(path) : "";
    }
    const std::string what = "state " + std::to_string(static_cast<int>(before));
    EXPECT_EQ(outcomes[0].written, outcomes[1].written) << what;
    EXPECT_EQ(outcomes[0].error, outcomes[1].error) << what;
    EXPECT_EQ(outcomes[0].exists, outcomes[1].exists) << what;
    EXPECT_EQ(outcomes[0].bytes, outcomes[1].bytes) << what;
    EXPECT_EQ(outcomes[0].written, before != Before::kFolder) << what;
    if (before != Before::kFolder) {
      EXPECT_EQ(outcomes[0].bytes, "picture") << what;
    }
  }
}

TEST_F(SimFileSystemTest, CreateFolderMakesOneFolderAsCreateDirectoryDoes) {
  const struct {
    std::wstring path;
    bool created;
    uint32_t error;
  } cases[] = {
      {L"C:\\Windows\\Temp", true, 0},
      {L"c:\\windows\\TEMP", false, kErrorAlreadyExists},         // exists, in any case
      {L"C:\\Windows\\Temp\\\\Omnirun", true, 0},                 // a doubled separator is one
      {L"C:\\Missing\\Omnirun", false, kErrorPathNotFound},       // the parent must exist
      {L"C:\\Windows\\MvCDProc.log", false, kErrorAlreadyExists},  // a file of that name
  };
  WriteFile(L"C:\\Windows\\MvCDProc.log", "");
  for (const auto& c : cases) {
    machine_->errors.SetLastError(0);
    EXPECT_EQ(machine_->files.CreateFolder(c.path), c.created);
    EXPECT_EQ(machine_->errors.LastError(), c.error);
  }
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "C" / "Windows" / "Temp" / "Omnirun"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "C" / "Missing"));
}

// The sandbox writes a log line with one opening of the file; whatever state
// the file is in, the outcome (result, error, bytes left) must be that of the
// check-read-append sequence of the base version, which the other platforms run.
TEST_F(SimFileSystemTest, AppendMarkedWithOneOpeningActsAsTheCheckReadAppendSequence) {
  enum class Before { kMissing, kMissingFolder, kEmpty, kMarked, kHalfMark, kUnmarked, kFolder };
  const Before states[] = {Before::kMissing,  Before::kMissingFolder, Before::kEmpty, Before::kMarked,
                           Before::kHalfMark, Before::kUnmarked,      Before::kFolder};
  const std::string_view mark("\xFF\xFE", 2);
  int round = 0;
  for (const Before before : states) {
    for (const Files::Unmarked unmarked : {Files::Unmarked::kRefuse, Files::Unmarked::kAppend}) {
      struct Outcome {
        bool written;
        uint32_t error;
        bool exists;
        std::string bytes;
      } outcomes[2];
      for (int way = 0; way < 2; ++way) {
        // A fresh folder per try, so the resolution of an earlier name plays no part.
        const std::wstring folder = L"C:\\Round" + std::to_wstring(++round);
        const std::wstring path = folder + L"\\Log.log";
        if (before != Before::kMissingFolder) {
          ASSERT_TRUE(machine_->files.CreateFolder(folder));
        }
        if (before == Before::kEmpty) WriteFile(path, "");
        if (before == Before::kMarked) WriteFile(path, std::string(mark) + std::string("a\0", 2));
        if (before == Before::kHalfMark) WriteFile(path, "\xFF");
        if (before == Before::kUnmarked) WriteFile(path, "ab");
        if (before == Before::kFolder) {
          ASSERT_TRUE(machine_->files.CreateFolder(path));
        }
        machine_->errors.SetLastError(12345);
        Files& files = machine_->files;
        outcomes[way].written = way == 0 ? files.AppendMarked(path, mark, "line", unmarked)
                                         : files.Files::AppendMarked(path, mark, "line", unmarked);
        outcomes[way].error = machine_->errors.LastError();
        outcomes[way].exists = machine_->files.Exists(path);
        outcomes[way].bytes = outcomes[way].exists ? ReadFile(path) : "";
      }
      const std::string what = "state " + std::to_string(static_cast<int>(before)) + ", " +
                               (unmarked == Files::Unmarked::kRefuse ? "refuse" : "append");
      EXPECT_EQ(outcomes[0].written, outcomes[1].written) << what;
      EXPECT_EQ(outcomes[0].error, outcomes[1].error) << what;
      EXPECT_EQ(outcomes[0].exists, outcomes[1].exists) << what;
      EXPECT_EQ(outcomes[0].bytes, outcomes[1].bytes) << what;
      const bool refuse = unmarked == Files::Unmarked::kRefuse;
      std::string expected;
      switch (before) {
        case Before::kMarked: expected = std::string(mark) + std::string("a\0", 2) + "line"; break;
        case Before::kEmpty: expected = std::string(mark) + "line"; break;
        case Before::kUnmarked: expected = refuse ? "ab" : "abline"; break;
        case Before::kHalfMark: expected = refuse ? "\xFF" : "\xFFline"; break;
        case Before::kMissing: expected = refuse ? "" : std::string(mark) + "line"; break;
        case Before::kMissingFolder:
        case Before::kFolder: break;
      }
      EXPECT_EQ(outcomes[0].bytes, expected) << what;
    }
  }
}

// A name looked at once is known by its host name from then on, and a known
// file is read, appended to and looked at with one opening; whatever stands
// at the name by then (a file, a folder, nothing), the outcome and the error
// are those of a name never looked at before.
TEST_F(SimFileSystemTest, AKnownNameActsAsANameNeverLookedAt) {
  enum class After { kFile, kFolder, kGone };
  int round = 0;
  for (const After after : {After::kFile, After::kFolder, After::kGone}) {
    for (int call = 0; call < 3; ++call) {
      struct Outcome {
        bool result;
        uint32_t error;
        std::string bytes;
      } outcomes[2];
      for (int known = 0; known < 2; ++known) {
        const std::wstring path = L"C:\\Round" + std::to_wstring(++round) + L"\\Program.log";
        WriteFile(path, "ab");
        if (known == 1) {
          ASSERT_TRUE(machine_->files.Exists(path));  // the name is resolved now
        }
        // Changed behind the machine's back, so that nothing it holds is forgotten.
        const auto host = root_ / "C" / ("Round" + std::to_string(round)) / "Program.log";
        if (after != After::kFile) std::filesystem::remove(host);
        if (after == After::kFolder) std::filesystem::create_directory(host);
        machine_->errors.SetLastError(12345);
        std::string head;
        Outcome& outcome = outcomes[known];
        if (call == 0) outcome.result = machine_->files.Exists(path);
        if (call == 1) outcome.result = machine_->files.ReadHead(path, 1, head);
        if (call == 2) outcome.result = machine_->files.Append(path, "c");
        outcome.error = machine_->errors.LastError();
        outcome.bytes = call == 1 ? head : (std::filesystem::is_regular_file(host) ? ReadFile(path) : "");
      }
      const std::string what = "state " + std::to_string(static_cast<int>(after)) + ", call " + std::to_string(call);
      EXPECT_EQ(outcomes[1].result, outcomes[0].result) << what;
      EXPECT_EQ(outcomes[1].error, outcomes[0].error) << what;
      EXPECT_EQ(outcomes[1].bytes, outcomes[0].bytes) << what;
      if (after == After::kFile) {
        EXPECT_TRUE(outcomes[1].result) << what;
        EXPECT_EQ(outcomes[1].bytes, call == 0 ? "ab" : call == 1 ? "a" : "abc") << what;
      }
      if (after == After::kFolder) {
        EXPECT_FALSE(outcomes[1].result) << what;
      }
    }
  }
}

// Two logs written in turn, thousands of times over in a run, are each found
// by the name resolved for it; once their drive is another folder, or their
// folder went and came back spelt otherwise, each line goes to the file that
// stands there now.
TEST_F(SimFileSystemTest, LogsWrittenInTurnGoToTheFilesThatStandAtTheirNamesNow) {
  const std::string_view mark("\xFF\xFE", 2);
  const std::wstring logs[] = {L"E:\\Logs\\Main.log", L"E:\\Logs\\Other.log"};
  Files& files = machine_->files;
  const auto first = root_ / "first";
  const auto second = root_ / "second";
  for (const auto& folder : {first, second}) std::filesystem::create_directories(folder / "Logs");
  machine_->files.MapDrive(L'E', first);
  for (const std::wstring& log : logs) WriteFile(log, std::string(mark));
  for (int line = 0; line < 3; ++line) {
    for (const std::wstring& log : logs) ASSERT_TRUE(files.AppendMarked(log, mark, "a", Files::Unmarked::kRefuse));
  }
  // Made behind the machine's back: nothing it does resolves a name before
  // the next line, which goes to the log written last.
  for (const char* name : {"Main.log", "Other.log"}) std::ofstream(second / "Logs" / name) << mark;
  machine_->files.MapDrive(L'E', second);
  ASSERT_TRUE(files.AppendMarked(logs[1], mark, "b", Files::Unmarked::kRefuse));
  ASSERT_TRUE(files.AppendMarked(logs[0], mark, "b", Files::Unmarked::kRefuse));
  ASSERT_TRUE(files.AppendMarked(logs[1], mark, "c", Files::Unmarked::kRefuse));
  EXPECT_EQ(ReadFile(L"E:\\Logs\\Main.log"), std::string(mark) + "b");
  EXPECT_EQ(ReadFile(L"E:\\Logs\\Other.log"), std::string(mark) + "bc");
  machine_->files.MapDrive(L'E', first);
  EXPECT_EQ(ReadFile(L"E:\\Logs\\Main.log"), std::string(mark) + "aaa");
  EXPECT_EQ(ReadFile(L"E:\\Logs\\Other.log"), std::string(mark) + "aaa");

  ASSERT_TRUE(files.RemoveTree(L"E:\\Logs"));
  ASSERT_TRUE(files.CreateFolder(L"E:\\LOGS"));
  WriteFile(L"E:\\LOGS\\main.LOG", std::string(mark));
  EXPECT_TRUE(files.AppendMarked(logs[0], mark, "d", Files::Unmarked::kRefuse));
  EXPECT_TRUE(files.AppendMarked(logs[1], mark, "d", Files::Unmarked::kAppend));
  EXPECT_TRUE(files.AppendMarked(logs[0], mark, "e", Files::Unmarked::kRefuse));
  EXPECT_EQ(ReadFile(L"E:\\LOGS\\main.LOG"), std::string(mark) + "de");
  EXPECT_EQ(ReadFile(L"E:\\LOGS\\Other.log"), std::string(mark) + "d");
  EXPECT_TRUE(std::filesystem::exists(first / "LOGS" / "main.LOG"));
  EXPECT_FALSE(std::filesystem::exists(first / "Logs"));
}

// A file asked after again and again while it is missing (a medium's
// language file) is found, spelt as asked, once it is made in its folder
// spelt otherwise, and is missing again once that folder went.
TEST_F(SimFileSystemTest, AMissingFileIsFoundOnceItIsMadeAndMissingOnceItsFolderWent) {
  WriteFile(L"D:\\Lib\\Omnirun.ini", "x");
  const std::wstring asked = L"D:\\lib\\Language.ini";
  for (int ask = 0; ask < 3; ++ask) {
    machine_->errors.SetLastError(12345);
    EXPECT_FALSE(machine_->files.Stamp(asked).has_value());
    EXPECT_EQ(machine_->errors.LastError(), kErrorFileNotFound);
  }
  ASSERT_TRUE(machine_->files.CreateEmpty(L"d:\\LIB\\language.INI"));
  EXPECT_TRUE(std::filesystem::exists(root_ / "D" / "Lib" / "language.INI"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "D" / "lib"));
  ASSERT_TRUE(machine_->files.Stamp(asked).has_value());
  ASSERT_TRUE(machine_->files.RemoveTree(L"D:\\Lib"));
  machine_->errors.SetLastError(12345);
  EXPECT_FALSE(machine_->files.Stamp(asked).has_value());
  EXPECT_EQ(machine_->errors.LastError(), kErrorPathNotFound);
  ASSERT_TRUE(machine_->files.CreateEmpty(asked));  // the folder comes back as it is spelt now
  EXPECT_TRUE(std::filesystem::exists(root_ / "D" / "lib" / "Language.ini"));
  EXPECT_TRUE(machine_->files.Stamp(L"D:\\LIB\\LANGUAGE.INI").has_value());
}

// A measurement of a run's log writes alone needs every write the log took,
// each piece of a line apart, and nothing else.
TEST_F(SimFileSystemTest, RecordedAppendsAreTheWritesOfTheOneFile) {
  const std::string_view mark("\xFF\xFE", 2);
  WriteFile(L"C:\\Windows\\Main.log", "");
  WriteFile(L"C:\\Windows\\Other.log", "");
  WriteFile(L"C:\\Windows\\Unmarked.log", "ab");
  Files& files = machine_->files;
  ASSERT_TRUE(files.AppendMarked(L"C:\\Windows\\Main.log", mark, "before", Files::Unmarked::kRefuse));
  machine_->files.RecordAppends(*machine_->files.HostPath(L"C:\\Windows\\Main.log"));
  ASSERT_TRUE(files.AppendMarked(L"C:\\Windows\\Other.log", mark, "other", Files::Unmarked::kRefuse));
  ASSERT_TRUE(files.AppendMarked(L"c:\\windows\\MAIN.LOG", mark, "timed start", Files::Unmarked::kRefuse));
  ASSERT_TRUE(files.AppendMarked(L"C:\\Windows\\Main.log", mark, ", piece\r\n", Files::Unmarked::kAppend));
  EXPECT_FALSE(files.AppendMarked(L"C:\\Windows\\Unmarked.log", mark, "refused", Files::Unmarked::kRefuse));
  EXPECT_EQ(machine_->files.RecordedAppends(), (std::vector<uint32_t>{11, 9}));

  // Into an empty file the mark goes with the first write, in the same write.
  WriteFile(L"C:\\Windows\\Fresh.log", "");
  machine_->files.RecordAppends(*machine_->files.HostPath(L"C:\\Windows\\Fresh.log"));
  ASSERT_TRUE(files.AppendMarked(L"C:\\Windows\\Fresh.log", mark, "line", Files::Unmarked::kRefuse));
  EXPECT_EQ(machine_->files.RecordedAppends(), (std::vector<uint32_t>{6}));
  EXPECT_EQ(ReadFile(L"C:\\Windows\\Fresh.log"), std::string(mark) + "line");
}

// A stamp is taken with one look at the file; it still tells versions apart
// and names what is missing as the other file operations do.
TEST_F(SimFileSystemTest, StampChangesWithTheFileAndNamesWhatIsMissing) {
  WriteFile(L"C:\\Lib\\Omnirun.ini", "[Items]");
  const auto first = machine_->files.Stamp(L"c:\\lib\\OMNIRUN.ini");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->size, 7u);
  EXPECT_EQ(machine_->files.Stamp(L"C:\\Lib\\Omnirun.ini"), first);
  ASSERT_TRUE(machine_->files.Append(L"C:\\Lib\\Omnirun.ini", "\r\n"));
  const auto second = machine_->files.Stamp(L"C:\\Lib\\Omnirun.ini");
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->size, 9u);
  EXPECT_NE(second, first);
  const struct {
    std::wstring path;
    uint32_t error;
  } missing[] = {{L"C:\\Lib\\None.ini", kErrorFileNotFound},
                 {L"C:\\None\\Omnirun.ini", kErrorPathNotFound},
                 {L"C:\\Lib", kErrorAccessDenied}};
  for (const auto& m : missing) {
    machine_->errors.SetLastError(0);
    EXPECT_FALSE(machine_->files.Stamp(m.path).has_value()) << ToUtf8(m.path);
    EXPECT_EQ(machine_->errors.LastError(), m.error) << ToUtf8(m.path);
  }
}

TEST_F(SimFileSystemTest, AProtectedFolderIsAlwaysANewOneAndKeepsOrdinaryUsersOut) {
  Files& files = machine_->files;
  WriteFile(L"C:\\Windows\\Temp\\Planted\\x.exe", "user's");
  EXPECT_TRUE(machine_->files.OrdinaryUserCanChange(L"C:\\Windows\\Temp\\Planted\\x.exe"));
  machine_->errors.SetLastError(0);
  EXPECT_FALSE(files.CreateProtectedFolder(L"C:\\Windows\\Temp\\Planted"));
  EXPECT_EQ(machine_->errors.LastError(), kErrorAlreadyExists);
  EXPECT_FALSE(machine_->files.IsProtectedFolder(L"C:\\Windows\\Temp\\Planted"));

  ASSERT_TRUE(files.CreateProtectedFolder(L"C:\\Windows\\Temp\\Ours"));
  EXPECT_TRUE(machine_->files.IsProtectedFolder(L"c:\\windows\\temp\\OURS"));
  ASSERT_TRUE(files.CreateNewFile(L"C:\\Windows\\Temp\\Ours\\a.exe", "MZ"));
  EXPECT_FALSE(machine_->files.OrdinaryUserCanChange(L"C:\\Windows\\Temp\\Ours\\a.exe"));
  EXPECT_FALSE(machine_->files.OrdinaryUserCanChange(L"C:\\Windows\\Temp\\Ours\\new.exe"));
  EXPECT_TRUE(machine_->files.OrdinaryUserCanChange(L"C:\\Windows\\Temp\\beside.exe"));
  // Removed and made again by anyone else, it is no longer protected.
  ASSERT_TRUE(files.RemoveTree(L"C:\\Windows\\Temp\\Ours"));
  ASSERT_TRUE(files.CreateFolder(L"C:\\Windows\\Temp\\Ours"));
  EXPECT_FALSE(machine_->files.IsProtectedFolder(L"C:\\Windows\\Temp\\Ours"));
}

TEST_F(SimFileSystemTest, CreateNewFileRefusesEveryNameThatIsThereAndCanBeShortened) {
  Files& files = machine_->files;
  WriteFile(L"C:\\T\\old.exe", "old");
  std::filesystem::create_directories(root_ / "C" / "T" / "folder");
  std::filesystem::create_symlink(root_ / "C" / "T" / "nowhere", root_ / "C" / "T" / "dangling.exe");
  const struct {
    const wchar_t* path;
    uint32_t error;
  } refused[] = {
      {L"C:\\T\\old.exe", kErrorFileExists},
      {L"C:\\T\\OLD.EXE", kErrorFileExists},
      {L"C:\\T\\folder", kErrorFileExists},
      {L"C:\\T\\dangling.exe", kErrorFileExists},  // a link is not followed to make its target
      {L"C:\\T\\missing\\new.exe", kErrorPathNotFound},
  };
  for (const auto& c : refused) {
    machine_->errors.SetLastError(0);
    EXPECT_FALSE(files.CreateNewFile(c.path, "MZ")) << c.path;
    EXPECT_EQ(machine_->errors.LastError(), c.error) << c.path;
  }
  EXPECT_EQ(ReadFile(L"C:\\T\\old.exe"), "old");
  EXPECT_FALSE(std::filesystem::exists(root_ / "C" / "T" / "nowhere"));

  ASSERT_TRUE(files.CreateNewFile(L"C:\\T\\new.exe", std::string("MZ\0\r\n", 5)));
  EXPECT_EQ(ReadFile(L"C:\\T\\new.exe"), std::string("MZ\0\r\n", 5));
  machine_->files.ShortenNextNewFile(L"C:\\T\\full.exe", 2, true);
  EXPECT_FALSE(files.CreateNewFile(L"C:\\T\\full.exe", "MZ stub"));
  EXPECT_EQ(machine_->errors.LastError(), kErrorDiskFull);
  EXPECT_EQ(ReadFile(L"C:\\T\\full.exe"), "MZ");
  machine_->files.ShortenNextNewFile(L"C:\\T\\lying.exe", 3, false);
  ASSERT_TRUE(files.CreateNewFile(L"C:\\T\\other.exe", "MZ stub"));  // only that path's is short
  EXPECT_EQ(ReadFile(L"C:\\T\\other.exe"), "MZ stub");
  EXPECT_TRUE(files.CreateNewFile(L"C:\\T\\lying.exe", "MZ stub"));
  EXPECT_EQ(ReadFile(L"C:\\T\\lying.exe"), "MZ ");
  ASSERT_TRUE(files.Delete(L"C:\\T\\lying.exe"));
  ASSERT_TRUE(files.CreateNewFile(L"C:\\T\\lying.exe", "MZ stub"));  // and only the next one
  EXPECT_EQ(ReadFile(L"C:\\T\\lying.exe"), "MZ stub");
}

TEST_F(SimFileSystemTest, RemoveTreeTakesLinksAsThemselvesAndStopsAtAFileHeldOpen) {
  Files& files = machine_->files;
  WriteFile(L"C:\\Elsewhere\\keep.dll", "kept");
  WriteFile(L"C:\\T\\Tree\\a.exe", "a");
  WriteFile(L"C:\\T\\Tree\\Sub\\b.exe", "b");
  std::filesystem::create_directory_symlink(root_ / "C" / "Elsewhere", root_ / "C" / "T" / "Tree" / "link");
  std::filesystem::create_directory_symlink(root_ / "C" / "Elsewhere", root_ / "C" / "T" / "Junction");
  ASSERT_TRUE(files.RemoveTree(L"C:\\T\\Tree"));
  ASSERT_TRUE(files.RemoveTree(L"C:\\T\\Junction"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root_ / "C" / "T" / "Tree")));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(root_ / "C" / "T" / "Junction")));
  EXPECT_EQ(ReadFile(L"C:\\Elsewhere\\keep.dll"), "kept");
  EXPECT_TRUE(files.RemoveTree(L"C:\\T\\Tree"));  // nothing there is no failure
  EXPECT_TRUE(files.RemoveTree(L"C:\\Nowhere\\Tree"));

  WriteFile(L"C:\\T\\Held\\open.txt", "open");
  WriteFile(L"C:\\T\\Held\\other.txt", "other");
  machine_->files.HoldOpen(L"C:\\T\\Held\\open.txt");
  machine_->errors.SetLastError(0);
  EXPECT_FALSE(files.RemoveTree(L"C:\\T\\Held"));
  EXPECT_EQ(machine_->errors.LastError(), kErrorSharingViolation);
  EXPECT_EQ(ReadFile(L"C:\\T\\Held\\open.txt"), "open");
  EXPECT_FALSE(files.Exists(L"C:\\T\\Held\\other.txt"));
  EXPECT_FALSE(files.Delete(L"C:\\T\\Held\\open.txt"));
  EXPECT_EQ(machine_->errors.LastError(), kErrorSharingViolation);
  machine_->files.LetGo(L"C:\\T\\Held\\open.txt");
  EXPECT_TRUE(files.RemoveTree(L"C:\\T\\Held"));
  EXPECT_FALSE(std::filesystem::exists(root_ / "C" / "T" / "Held"));
}

TEST(SimClockTest, SleepAdvancesLocalTimeAcrossMidnightAtOnce) {
  sim::SimClock clock(LocalTime{2012, 2, 29, 23, 59, 59, 500});
  clock.Sleep(600);
  const LocalTime t = clock.Now();
  EXPECT_EQ(t.year, 2012);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  EXPECT_EQ(t.milliseconds, 100);
  EXPECT_EQ(clock.TickCount(), 600u);
  EXPECT_EQ(clock.TotalSleptMilliseconds(), 600u);
}

// The time read out twice in one moment is the same, and moves with every
// sleep, advance and setting of the clock.
TEST(SimClockTest, NowFollowsEverySleepAdvanceAndSetting) {
  sim::SimClock clock(LocalTime{2012, 12, 31, 23, 59, 59, 999});
  const auto at = [&clock] {
    const LocalTime t = clock.Now();
    return FormatW(L"%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour, t.minute, t.second,
                   t.milliseconds);
  };
  EXPECT_EQ(at(), L"2012-12-31 23:59:59.999");
  EXPECT_EQ(at(), L"2012-12-31 23:59:59.999");
  clock.Sleep(1);
  EXPECT_EQ(at(), L"2013-01-01 00:00:00.000");
  clock.Advance(86400000);
  EXPECT_EQ(at(), L"2013-01-02 00:00:00.000");
  clock.Set(LocalTime{2012, 12, 31, 23, 59, 59, 999});
  EXPECT_EQ(at(), L"2012-12-31 23:59:59.999");
}

}  // namespace
}  // namespace quorvel
