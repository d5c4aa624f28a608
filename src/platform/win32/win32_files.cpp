#include "platform/win32/win32_files.h"

#include <windows.h>
#include <sddl.h>

#include <cstdint>
#include <limits>

#include "platform/win32/win32_handle.h"

namespace quorvel::win32 {
namespace {

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Index just past the path component that starts at from, and past the one
// separator that ends it.
size_t SkipComponent(const std::wstring& path, size_t from) {
  size_t i = from;
  while (i < path.size() && !IsSeparator(path[i])) ++i;
  return i < path.size() ? i + 1 : i;
}

bool HasDrive(const std::wstring& path, size_t at) {
  return path.size() >= at + 2 && path[at + 1] == L':' &&
         ((path[at] >= L'A' && path[at] <= L'Z') || (path[at] >= L'a' && path[at] <= L'z'));
}

size_t DriveRootLength(const std::wstring& path, size_t at) {
  if (!HasDrive(path, at)) return at;
  return at + (path.size() > at + 2 && IsSeparator(path[at + 2]) ? 3 : 2);
}

UniqueHandle OpenExisting(const std::wstring& path, DWORD access) {
  return UniqueHandle(::CreateFileW(path.c_str(), access, kShareReadWrite, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Writes bytes with one WriteFile: a disk file takes them all or fails; a
// count that one call cannot carry, or a short write, fails with an error.
bool WriteWhole(HANDLE file, std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<DWORD>::max()) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const DWORD size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  if (!::WriteFile(file, bytes.data(), size, &written, nullptr)) return false;
  if (written != size) {
    ::SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

// Reads from the current position until maxBytes are read or the file ends.
// A disk file gives everything in one ReadFile; the loop only matters for a
// request beyond what one call may carry.
bool ReadUpTo(HANDLE file, size_t maxBytes, std::string& out) {
  std::string buffer(maxBytes, '\0');
  size_t total = 0;
  while (total < maxBytes) {
    const size_t left = maxBytes - total;
    const DWORD chunk = left > std::numeric_limits<DWORD>::max() ? std::numeric_limits<DWORD>::max()
                                                                 : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!::ReadFile(file, buffer.data() + total, chunk, &got, nullptr)) return false;
    if (got == 0) break;
    total += got;
  }
  buffer.resize(total);
  out = std::move(buffer);
  return true;
}

// Removes what path names, a link as itself. A real folder is held open
// without letting anyone delete or rename it while its entries are removed
// by their paths under it: whoever may change the folder cannot swap it for
// a link in the meantime and have something else removed.
bool RemoveTreeAt(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return ::DeleteFileW(path.c_str()) != FALSE;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    const UniqueHandle pin(::CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                         kShareReadWrite, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!pin.Valid()) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(pin.Get(), &info)) return false;
    // Swapped for a link before it was held: only the link goes, below.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      WIN32_FIND_DATAW entry{};
      const HANDLE search = ::FindFirstFileW((path + L"\\*").c_str(), &entry);
      if (search == INVALID_HANDLE_VALUE) return false;
      DWORD firstFailure = ERROR_SUCCESS;  // what stopped the first entry that stays
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (!RemoveTreeAt(path + L"\\" + name) && firstFailure == ERROR_SUCCESS) firstFailure = ::GetLastError();
      } while (::FindNextFileW(search, &entry));
      const DWORD listed = ::GetLastError();
      ::FindClose(search);
      if (firstFailure == ERROR_SUCCESS && listed != ERROR_NO_MORE_FILES) firstFailure = listed;
      if (firstFailure != ERROR_SUCCESS) {
        ::SetLastError(firstFailure);
        return false;
      }
    }
  }
  // A folder that was swapped in after the pin went is either a link, which
  // goes as itself, or not empty, which stays.
  return ::RemoveDirectoryW(path.c_str()) != FALSE;
}

}  // namespace

size_t PathRootLength(const std::wstring& path) {
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // "\\?\" and "\\.\" name a drive or a UNC share after the prefix.
    if (path.size() >= 4 && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3])) {
      if (path.compare(4, 4, L"UNC\\") == 0) return SkipComponent(path, SkipComponent(path, 8));
      return DriveRootLength(path, 4);
    }
    return SkipComponent(path, SkipComponent(path, 2));
  }
  if (HasDrive(path, 0)) return DriveRootLength(path, 0);
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

