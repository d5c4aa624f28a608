/*
 * Exercises the simulated registry and process list through handle-based calls modelled on the
 * Windows API. Registry tests fill the store from .reg text or with direct setters, both of which
 * take physical paths, and read it back directly or through handles, where redirection, access
 * rights and size limits apply. Process tests describe a program by its exit code and running
 * time, start it and wait, which moves a virtual clock instead of taking real time. Steps within a
 * test share the fixture's machine_, so each one sees what the earlier ones left.
 */
#include <gtest/gtest.h>

#include "support/sim_fixture.h"
#include "text/wide_text.h"

namespace quorvel {
namespace {

using testing::SimTest;

class SimRegistryTest : public SimTest {
 protected:
  // Reads as a 32-bit program would: open, query with a buffer of 80 bytes, close. Any failure
  // gives nullopt, so a missing key and a missing value look the same to the caller.
  std::optional<std::wstring> ReadText(const std::wstring& key, const std::wstring& value, uint32_t access) {
    RegHandle h = 0;
    if (machine_->registry.OpenKey(RegRoot::LocalMachine, key, access, &h) != 0) return std::nullopt;
    uint32_t type = 0;
    std::string data;
    const uint32_t rc = machine_->registry.QueryValue(h, value, 80, &type, &data);
    // Closed before the result is checked, so a failed query leaves no open handle behind.
    machine_->registry.CloseKey(h);
    if (rc != 0) return std::nullopt;
    std::wstring text = FromUtf16LE(data);
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
  }
};

TEST_F(SimRegistryTest, ThirtyTwoBitProcessSeesTheRedirectedSoftwareKey) {
  std::wstring error;
  // The import writes to the paths exactly as spelled, so the two versions land in separate keys.
  // Only an opened key is redirected.
  ASSERT_TRUE(machine_->registry.ImportRegText(
      L"Windows Registry Editor Version 5.00\r\n\r\n"
      L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\Vendor\\App]\r\n\"Version\"=\"2.0.5\"\r\n\r\n"
      L"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\App]\r\n\"Version\"=\"2.1.0\"\r\n",
      &error))
      << error;
  // Without the 64-bit flag the path leads to Wow6432Node and so to 2.0.5; with the flag the same
  // path reaches the plain key and 2.1.0.
  EXPECT_EQ(ReadText(L"SOFTWARE\\Vendor\\App", L"Version", kKeyAllAccess), L"2.0.5");
  EXPECT_EQ(ReadText(L"SOFTWARE\\Vendor\\App", L"Version", kKeyAllAccess | kKeyWow64_64Key), L"2.1.0");
  machine_->registry.is64BitWindows = false;  // one view only
  EXPECT_EQ(ReadText(L"SOFTWARE\\Vendor\\App", L"Version", kKeyAllAccess), L"2.1.0");
  EXPECT_EQ(ReadText(L"SOFTWARE\\Vendor\\App", L"Version", kKeyAllAccess | kKeyWow64_64Key), L"2.1.0");
}

TEST_F(SimRegistryTest, ReadLimitsAccessAndErrorsFollowTheApi) {
  // The limit of 80 bytes includes the terminator: 39 characters and a null are 40 units or 80
  // bytes and fit, while 40 characters need 82 and must be refused.
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\A", L"Long", std::wstring(40, L'x'));
  machine_->registry.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\A", L"Fits", std::wstring(39, L'x'));
  RegHandle h = 0;
  // The lower-case path is redirected to SOFTWARE\Wow6432Node\A, so this finds the key made above
  // by its physical name.
  ASSERT_EQ(machine_->registry.OpenKey(RegRoot::LocalMachine, L"software\\a", kKeyRead, &h), 0u);
  std::string data;
  uint32_t type = 0;
  EXPECT_EQ(machine_->registry.QueryValue(h, L"Long", 80, &type, &data), kErrorMoreData);
  EXPECT_EQ(machine_->registry.QueryValue(h, L"fits", 80, &type, &data), 0u);
  EXPECT_EQ(type, kRegSz);
  EXPECT_EQ(machine_->registry.QueryValue(h, L"None", 80, &type, &data), kErrorFileNotFound);
  EXPECT_EQ(machine_->registry.SetValue(h, L"x", kRegSz, data), kErrorAccessDenied);  // opened for reading
  machine_->registry.CloseKey(h);
  EXPECT_EQ(machine_->registry.OpenKey(RegRoot::LocalMachine, L"SOFTWARE\\Missing", kKeyRead, &h), kErrorFileNotFound);
  // Takes the physical path, while the opens below reach the same key through redirection.
  // Read-only refuses an open that asks for full access but still allows one for reading.
  machine_->registry.SetReadOnly(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\A");
  EXPECT_EQ(machine_->registry.OpenKey(RegRoot::LocalMachine, L"SOFTWARE\\A", kKeyAllAccess, &h), kErrorAccessDenied);
  EXPECT_EQ(machine_->registry.OpenKey(RegRoot::LocalMachine, L"SOFTWARE\\A", kKeyRead, &h), 0u);
  machine_->registry.CloseKey(h);
}

TEST_F(SimRegistryTest, SubkeysEnumerateInCreationOrderAndDeletionNeedsALeaf) {
  // 2.0 is made first so that creation order and alphabetical order differ.
  machine_->registry.CreatePath(RegRoot::CurrentUser, L"Software\\K\\2.0");
  machine_->registry.CreatePath(RegRoot::CurrentUser, L"Software\\K\\1.0");
  RegHandle h = 0;
  ASSERT_EQ(machine_->registry.OpenKey(RegRoot::CurrentUser, L"Software\\K", kKeyRead, &h), 0u);
  std::vector<std::wstring> names;
  std::wstring name;
  // Any nonzero result ends the loop, which is how the end of the list is noticed.
  for (uint32_t i = 0; machine_->registry.EnumSubKey(h, i, 260, &name) == 0; ++i) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"2.0", L"1.0"}));
  machine_->registry.CloseKey(h);
  // K still has two subkeys, so it cannot be deleted; 2.0 has none and can.
  EXPECT_EQ(machine_->registry.DeleteKey(RegRoot::CurrentUser, L"Software\\K", 0), kErrorAccessDenied);
  EXPECT_EQ(machine_->registry.DeleteKey(RegRoot::CurrentUser, L"Software\\K\\2.0", 0), 0u);
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::CurrentUser, L"Software\\K\\2.0"));
}

