// The Files port on a real file system: what each operation does, and the
// error code it leaves when it fails, since the log and the retry logic tell
// a missing file (2) from a missing folder (3) by it.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "platform/win32/win32_files.h"
#include "scratch_folder.h"

namespace quorvel::wine_tests {
namespace {

class Win32FilesTest : public ::testing::Test {
 protected:
  ScratchFolder dir_;
  win32::Win32Files files_;
};

TEST_F(Win32FilesTest, ExistsIsTrueOnlyForAFile) {
  WriteBytes(dir_ / L"present.txt", "x");
  std::filesystem::create_directories(dir_ / L"folder");
  const struct {
    std::wstring path;
    bool exists;
    DWORD error;
  } cases[] = {
      {dir_ / L"present.txt", true, 0},
      {dir_ / L"PRESENT.TXT", true, 0},  // names are found without regard to case
      {dir_ / L"folder", false, ERROR_ACCESS_DENIED},
      {dir_ / L"missing.txt", false, ERROR_FILE_NOT_FOUND},
      {dir_ / L"missing\\file.txt", false, ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    ::SetLastError(0);
    EXPECT_EQ(files_.Exists(c.path), c.exists) << c.path;
    if (!c.exists) {
      EXPECT_EQ(::GetLastError(), c.error) << c.path;
    }
  }
}

TEST_F(Win32FilesTest, CreateEmptyMakesEveryMissingFolderOfAnyPathForm) {
  const std::wstring cases[] = {
      dir_ / L"a\\b\\c\\new.log",
      dir_ / L"d/e/new.log",                 // forward slashes
      L"\\\\?\\" + (dir_ / L"f\\g\\new.log"),  // the long-path prefix is a root, not a folder
      dir_ / L"h\\\\i\\new.log",             // a doubled separator makes no empty folder name
  };
  for (const auto& path : cases) {
    EXPECT_TRUE(files_.CreateEmpty(path)) << path << " error " << ::GetLastError();
    EXPECT_EQ(ReadBytes(path), "") << path;
  }
}

TEST_F(Win32FilesTest, CreateEmptyTruncatesAnExistingFile) {
  WriteBytes(dir_ / L"old.log", "previous content");
  ASSERT_TRUE(files_.CreateEmpty(dir_ / L"old.log"));
  EXPECT_EQ(ReadBytes(dir_ / L"old.log"), "");
}

TEST_F(Win32FilesTest, AppendAddsBytesUnchangedAndCreatesAMissingFile) {
  const std::wstring path = dir_ / L"log.bin";
  const std::string first("\xFF\xFE\r\0\n", 5);  // no text-mode translation, NUL kept
  ASSERT_TRUE(files_.Append(path, first));
  ASSERT_TRUE(files_.Append(path, "tail"));
  ASSERT_TRUE(files_.Append(path, ""));
  EXPECT_EQ(ReadBytes(path), first + "tail");
}

TEST_F(Win32FilesTest, ReadHeadAndReadAllGiveTheFilesBytes) {
  std::string content(100000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  WriteBytes(dir_ / L"data.bin", content);
  const struct {
    size_t maxBytes;
    size_t expected;
  } heads[] = {{0, 0}, {2, 2}, {65536, 65536}, {200000, 100000}};
  for (const auto& h : heads) {
    std::string out = "stale";
    ASSERT_TRUE(files_.ReadHead(dir_ / L"data.bin", h.maxBytes, out));
    EXPECT_EQ(out, content.substr(0, h.expected)) << h.maxBytes;
  }
  std::string all;
  ASSERT_TRUE(files_.ReadAll(dir_ / L"data.bin", all));
  EXPECT_EQ(all, content);
}

TEST_F(Win32FilesTest, StampCarriesSizeAndTheExactTimeOfLastWrite) {
  const std::wstring path = dir_ / L"stamped.ini";
  WriteBytes(path, "12345");
  const unsigned long long time = 0x01D5'1234'5678'9ABCull;  // high and low halves both in use
  SetLastWrite(path, time);
  const auto stamp = files_.Stamp(path);
  ASSERT_TRUE(stamp.has_value());
  EXPECT_EQ(stamp->size, 5u);
  EXPECT_EQ(stamp->lastWrite, time);

  WriteBytes(path, "54321");  // same size, rewritten: the time tells them apart
  SetLastWrite(path, time + 10'000'000);
  EXPECT_NE(files_.Stamp(path), stamp);
}

TEST_F(Win32FilesTest, CopyHonoursFailIfExists) {
  WriteBytes(dir_ / L"from.txt", "new");
  WriteBytes(dir_ / L"to.txt", "old");
  EXPECT_FALSE(files_.Copy(dir_ / L"from.txt", dir_ / L"to.txt", true));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadBytes(dir_ / L"to.txt"), "old");
  EXPECT_TRUE(files_.Copy(dir_ / L"from.txt", dir_ / L"to.txt", false));
  EXPECT_EQ(ReadBytes(dir_ / L"to.txt"), "new");
  EXPECT_TRUE(files_.Copy(dir_ / L"from.txt", dir_ / L"fresh.txt", true));
  EXPECT_EQ(ReadBytes(dir_ / L"fresh.txt"), "new");
}

TEST_F(Win32FilesTest, DeleteRemovesTheFile) {
  WriteBytes(dir_ / L"doomed.txt", "x");
  EXPECT_TRUE(files_.Delete(dir_ / L"doomed.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / L"doomed.txt"));
}

TEST_F(Win32FilesTest, CreateFolderMakesOneFolderAndTellsWhyItDidNot) {
  WriteBytes(dir_ / L"file.txt", "x");
  const struct {
    std::wstring path;
    bool created;
    DWORD error;
  } cases[] = {
      {dir_ / L"one", true, 0},
      {dir_ / L"ONE", false, ERROR_ALREADY_EXISTS},
      {dir_ / L"one\\\\two", true, 0},  // a doubled separator is one
      {dir_ / L"missing\\three", false, ERROR_PATH_NOT_FOUND},
      {dir_ / L"file.txt", false, ERROR_ALREADY_EXISTS},
  };
  for (const auto& c : cases) {
    ::SetLastError(0);
    EXPECT_EQ(files_.CreateFolder(c.path), c.created) << c.path;
    if (!c.created) {
      EXPECT_EQ(::GetLastError(), c.error) << c.path;
    }
  }
  EXPECT_TRUE(IsFolder(dir_ / L"one\\two"));
  EXPECT_FALSE(IsFolder(dir_ / L"missing"));
}

TEST_F(Win32FilesTest, CurrentFolderFollowsSetCurrentFolder) {
  const std::wstring before = files_.CurrentFolder();
  ASSERT_FALSE(before.empty());
  ASSERT_TRUE(files_.SetCurrentFolder(dir_.Path()));
  EXPECT_EQ(files_.CurrentFolder(), dir_.Path());
  WriteBytes(dir_ / L"here.txt", "x");
  EXPECT_TRUE(files_.Exists(L"here.txt"));  // relative names start there
  EXPECT_TRUE(files_.SetCurrentFolder(before));
  EXPECT_EQ(files_.CurrentFolder(), before);
}

// A log line is written with one opening of the file; whatever state the file
// is in, the outcome (result, error, bytes left) must be that of the separate
// check, read and append of the base version.
TEST_F(Win32FilesTest, AppendMarkedWithOneOpeningActsAsTheCheckReadAppendSequence) {
  enum class Before { kMissing, kMissingFolder, kEmpty, kMarked, kHalfMark, kUnmarked, kFolder, kReadOnly };
  const Before states[] = {Before::kMissing,  Before::kMissingFolder, Before::kEmpty,  Before::kMarked,
                           Before::kHalfMark, Before::kUnmarked,      Before::kFolder, Before::kReadOnly};
  const std::string_view mark("\xFF\xFE", 2);
  int round = 0;
  for (const Before before : states) {
    for (const Files::Unmarked unmarked : {Files::Unmarked::kRefuse, Files::Unmarked::kAppend}) {
      struct Outcome {
        bool written;
        DWORD error;
        std::string bytes;
      } outcomes[2];
      for (int way = 0; way < 2; ++way) {
        const std::wstring folder = dir_ / (L"round" + std::to_wstring(++round));
        const std::wstring path = folder + L"\\log.log";
        if (before != Before::kMissingFolder) std::filesystem::create_directories(folder);
        if (before == Before::kEmpty) WriteBytes(path, "");
        if (before == Before::kMarked || before == Before::kReadOnly) {
          WriteBytes(path, std::string(mark) + std::string("a\0", 2));
        }
        if (before == Before::kHalfMark) WriteBytes(path, "\xFF");
        if (before == Before::kUnmarked) WriteBytes(path, "ab");
        if (before == Before::kFolder) std::filesystem::create_directories(path);
        if (before == Before::kReadOnly) ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
        ::SetLastError(12345);
        outcomes[way].written = way == 0 ? files_.AppendMarked(path, mark, "line", unmarked)
                                         : files_.Files::AppendMarked(path, mark, "line", unmarked);
        outcomes[way].error = ::GetLastError();
        outcomes[way].bytes = std::filesystem::is_regular_file(path) ? ReadBytes(path) : "(none)";
        if (before == Before::kReadOnly) ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      }
      const std::string what = "state " + std::to_string(static_cast<int>(before)) + ", " +
                               (unmarked == Files::Unmarked::kRefuse ? "refuse" : "append");
      EXPECT_EQ(outcomes[0].written, outcomes[1].written) << what;
      // After a success the error is whatever the last call left (the base
      // version's opening of an existing file for appending leaves 183).
      if (!outcomes[1].written) {
        EXPECT_EQ(outcomes[0].error, outcomes[1].error) << what;
      }
      EXPECT_EQ(outcomes[0].bytes, outcomes[1].bytes) << what;
    }
  }
}

// The head is read before the append: the line must still land at the end of
// the file, after every line already there, not over the bytes after the mark.
TEST_F(Win32FilesTest, AppendMarkedPutsEachLineAtTheEnd) {
  const std::wstring path = dir_ / L"main.log";
  const std::string_view mark("\xFF\xFE", 2);
  WriteBytes(path, "");
  ASSERT_TRUE(files_.AppendMarked(path, mark, "first", Files::Unmarked::kRefuse));
  ASSERT_TRUE(files_.AppendMarked(path, mark, ", piece", Files::Unmarked::kAppend));
  ASSERT_TRUE(files_.AppendMarked(path, mark, "second", Files::Unmarked::kRefuse));
  EXPECT_EQ(ReadBytes(path), std::string(mark) + "first, piecesecond");
}

// Every operation on a name that is missing, once in an existing folder and
// once in a missing one: the code must say which of the two was missing.
TEST_F(Win32FilesTest, FailuresTellAMissingFileFromAMissingFolder) {
  WriteBytes(dir_ / L"source.txt", "x");
  std::string out;
  const struct {
    const char* operation;
    std::function<bool(const std::wstring&)> call;
  } operations[] = {
      {"Exists", [&](const std::wstring& p) { return files_.Exists(p); }},
      {"ReadHead", [&](const std::wstring& p) { return files_.ReadHead(p, 2, out); }},
      {"ReadAll", [&](const std::wstring& p) { return files_.ReadAll(p, out); }},
      {"Stamp", [&](const std::wstring& p) { return files_.Stamp(p).has_value(); }},
      {"Delete", [&](const std::wstring& p) { return files_.Delete(p); }},
      {"Copy from", [&](const std::wstring& p) { return files_.Copy(p, dir_ / L"copy.txt", false); }},
      {"SetCurrentFolder", [&](const std::wstring& p) { return files_.SetCurrentFolder(p); }},
  };
  const struct {
    std::wstring path;
    DWORD error;
  } missing[] = {
      {dir_ / L"nothing.txt", ERROR_FILE_NOT_FOUND},
      {dir_ / L"no-folder\\nothing.txt", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& op : operations) {
    for (const auto& m : missing) {
      ::SetLastError(0);
      EXPECT_FALSE(op.call(m.path)) << op.operation;
      EXPECT_EQ(::GetLastError(), m.error) << op.operation << " " << m.path;
    }
  }
  // Writing into a missing folder: Append does not create folders.
  EXPECT_FALSE(files_.Append(dir_ / L"no-folder\\new.log", "x"));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(files_.Copy(dir_ / L"source.txt", dir_ / L"no-folder\\copy.txt", false));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

}  // namespace
}  // namespace quorvel::wine_tests
