// The resume stub as Quorvel.exe carries it, run under Wine (a 64-bit prefix,
// so the 32-bit and 64-bit registry views are apart), and Pickup.exe, its
// counterpart on Windows 2000 and XP.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wine_support.h"

namespace quorvel::winetest {
namespace {

// Runs the resume programs as real processes and judges them by what they leave behind: the exit
// code, the log in the Windows folder, the Run value, and the record file of the program they
// start. The fixtures put a copy of the record child where the resume key can point, then a test
// writes FullPathName, runs the stub or Pickup, and compares. Registry keys and logs belong to the
// whole prefix, not to one test, so they are cleared around each test, and two of these tests must
// not run at once on the same prefix.
const wchar_t kResumeKey[] = L"SOFTWARE\\Omnirun";
const wchar_t kRunKey[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Returns an empty string for every failure, so the caller has one thing to check. The bytes are
// copied out before FreeLibrary, because the locked pointer refers to the mapped image and ends
// with it.
std::string ResourceBytes(const std::wstring& module, int id, const wchar_t* type) {
  // Mapped as data, the module runs no code and its bitness need not match that of the test.
  HMODULE image = ::LoadLibraryExW(module.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (image == nullptr) return std::string();
  std::string bytes;
  if (HRSRC found = ::FindResourceW(image, MAKEINTRESOURCEW(id), type)) {
    const DWORD size = ::SizeofResource(image, found);
    HGLOBAL loaded = ::LoadResource(image, found);
    const void* data = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    // The length is passed explicitly, since an executable is full of zero bytes that would cut a
    // plain C string short.
    if (data != nullptr) bytes.assign(static_cast<const char*>(data), size);
  }
  ::FreeLibrary(image);
  return bytes;
}

// CREATE_ALWAYS empties an existing file, so no tail of a longer one survives. The handle is
// opened without sharing and must be closed before the file can be started.
bool WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // WriteFile can succeed with fewer bytes than asked; that counts as a failure here, or a
  // truncated program would be run.
  const bool done = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
  ::CloseHandle(file);
  return done;
}

// What the stub and Pickup tests share: a scratch folder named by the derived class, the program
// to be resumed, and a clean resume key. A derived SetUp calls this one first, because it relies
// on the folder and the cleared key.
class ResumeWineTest : public ::testing::Test {
 protected:
  explicit ResumeWineTest(const wchar_t* name) : scratch_(name) {}

  void SetUp() override {
    program_ = scratch_.path() + L"Quorvel Stand-in.exe";
    record_ = scratch_.path() + L"record.txt";
    ASSERT_TRUE(CopyInto(BuiltRecordChild(), program_));
    // Set in the test's own process and handed down by inheritance: the stub or Pickup gets it,
    // then the program it starts. Without it the record child writes nothing and WaitForFile would
    // run out.
    ASSERT_TRUE(::SetEnvironmentVariableW(L"QUORVEL_RECORD_FILE", record_.c_str()));
    // Also done before the test, since a run that was killed never reached TearDown.
    RemoveResumeKey();
  }
  void TearDown() override { RemoveResumeKey(); }

  // Both views are cleared because the tests write to either one. A value left in the 64-bit view
  // would be found first and hide the one a later test puts in the 32-bit view.
  static void RemoveResumeKey() {
    DeleteTree(kResumeKey, KEY_WOW64_32KEY);
    DeleteTree(kResumeKey, KEY_WOW64_64KEY);
  }

  ScratchFolder scratch_;
  std::wstring program_;
  std::wstring record_;
};

class ResumeStubWineTest : public ResumeWineTest {
 protected:
  ResumeStubWineTest() : ResumeWineTest(L"stub test") {}

  void SetUp() override {
    ResumeWineTest::SetUp();
    log_ = WindowsFolder() + L"\\VuDidIvi.log";
    // The tests compare whole logs or fixed positions, so lines of an earlier run would break
    // them.
    ASSERT_TRUE(DeleteIfPresent(log_));
    stub_ = scratch_.path() + L"VuDidIvi.exe";
    // The stub under test is the one taken out of Quorvel.exe, not the separately built file.
    const std::string bytes = ResourceBytes(BuiltMedium() + L"Quorvel.exe", 133, L"EXE");
    ASSERT_FALSE(bytes.empty()) << "Quorvel.exe carries no resource EXE 133";
    ASSERT_TRUE(WriteBytes(stub_, bytes));
  }

  std::wstring log_;
  std::wstring stub_;
};

TEST_F(ResumeStubWineTest, TheStubInsideQuorvelIsByteIdenticalToTheBuiltStub) {
  const std::string built = ReadBytes(BuiltStub());
  // Two failed reads would give two empty strings that compare equal; the minimum size rules that
  // out.
  ASSERT_GT(built.size(), 1024u);
  EXPECT_EQ(built.substr(0, 2), "MZ");
  // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not two binaries.
  EXPECT_TRUE(ReadBytes(stub_) == built) << "extracted " << ReadBytes(stub_).size() << " bytes, built "
                                         << built.size();
}

TEST_F(ResumeStubWineTest, ReadsTheSixtyFourBitViewFirstThenStartsTheProgramTheThirtyTwoBitViewNames) {
  // Where the 32-bit installer writes it on 64-bit Windows.
  ASSERT_TRUE(SetString(kResumeKey, L"FullPathName", program_, KEY_WOW64_32KEY));

  // Starts at a value no test expects, so an exit code that was never filled in cannot pass for 0
  // or 1.
  DWORD exitCode = 0xFFFF;
  ASSERT_TRUE(RunToEnd(stub_, L"\"" + stub_ + L"\"", &exitCode));

  EXPECT_EQ(exitCode, 0u);
  // Error 2 is ERROR_FILE_NOT_FOUND: the 64-bit view has no key and the first read returns 1. The
  // second read opens the key, queries it twice and returns 0.
  const std::vector<std::wstring> expected = {
      L"[VuDidIvi]\tRead Registry",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 2",
      L"[ReadRegistryWCHAR]\tReturn : 1",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 0",
      L"[ReadRegistryWCHAR]\tRegQueryValueEx (buffer) return : 0",
      L"[ReadRegistryWCHAR]\tRegQueryValueEx return : 0",
      L"[ReadRegistryWCHAR]\tReturn : 0",
      L"[VuDidIvi]\tCreate Normal Process",
      L"[CreateNormalProcess]\tNot wait, just return!",
      L"[VuDidIvi]\tReturn : 0",
  };
  EXPECT_EQ(LogBodies(log_), expected);
  // The stub does not wait; the program shows up on its own, without
  // arguments (the stub passes an empty command line, which Wine fills with
  // the quoted program path).
  ASSERT_TRUE(WaitForFile(record_, 60000));
  const std::string bytes = ReadBytes(record_);
  // The record is UTF-16LE without a byte order mark, two bytes to a character, so 40 bytes make
  // 20 characters. Its first line is the command line, its second the folder.
  const std::wstring record(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / 2);
  const std::wstring commandLine = record.substr(0, record.find(L"\r\n"));
  EXPECT_TRUE(commandLine.empty() || commandLine == L"\"" + program_ + L"\"")
      << std::string(commandLine.begin(), commandLine.end());
}

TEST_F(ResumeStubWineTest, UsesThePathOfTheSixtyFourBitViewWhenTheFirstReadFindsIt) {
  ASSERT_TRUE(SetString(kResumeKey, L"FullPathName", program_, KEY_WOW64_64KEY));
  // A decoy: no such file exists, so a stub that took this path would start nothing and leave no
  // record.
  ASSERT_TRUE(SetString(kResumeKey, L"FullPathName", scratch_.path() + L"Not This One.exe", KEY_WOW64_32KEY));

  DWORD exitCode = 0xFFFF;
  ASSERT_TRUE(RunToEnd(stub_, L"\"" + stub_ + L"\"", &exitCode));

  EXPECT_EQ(exitCode, 0u);
  const auto log = LogBodies(log_);
  ASSERT_GE(log.size(), 6u);
  EXPECT_EQ(log[1], L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 0");
  EXPECT_EQ(log[5], L"[VuDidIvi]\t" + program_);
  // Exactly one successful open shows that the 32-bit view was not read once the first read had
  // its answer.
  EXPECT_EQ(CountLines(log, L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 0"), 1u);
  EXPECT_TRUE(WaitForFile(record_, 60000));
}

// SetUp has removed the key from both views, so each read fails with 2. The last expected line
// also needs the Run value VuDidIvi to be absent.
TEST_F(ResumeStubWineTest, EndsWithOneWhenNeitherViewHoldsTheKey) {
  DWORD exitCode = 0xFFFF;
  ASSERT_TRUE(RunToEnd(stub_, L"\"" + stub_ + L"\"", &exitCode));
  EXPECT_EQ(exitCode, 1u);
  const std::vector<std::wstring> expected = {
      L"[VuDidIvi]\tRead Registry",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 2",
      L"[ReadRegistryWCHAR]\tReturn : 1",
      L"[ReadRegistryWCHAR]\tRegOpenKeyEx return:  : 2",
      L"[ReadRegistryWCHAR]\tReturn : 1",
      L"[VuDidIvi]\tReturn : 1",
      L"[VuDidIvi]\tNothing left to resume; no Run value VuDidIvi to remove, result : 2",
  };
  EXPECT_EQ(LogBodies(log_), expected);
}

// The stub's Run value in the current user's Run key, 64-bit view.
class StubRunValue {
 public:
  StubRunValue() { Remove(); }
  // Runs even when an ASSERT leaves the test early, so the value cannot leak into the tests that
  // expect none.
  ~StubRunValue() { Remove(); }
  // A copy would delete the value in its destructor while the original still relies on it.
  StubRunValue(const StubRunValue&) = delete;
  StubRunValue& operator=(const StubRunValue&) = delete;

  bool Set(const std::wstring& text) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
      return false;
    }
    // The size is in bytes and includes the terminating null, as REG_SZ requires: a text of 3
    // characters is stored as 8 bytes.
    const bool set = ::RegSetValueExW(key, L"VuDidIvi", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return set;
  }
  bool Exists() const {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
      return false;
    }
    // With no buffer and no size pointer the query only tells whether the value is there.
    const bool exists = ::RegQueryValueExW(key, L"VuDidIvi", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return exists;
  }

 private:
  static void Remove() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueW(key, L"VuDidIvi");
    ::RegCloseKey(key);
  }
};

// With no resume key left, the installation the stub was placed for has
// ended: its own Run value goes (quoted or not), another program's stays.
TEST_F(ResumeStubWineTest, RemovesItsOwnRunValueWhenNoResumeKeyIsLeft) {
  struct Case {
    std::wstring runValue;
    bool removed;
  };
  // The third case has the same file name in another folder, so a match on the name alone would
  // fail.
  const Case cases[] = {{stub_, true}, {L"\"" + stub_ + L"\"", true}, {L"C:\\Other\\VuDidIvi.exe", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.runValue.begin(), c.runValue.end()));
    // Built anew for each case, so a value kept by one case is gone before the next.
    StubRunValue run;
    ASSERT_TRUE(run.Set(c.runValue));
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(stub_, L"\"" + stub_ + L"\"", &exitCode));
    EXPECT_EQ(exitCode, 1u);
    EXPECT_EQ(run.Exists(), !c.removed);
  }
}

TEST_F(ResumeStubWineTest, KeepsTryingWhileTheProgramCannotStartButStopsWritingEveryAttempt) {
  // The folder is never created, which makes CreateProcess fail with 3, path not found, and not
  // with 2, file not found.
  const std::wstring missing = scratch_.path() + L"Medium Not Inserted\\Quorvel.exe";
  ASSERT_TRUE(SetString(kResumeKey, L"FullPathName", missing, KEY_WOW64_32KEY));
  const std::wstring notice = L"[VuDidIvi]\tStill trying; from now on only attempts 10, 20, 40, 80, ... are written";

  // Started without waiting for its end, because the stub keeps retrying and RunToEnd would not
  // return in time.
  Started stub(stub_, L"\"" + stub_ + L"\"");
  ASSERT_TRUE(stub.ok());
  // Five attempts 2 s apart, then the notice.
  bool noticed = false;
  // Looks once a second for up to 120 seconds, far more than five attempts 2 s apart need, to
  // allow for a slow machine.
  for (int waited = 0; waited < 120 && !noticed; ++waited) {
    ::Sleep(1000);
    noticed = CountLines(LogBodies(log_), notice) == 1;
  }
  ASSERT_TRUE(noticed) << "no notice after the first attempts";
  // Three more attempts at most; the next written one would be the tenth.
  ::Sleep(6000);
  EXPECT_TRUE(stub.Running()) << "the stub gave up";

  const auto log = LogBodies(log_);
  // Still five after the extra wait: attempts 6 to 8 fall into those 6 seconds and must leave no
  // line.
  EXPECT_EQ(CountLines(log, L"[VuDidIvi]\tCreate Normal Process"), 5u);
  EXPECT_EQ(CountLines(log, L"[CreateNormalProcess]\t(" + missing + L") CreateProcess failed!"), 5u);
  EXPECT_EQ(CountLines(log, L"[CreateNormalProcess]\tCreateProcess error : 3"), 5u);
  EXPECT_EQ(log.back(), notice);
}

class PickupWineTest : public ResumeWineTest {
 protected:
  PickupWineTest() : ResumeWineTest(L"pickup test") {}