// Keys listed one after the other under one parent are each made one step from
// it; the parent must still be the one a full walk of the path would reach,
// after a deletion, under another root and in another spelling.
TEST_F(SimRegistryTest, SiblingKeysOfAnImportLandUnderTheParentTheirPathNames) {
  std::wstring error;
  // Each line tries to mislead a remembered parent: C has the same parent path under another root,
  // D spells it in another case, and the line with the minus removes P, so that E has to create it
  // afresh. The doubled separator before F and the one at the end of G must not create keys with
  // empty names, and H needs G as its parent, not P.
  ASSERT_TRUE(machine_->registry.ImportRegText(
      L"Windows Registry Editor Version 5.00\n"
      L"[HKEY_CURRENT_USER\\Software\\P\\A]\n\"V\"=\"a\"\n"
      L"[HKEY_CURRENT_USER\\Software\\P\\B]\n\"V\"=\"b\"\n"
      L"[HKEY_LOCAL_MACHINE\\Software\\P\\C]\n\"V\"=\"c\"\n"
      L"[HKEY_CURRENT_USER\\SOFTWARE\\p\\D]\n\"V\"=\"d\"\n"
      L"[-HKEY_CURRENT_USER\\Software\\P]\n"
      L"[HKEY_CURRENT_USER\\Software\\P\\E]\n\"V\"=\"e\"\n"
      L"[HKEY_CURRENT_USER\\Software\\P\\\\F]\n\"V\"=\"f\"\n"
      L"[HKEY_CURRENT_USER\\Software\\P\\G\\]\n\"V\"=\"g\"\n"
      L"[HKEY_CURRENT_USER\\Software\\P\\G\\H]\n\"V\"=\"h\"\n",
      &error))
      << ToUtf8(error);
  auto& reg = machine_->registry;
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, L"Software\\P\\A"));  // deleted with its parent
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, L"Software\\P\\D"));
  // C was listed under the other root, so it must not have landed beside A and B.
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, L"Software\\P\\C"));
  EXPECT_EQ(reg.GetString(RegRoot::LocalMachine, L"Software\\P\\C", L"V"), L"c");
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\P\\E", L"V"), L"e");
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\P\\F", L"V"), L"f");
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\P\\G", L"V"), L"g");
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\P\\G\\H", L"V"), L"h");
  RegHandle h = 0;
  ASSERT_EQ(reg.OpenKey(RegRoot::CurrentUser, L"Software\\P", kKeyRead, &h), 0u);
  std::vector<std::wstring> names;
  std::wstring name;
  for (uint32_t i = 0; reg.EnumSubKey(h, i, 260, &name) == 0; ++i) names.push_back(name);
  // Only keys made after the deletion are left, in the order of the file. H is missing because it
  // lies one level further down.
  EXPECT_EQ(names, (std::vector<std::wstring>{L"E", L"F", L"G"}));
  reg.CloseKey(h);
}

