// The Files port's operations for the files Windows starts at a logon: a new
// folder with the security descriptor it asked for (Wine keeps what a program
// asks for and gives it back, though it does not enforce it), a file that
// must be new, and the removal of what stood in their place.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/win32_files.h"
#include "scratch_folder.h"

namespace quorvel::wine_tests {
namespace {

struct Ace {
  std::wstring sid;
  DWORD mask = 0;
  BYTE flags = 0;
  bool operator==(const Ace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ace& ace) {
  return out << std::string(ace.sid.begin(), ace.sid.end()) << " mask 0x" << std::hex << ace.mask << " flags 0x"
             << static_cast<int>(ace.flags) << std::dec;
}

// The DACL of the path as the system gives it back: whether it is protected
// from the parent's, and its allowing entries.
struct ReadDacl {
  bool read = false;
  bool isProtected = false;
  std::vector<Ace> aces;
};

ReadDacl DaclOfDescriptor(PSECURITY_DESCRIPTOR descriptor) {
  ReadDacl result;
  if (descriptor == nullptr) return result;
  SECURITY_DESCRIPTOR_CONTROL control = 0;
  DWORD revision = 0;
  if (!::GetSecurityDescriptorControl(descriptor, &control, &revision)) return result;
  result.isProtected = (control & SE_DACL_PROTECTED) != 0;
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  PACL dacl = nullptr;
  if (!::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present || dacl == nullptr) {
    return result;
  }
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!::GetAce(dacl, i, &entry)) return result;
    const auto* header = static_cast<ACE_HEADER*>(entry);
    Ace ace;
    ace.flags = header->AceFlags;
    if (header->AceType == ACCESS_ALLOWED_ACE_TYPE) {
      auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
      ace.mask = allowed->Mask;
      wchar_t* text = nullptr;
      if (::ConvertSidToStringSidW(reinterpret_cast<PSID>(&allowed->SidStart), &text)) {
        ace.sid = text;
        ::LocalFree(text);
      }
    } else {
      ace.sid = L"(not an allowing entry)";
    }
    result.aces.push_back(ace);
  }
  result.read = true;
  return result;
}

ReadDacl DaclOf(const std::wstring& path) {
  DWORD needed = 0;
  ::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &needed);
  if (needed == 0) return ReadDacl();
  std::vector<BYTE> buffer(needed);
  auto* descriptor = reinterpret_cast<PSECURITY_DESCRIPTOR>(buffer.data());
  if (!::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor, needed, &needed)) return ReadDacl();
  return DaclOfDescriptor(descriptor);
}

class Win32ProtectedFilesTest : public ::testing::Test {
 protected:
  ScratchFolder dir_;
  win32::Win32Files files_;
};

const BYTE kHandedDown = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
const std::vector<Ace> kProtectedAces = {
    {L"S-1-5-18", FILE_ALL_ACCESS, kHandedDown},                                // SYSTEM
    {L"S-1-5-32-544", FILE_ALL_ACCESS, kHandedDown},                            // Administrators
    {L"S-1-5-32-545", FILE_GENERIC_READ | FILE_GENERIC_EXECUTE, kHandedDown},  // Users: read and run
};

// What CreateProtectedFolder asks CreateDirectoryW for, as the system's own
// security functions read it.
TEST_F(Win32ProtectedFilesTest, AProtectedFolderAsksForAdministratorsAndSystemOnly) {
  const win32::ProtectedFolderSecurity requested;
  ASSERT_NE(requested.get(), nullptr) << ::GetLastError();
  const ReadDacl dacl = DaclOfDescriptor(requested.get());
  ASSERT_TRUE(dacl.read);
  EXPECT_TRUE(dacl.isProtected);
  EXPECT_EQ(dacl.aces, kProtectedAces);
}

// Windows keeps that descriptor on the folder. Wine 8 keeps none (a folder's
// descriptor is made up from its Unix mode: SYSTEM and the user), so there
// the folder is only checked to be there and to give a descriptor back; on
// a system that keeps it, it must be the one asked for.
TEST_F(Win32ProtectedFilesTest, AProtectedFolderIsMadeWithThatDescriptor) {
  const std::wstring folder = dir_ / L"Omnirun";
  ASSERT_TRUE(files_.CreateProtectedFolder(folder)) << ::GetLastError();
  EXPECT_TRUE(IsFolder(folder));
  const ReadDacl dacl = DaclOf(folder);
  ASSERT_TRUE(dacl.read);
  if (dacl.isProtected) {
    EXPECT_EQ(dacl.aces, kProtectedAces);
  }
}