  void SetUp() override {
    ResumeWineTest::SetUp();
    pickup_ = scratch_.path() + L"Pickup.exe";
    log_ = WindowsFolder() + L"\\Pickup.log";
    ASSERT_TRUE(CopyInto(BuiltMedium() + L"Lib\\Pickup.exe", pickup_));
    ASSERT_TRUE(CopyInto(BuiltMedium() + L"Lib\\Pickup.ini", scratch_.path() + L"Pickup.ini"));
    ASSERT_TRUE(DeleteIfPresent(log_));
  }
  // The Run value is removed here because the base class only knows the resume key.
  void TearDown() override {
    DeleteValue(kRunKey, L"Omnirun", 0);
    ResumeWineTest::TearDown();
  }

  std::wstring pickup_;
  std::wstring log_;
};

TEST_F(PickupWineTest, StartsTheInstallerTheResumeKeyNamesAndKeepsTheHookWhileThereIsWorkLeft) {
  // Pickup and the installer are both 32-bit programs: the default view.
  ASSERT_TRUE(SetString(kResumeKey, L"FullPathName", program_, 0));
  // The value names Pickup itself, so it would qualify for removal; only the resume key still
  // being there keeps it.
  ASSERT_TRUE(SetString(kRunKey, L"Omnirun", pickup_, 0));

  DWORD exitCode = 0xFFFF;
  ASSERT_TRUE(RunToEnd(pickup_, L"\"" + pickup_ + L"\"", &exitCode));

  EXPECT_EQ(exitCode, 0u);
  EXPECT_TRUE(WaitForFile(record_, 60000));
  const auto log = LogBodies(log_);
  // Shows that the settings come from the Pickup.ini copied beside the program.
  EXPECT_TRUE(AnyLineContains(log, L"Pickup.ini: StartDelay 0 s, RetryInterval 2 s, RemoveStaleRunValue 1"));
  EXPECT_EQ(CountLines(log, L"[Pickup]\tCreate Normal Process"), 1u);
  std::wstring runValue;
  EXPECT_TRUE(ReadString(kRunKey, L"Omnirun", 0, &runValue));
}

// No resume key is set, so every case ends with 1, whether or not the value goes. What decides
// removal is whether the value names this very file, with or without quotes.
TEST_F(PickupWineTest, RemovesTheRunValueThatNamesItWhenNothingIsLeftToResume) {
  struct Case {
    std::wstring runValue;
    bool removed;
  };
  // The installer writes the path in quotes; an older one wrote it bare, and
  // its temporary folder ended with a separator before "\Omnirun" was
  // appended: a doubled separator names the same file.
  const Case cases[] = {{L"\"" + pickup_ + L"\"", true},
                        {pickup_, true},
                        {scratch_.path() + L"\\Pickup.exe", true},
                        {L"\"C:\\Other\\Pickup.exe\"", false},
                        {L"C:\\Other\\Pickup.exe", false}};
  for (const Case& c : cases) {
    const std::wstring& runValue = c.runValue;
    SCOPED_TRACE(std::string(runValue.begin(), runValue.end()));
    // Overwrites what the case before left, so the order of the cases does not matter.
    ASSERT_TRUE(SetString(kRunKey, L"Omnirun", runValue, 0));

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(RunToEnd(pickup_, L"\"" + pickup_ + L"\"", &exitCode));

    EXPECT_EQ(exitCode, 1u);
    std::wstring left;
    // ReadString succeeds only while the value exists, so its result must be the opposite of
    // removed.
    EXPECT_EQ(ReadString(kRunKey, L"Omnirun", 0, &left), !c.removed);
  }
}

}  // namespace
}  // namespace quorvel::winetest