TEST_F(SimRegistryTest, RegFilesCarryEveryValueKind) {
  std::wstring error;
  // The backslash at the end of the Bin line joins it with the next, giving three bytes. The
  // hex(2) data is the letter A and its terminator in UTF-16LE. Gone and Old are created first and
  // removed by the line after, so the minus forms have something to act on.
  ASSERT_TRUE(machine_->registry.ImportRegText(
      L"Windows Registry Editor Version 5.00\n"
      L"; a comment\n"
      L"[HKEY_CURRENT_USER\\Software\\T]\n"
      L"@=\"default\"\n"
      L"\"Quoted\"=\"a \\\"b\\\" c:\\\\d\"\n"
      L"\"Dword\"=dword:06017600\n"
      L"\"Bin\"=hex:01,02,\\\n  ff\n"
      L"\"Expand\"=hex(2):41,00,00,00\n"
      L"\"Gone\"=\"x\"\n"
      L"\"Gone\"=-\n"
      L"[HKEY_CURRENT_USER\\Software\\Old]\n"
      L"[-HKEY_CURRENT_USER\\Software\\Old]\n",
      &error))
      << error;
  auto& reg = machine_->registry;
  // The @ line sets the default value of the key, which is looked up by the empty name.
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\T", L""), L"default");
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\T", L"Quoted"), L"a \"b\" c:\\d");
  // 06017600 is hexadecimal and stored lowest byte first, so it reads 00 76 01 06. The length must
  // be given, because a string built from the literal alone would end at the first zero byte.
  EXPECT_EQ(reg.GetValue(RegRoot::CurrentUser, L"Software\\T", L"Dword")->data, std::string("\x00\x76\x01\x06", 4));
  EXPECT_EQ(reg.GetValue(RegRoot::CurrentUser, L"Software\\T", L"Bin")->data, "\x01\x02\xff");
  EXPECT_EQ(reg.GetValue(RegRoot::CurrentUser, L"Software\\T", L"Expand")->type, kRegExpandSz);
  EXPECT_FALSE(reg.GetValue(RegRoot::CurrentUser, L"Software\\T", L"Gone").has_value());
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, L"Software\\Old"));

  EXPECT_FALSE(reg.ImportRegText(L"REGEDIT5\n", &error));
  EXPECT_FALSE(reg.ImportRegText(L"Windows Registry Editor Version 5.00\n[HKEY_NOWHERE\\x]\n", &error));
  EXPECT_NE(error.find(L"line 2"), std::wstring::npos);
}