bool Win32Files::Exists(const std::wstring& path) {
  const UniqueHandle file = OpenExisting(path, 0);
  if (!file.Valid()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(file.Get(), &info)) return false;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    // What opening a folder as a file reports.
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

bool Win32Files::CreateEmpty(const std::wstring& path) {
  // Each missing folder on the way is created; a folder that exists already,
  // or cannot be made, is left to CreateFileW, whose error then tells why.
  const size_t root = PathRootLength(path);
  for (size_t i = root; i < path.size(); ++i) {
    if (IsSeparator(path[i]) && i > root && !IsSeparator(path[i - 1])) {
      ::CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
  }
  const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, kShareReadWrite, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid();
}

bool Win32Files::Append(const std::wstring& path, std::string_view bytes) {
  const UniqueHandle file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, kShareReadWrite, nullptr, OPEN_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid() && WriteWhole(file.Get(), bytes);
}

bool Win32Files::ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) {
  const UniqueHandle file = OpenExisting(path, GENERIC_READ);
  return file.Valid() && ReadUpTo(file.Get(), maxBytes, out);
}

bool Win32Files::AppendMarked(const std::wstring& path, std::string_view mark, std::string_view bytes,
                              Unmarked unmarked) {
  // Anything but an existing file that opens for reading and appending (a
  // missing file or folder, a folder of that name, a file that refuses either
  // right) goes through the checks of the base version, which leave the
  // result and the error that its separate calls give.
  const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_READ | FILE_APPEND_DATA, kShareReadWrite, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return Files::AppendMarked(path, mark, bytes, unmarked);
  std::string head;
  if (!ReadUpTo(file.Get(), mark.size(), head)) return Files::AppendMarked(path, mark, bytes, unmarked);
  std::string marked;
  std::string_view out;
  if (!BytesToAppend(head, mark, bytes, unmarked, marked, out)) return false;
  // Without the right to write data, only to append it, every write goes to
  // the end of the file, also when another program has appended meanwhile.
  return WriteWhole(file.Get(), out);
}

bool Win32Files::ReadAll(const std::wstring& path, std::string& out) {
  const UniqueHandle file = OpenExisting(path, GENERIC_READ);
  if (!file.Valid()) return false;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return false;
  if (static_cast<uint64_t>(size.QuadPart) > std::numeric_limits<size_t>::max() / 2) {
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return ReadUpTo(file.Get(), static_cast<size_t>(size.QuadPart), out);
}

std::optional<FileStamp> Win32Files::Stamp(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  stamp.lastWrite = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
  return stamp;
}

bool Win32Files::Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) {
  return ::CopyFileW(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE) != FALSE;
}

bool Win32Files::Delete(const std::wstring& path) { return ::DeleteFileW(path.c_str()) != FALSE; }

bool Win32Files::CreateFolder(const std::wstring& path) { return ::CreateDirectoryW(path.c_str(), nullptr) != FALSE; }

ProtectedFolderSecurity::ProtectedFolderSecurity() {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(kProtectedFolderSddl, SDDL_REVISION_1, &descriptor,
                                                             nullptr)) {
    descriptor_ = descriptor;
  }
}

ProtectedFolderSecurity::~ProtectedFolderSecurity() {
  if (descriptor_ == nullptr) return;
  const DWORD error = ::GetLastError();
  ::LocalFree(descriptor_);
  ::SetLastError(error);
}

bool Win32Files::CreateProtectedFolder(const std::wstring& path) {
  const ProtectedFolderSecurity descriptor;
  if (descriptor.get() == nullptr) return false;
  SECURITY_ATTRIBUTES security{};
  security.nLength = sizeof security;
  security.lpSecurityDescriptor = descriptor.get();
  security.bInheritHandle = FALSE;
  return ::CreateDirectoryW(path.c_str(), &security) != FALSE;
}

bool Win32Files::CreateNewFile(const std::wstring& path, std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<DWORD>::max()) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Nobody writes it while it is being written.
  const UniqueHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  const DWORD size = static_cast<DWORD>(bytes.size());
  DWORD written = 0;
  if (size > 0 && !::WriteFile(file.Get(), bytes.data(), size, &written, nullptr)) return false;
  if (written != size) {
    ::SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

bool Win32Files::RemoveTree(const std::wstring& path) { return RemoveTreeAt(path); }

std::wstring Win32Files::CurrentFolder() {
  // The first call tells the size with the terminator; another thread may
  // change the folder in between, so ask again until the text fits.
  std::wstring folder;
  DWORD capacity = MAX_PATH;
  for (;;) {
    folder.resize(capacity);
    const DWORD length = ::GetCurrentDirectoryW(capacity, folder.data());
    if (length == 0) return std::wstring();
    if (length < capacity) {
      folder.resize(length);
      return folder;
    }
    capacity = length;
  }
}

bool Win32Files::SetCurrentFolder(const std::wstring& path) { return ::SetCurrentDirectoryW(path.c_str()) != FALSE; }

}  // namespace quorvel::win32