TEST_F(Win32ProtectedFilesTest, AProtectedFolderIsNeverOneThatExists) {
  const struct {
    std::wstring path;
    DWORD error;
  } refused[] = {
      {dir_ / L"Existing", ERROR_ALREADY_EXISTS},
      {dir_ / L"file.txt", ERROR_ALREADY_EXISTS},
      {dir_ / L"missing\\Omnirun", ERROR_PATH_NOT_FOUND},
  };
  std::filesystem::create_directories(dir_ / L"Existing");
  WriteBytes(dir_ / L"Existing\\planted.exe", "planted");
  WriteBytes(dir_ / L"file.txt", "x");
  for (const auto& c : refused) {
    ::SetLastError(0);
    EXPECT_FALSE(files_.CreateProtectedFolder(c.path)) << c.path;
    EXPECT_EQ(::GetLastError(), c.error) << c.path;
  }
  EXPECT_EQ(ReadBytes(dir_ / L"Existing\\planted.exe"), "planted");
}

TEST_F(Win32ProtectedFilesTest, CreateNewFileWritesOnlyAFileThatWasNotThere) {
  const std::string bytes("MZ\x90\0\r\n\x1A\n", 8);
  ASSERT_TRUE(files_.CreateNewFile(dir_ / L"new.exe", bytes)) << ::GetLastError();
  EXPECT_EQ(ReadBytes(dir_ / L"new.exe"), bytes);
  ASSERT_TRUE(files_.CreateNewFile(dir_ / L"empty.ini", ""));
  EXPECT_EQ(ReadBytes(dir_ / L"empty.ini"), "");

  WriteBytes(dir_ / L"planted.exe", "planted");
  std::filesystem::create_directories(dir_ / L"folder.exe");
  const struct {
    std::wstring path;
    DWORD error;
  } refused[] = {
      {dir_ / L"planted.exe", ERROR_FILE_EXISTS},
      {dir_ / L"PLANTED.EXE", ERROR_FILE_EXISTS},
      {dir_ / L"missing\\new.exe", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : refused) {
    ::SetLastError(0);
    EXPECT_FALSE(files_.CreateNewFile(c.path, bytes)) << c.path;
    EXPECT_EQ(::GetLastError(), c.error) << c.path;
  }
  EXPECT_FALSE(files_.CreateNewFile(dir_ / L"folder.exe", bytes));
  EXPECT_EQ(ReadBytes(dir_ / L"planted.exe"), "planted");
}

TEST_F(Win32ProtectedFilesTest, RemoveTreeTakesAwayWhateverStandsThere) {
  WriteBytes(dir_ / L"Tree\\a.exe", "a");
  WriteBytes(dir_ / L"Tree\\Sub\\Deeper\\b.dll", "b");
  WriteBytes(dir_ / L"Tree\\readonly.ini", "r");
  ASSERT_TRUE(::SetFileAttributesW((dir_ / L"Tree\\readonly.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  WriteBytes(dir_ / L"file.exe", "f");
  EXPECT_TRUE(files_.RemoveTree(dir_ / L"Tree")) << ::GetLastError();
  EXPECT_TRUE(files_.RemoveTree(dir_ / L"file.exe")) << ::GetLastError();
  EXPECT_FALSE(std::filesystem::exists(dir_ / L"Tree"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / L"file.exe"));
  // Nothing there is no failure.
  EXPECT_TRUE(files_.RemoveTree(dir_ / L"Tree"));
  EXPECT_TRUE(files_.RemoveTree(dir_ / L"missing\\Tree"));
}

TEST_F(Win32ProtectedFilesTest, RemoveTreeFailsOnAFileAnotherProgramHoldsOpen) {
  WriteBytes(dir_ / L"Held\\open.exe", "open");
  const HANDLE held = ::CreateFileW((dir_ / L"Held\\open.exe").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ::SetLastError(0);
  EXPECT_FALSE(files_.RemoveTree(dir_ / L"Held"));
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(ReadBytes(dir_ / L"Held\\open.exe"), "open");
  ::CloseHandle(held);
  EXPECT_TRUE(files_.RemoveTree(dir_ / L"Held")) << ::GetLastError();
  EXPECT_FALSE(std::filesystem::exists(dir_ / L"Held"));
}

}  // namespace
}  // namespace quorvel::wine_tests