// Deep enough that freeing the keys by recursion would overflow the stack.
TEST_F(SimRegistryTest, AKeyAHundredThousandLevelsDeepIsLoadedRemovedAndFreed) {
  std::wstring path = L"SOFTWARE";
  for (int i = 0; i < 100000; ++i) path += L"\\k";
  std::wstring error;
  ASSERT_TRUE(machine_->registry.ImportRegText(
      L"Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\" + path + L"]\r\n\"v\"=\"deep\"\r\n", &error))
      << ToUtf8(error);
  // The value was written as "v" and is asked for as "V", so the deep path is walked once more and
  // the name is matched without regard to case.
  EXPECT_EQ(machine_->registry.GetString(RegRoot::LocalMachine, path, L"V"), L"deep");
  // Removes the topmost k and with it the whole chain below, unlike DeleteKey, which accepts only
  // a key without subkeys.
  EXPECT_TRUE(machine_->registry.RemovePath(RegRoot::LocalMachine, L"SOFTWARE\\k"));
  EXPECT_FALSE(machine_->registry.KeyExists(RegRoot::LocalMachine, L"SOFTWARE\\k"));
  machine_->registry.CreatePath(RegRoot::CurrentUser, path);  // left for the machine's end to free
}

TEST_F(SimRegistryTest, NamesAreFoundWithoutRegardToCaseAmongManySubkeysAndValues) {
  auto& reg = machine_->registry;
  for (int n = 0; n < 2000; ++n) {
    reg.CreatePath(RegRoot::CurrentUser, FormatW(L"Software\\Many\\Key%d", n));
    reg.SetString(RegRoot::CurrentUser, L"Software\\Many", FormatW(L"Value%d", n), FormatW(L"%d", n));
  }
  // Replacing must not add a second value: the lookup below, in a third spelling, has to return
  // the new text.
  reg.SetString(RegRoot::CurrentUser, L"SOFTWARE\\MANY", L"VALUE7", L"seven");  // the same value, replaced
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"software\\many", L"value7"), L"seven");
  EXPECT_EQ(reg.GetString(RegRoot::CurrentUser, L"Software\\Many", L"Value1999"), L"1999");
  EXPECT_TRUE(reg.RemoveValue(RegRoot::CurrentUser, L"Software\\Many", L"VALUE8"));
  EXPECT_FALSE(reg.GetValue(RegRoot::CurrentUser, L"Software\\Many", L"Value8").has_value());
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, L"SOFTWARE\\many\\KEY1234"));
  // Chosen near the start, so that removal shifts nearly all the later keys and their lookup and
  // order must still hold.
  EXPECT_EQ(reg.DeleteKey(RegRoot::CurrentUser, L"Software\\Many\\key1", 0), 0u);
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, L"Software\\Many\\Key1"));
  reg.CreatePath(RegRoot::CurrentUser, L"Software\\Many\\KEY1");  // comes back last

  RegHandle h = 0;
  ASSERT_EQ(reg.OpenKey(RegRoot::CurrentUser, L"Software\\Many", kKeyRead, &h), 0u);
  std::vector<std::wstring> names;
  std::wstring name;
  for (uint32_t i = 0; reg.EnumSubKey(h, i, 260, &name) == 0; ++i) names.push_back(name);
  reg.CloseKey(h);
  // One of the 2000 keys was deleted and one made again. Key2 has moved up to index 1, and the new
  // key stands last in its new spelling.
  ASSERT_EQ(names.size(), 2000u);
  EXPECT_EQ(names[0], L"Key0");
  EXPECT_EQ(names[1], L"Key2");
  EXPECT_EQ(names.back(), L"KEY1");
}

// A handle reads the key its path names now: once the key, or a key above it,
// was removed it reads nothing, and once it was made again it reads the new
// key's values, however often it was read through before.
TEST_F(SimRegistryTest, AnOpenKeyReadsWhatItsPathNamesAfterRemovals) {
  auto& reg = machine_->registry;
  // Covers both ways a handle can lose its key: the key itself is deleted, or a key above it is
  // removed together with everything below.
  const struct {
    const wchar_t* removed;  // physical path
    bool wholePath;          // RemovePath, else DeleteKey of a leaf
  } cases[] = {{L"SOFTWARE\\Wow6432Node\\Vendor\\App", false}, {L"SOFTWARE\\Wow6432Node\\Vendor", true}};
  for (const auto& c : cases) {
    reg.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Vendor\\App", L"Version", L"1.0");
    RegHandle h = 0;
    ASSERT_EQ(reg.OpenKey(RegRoot::LocalMachine, L"software\\vendor\\app", kKeyRead, &h), 0u);
    std::string data;
    uint32_t type = 0;
    // The second read goes through a handle that has been used already, so a result remembered
    // from the first must be right, and must be given up after the removal below.
    for (int read = 0; read < 2; ++read) {
      ASSERT_EQ(reg.QueryValue(h, L"VERSION", 80, &type, &data), 0u);
      // The length 4 takes in the terminating null, which belongs to the stored data and is
      // returned with it.
      EXPECT_EQ(FromUtf16LE(data), std::wstring(L"1.0", 4));
    }
    if (c.wholePath) {
      ASSERT_TRUE(reg.RemovePath(RegRoot::LocalMachine, c.removed));
    } else {
      // DeleteKey is redirected like OpenKey, so this path means the key under Wow6432Node.
      // RemovePath takes the physical one.
      ASSERT_EQ(reg.DeleteKey(RegRoot::LocalMachine, L"SOFTWARE\\Vendor\\App", 0), 0u);
    }
    EXPECT_EQ(reg.QueryValue(h, L"Version", 80, &type, &data), 1018u) << ToUtf8(c.removed);  // ERROR_KEY_DELETED
    // Creates the missing keys along the path again. The handle is not reopened, so the next query
    // must find the new key by its path.
    reg.SetString(RegRoot::LocalMachine, L"SOFTWARE\\Wow6432Node\\Vendor\\App", L"Version", L"2.0");
    ASSERT_EQ(reg.QueryValue(h, L"Version", 80, &type, &data), 0u) << ToUtf8(c.removed);
    EXPECT_EQ(FromUtf16LE(data), std::wstring(L"2.0", 4));
    reg.CloseKey(h);
    // A closed handle gives a different error from an open one whose key is gone, even though the
    // key exists again.
    EXPECT_EQ(reg.QueryValue(h, L"Version", 80, &type, &data), kErrorInvalidHandle);
  }
}

TEST_F(SimRegistryTest, HexDataContinuedOverManyLinesIsOneValue) {
  std::wstring text =
      L"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\\T]\r\n\"Bin\"=hex:00,\\\r\n";
  for (int i = 0; i < 1000; ++i) text += L"  01,02,\\\r\n";
  // The last data line has no backslash, which ends the value; After then checks that the next
  // line is read as one of its own, with an equals sign and escaped quotes inside its text.
  text += L"  03\r\n\"After\"=\"x=\\\"y\\\"\"\r\n";
  std::wstring error;
  ASSERT_TRUE(machine_->registry.ImportRegText(text, &error)) << ToUtf8(error);
  const auto bin = machine_->registry.GetValue(RegRoot::CurrentUser, L"Software\\T", L"Bin");
  ASSERT_TRUE(bin.has_value());
  // One byte on the first line, two on each of the 1000 lines between and one on the last make
  // 2002.
  EXPECT_EQ(bin->data.size(), 2002u);
  EXPECT_EQ(bin->data.back(), '\x03');
  EXPECT_EQ(machine_->registry.GetString(RegRoot::CurrentUser, L"Software\\T", L"After"), L"x=\"y\"");
}

class SimProcessesTest : public SimTest {
 protected:
  // Gives the wait result, or the last error with 0x10000 added when the start fails, so that an
  // error cannot pass for a wait result: error 2 becomes 0x10002. In that case exitCode is left
  // untouched.
  uint32_t RunAndWait(const ProcessStart& start, uint32_t waitMs, uint32_t* exitCode) {
    ProcessHandle h = 0;
    uint32_t pid = 0;
    if (!machine_->processes.Create(start, &h, &pid)) return machine_->errors.LastError() | 0x10000;
    const uint32_t wait = machine_->processes.Wait(h, waitMs);
    // Read after a timeout as well, where it gives kStillActive, and before Close, which ends the
    // use of the handle.
    machine_->processes.ExitCode(h, exitCode);
    machine_->processes.Close(h);
    return wait;
  }
};

TEST_F(SimProcessesTest, ProgramsRunByTheirTableInVirtualTime) {
  // Exit code 1 after 5000 ms. That is below the wait limit of 600000 ms, so the wait ends with
  // the program and the clock stands at 5000.
  machine_->processes.SetProgram(L"D:\\I386\\Check.exe", sim::SimProgram{1, 5000, 0, nullptr});
  uint32_t code = 0;
  EXPECT_EQ(RunAndWait({L"D:\\I386\\Check.exe", L" /q", kCreateNoWindow, L""}, 600000, &code), kWaitObject0);
  EXPECT_EQ(code, 1u);
  EXPECT_EQ(machine_->clock.TickCount(), 5000u);

  // 700000 ms is longer than the 600000 ms allowed, so the wait gives up while the program is
  // still running.
  machine_->processes.SetProgram(L"D:\\I386\\Slow.exe", sim::SimProgram{0, 700000, 0, nullptr});
  EXPECT_EQ(RunAndWait({L"D:\\I386\\Slow.exe", L"", 0, L""}, 600000, &code), kWaitTimeout);
  EXPECT_EQ(code, kStillActive);
  // The handle of the program that timed out must be released as well.
  EXPECT_EQ(machine_->processes.OpenHandles(), 0u);
}

TEST_F(SimProcessesTest, UndescribedFilesExitAtOnceAndMissingOnesFailToStart) {
  WriteFile(L"D:\\I386\\Plain.exe", "MZ");
  // Starts at 7 so that the 0 expected below must have been written by the call.
  uint32_t code = 7;
  EXPECT_EQ(RunAndWait({L"D:\\i386\\plain.EXE", L"", 0, L""}, 1000, &code), kWaitObject0);
  EXPECT_EQ(code, 0u);
  // Writing Plain.exe made the folder D:\I386, so here only the file is missing. D:\Nowhere does
  // not exist either, which gives the other error.
  EXPECT_EQ(RunAndWait({L"D:\\I386\\None.exe", L"", 0, L""}, 1000, &code), 0x10000u | kErrorFileNotFound);
  EXPECT_EQ(RunAndWait({L"D:\\Nowhere\\None.exe", L"", 0, L""}, 1000, &code), 0x10000u | kErrorPathNotFound);
}

TEST_F(SimProcessesTest, StarterAndShellRunTheQuotedProgram) {
  WriteFile(L"D:\\I386\\MvStar64.exe", "MZ");
  WriteFile(L"D:\\I386\\MvShell.exe", "MZ");
  std::wstring seen;
  // Setup.exe gets no file: its table entry is enough to start it. The callback keeps the command
  // line it receives, to show what is left after two programs have passed it on.
  machine_->processes.SetProgram(L"D:\\I386\\Audio\\Setup.exe",
                                 sim::SimProgram{3, 9000, 0, [&](const std::wstring& cmd) { seen = cmd; }});
  uint32_t code = 0;
  // MvStar64 starts the quoted program that follows it, MvShell, which does the same with
  // Setup.exe. Each step takes off its own part and passes on the rest unchanged, quotes included.
  EXPECT_EQ(RunAndWait({L"D:\\I386\\MvStar64.exe", L" \"D:\\I386\\MvShell.exe\" \"D:\\I386\\Audio\\Setup.exe\" /s", 0,
                        L""},
                       kInfinite, &code),
            kWaitObject0);
  EXPECT_EQ(seen, L"\"D:\\I386\\Audio\\Setup.exe\" /s");
  // The code 3 and the 9000 ms belong to Setup.exe, but the wait was on the outermost process, so
  // both programs in between must wait for their child and return its exit code.
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(machine_->clock.TickCount(), 9000u);
  const auto runs = machine_->processes.Runs();
  // Each program in the chain is a run of its own, listed in the order of starting.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].program, L"D:\\I386\\MvStar64.exe");
  EXPECT_EQ(runs[1].program, L"D:\\I386\\MvShell.exe");
  EXPECT_EQ(runs[2].program, L"D:\\I386\\Audio\\Setup.exe");
}

}  // namespace
}  // namespace quorvel
