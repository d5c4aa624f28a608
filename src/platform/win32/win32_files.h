// Files on the real file system: each operation opens, acts and closes, so
// nothing stays open between calls (a log line is on disk when Append returns).
#pragma once

#include "platform/files.h"

namespace quorvel::win32 {

class Win32Files final : public Files {
 public:
  bool Exists(const std::wstring& path) override;
  bool CreateEmpty(const std::wstring& path) override;
  bool Append(const std::wstring& path, std::string_view bytes) override;
  bool ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) override;
  // One opening of the file for the check of its head and the append: every
  // log line pays for it, and each opening is a round trip to the system.
  bool AppendMarked(const std::wstring& path, std::string_view mark, std::string_view bytes,
                    Unmarked unmarked) override;
  bool ReadAll(const std::wstring& path, std::string& out) override;
  std::optional<FileStamp> Stamp(const std::wstring& path) override;
  bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override;
  bool Delete(const std::wstring& path) override;
  bool CreateFolder(const std::wstring& path) override;
  bool CreateProtectedFolder(const std::wstring& path) override;
  bool CreateNewFile(const std::wstring& path, std::string_view bytes) override;
  bool RemoveTree(const std::wstring& path) override;
  std::wstring CurrentFolder() override;
  bool SetCurrentFolder(const std::wstring& path) override;
};

// Length of the part of path that names its root and is never created as a
// folder: "C:\" (3), "C:" (2), "\\server\share\" (up to and with the
// separator after the share), "\\?\C:\" (7), "\" (1); 0 for a relative path.
size_t PathRootLength(const std::wstring& path);

// The security descriptor CreateProtectedFolder gives a folder, as SDDL: a
// protected DACL (nothing inherited from the parent) with full control for
// SYSTEM and the Administrators group, read and execute for the Users group,
// each handed down to the files and folders made in it.
inline constexpr wchar_t kProtectedFolderSddl[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";

// That descriptor in the system's own form, as CreateProtectedFolder hands it
// to CreateDirectoryW; get() is null when the system could not make it (the
// last error then tells why).
class ProtectedFolderSecurity {
 public:
  ProtectedFolderSecurity();
  ~ProtectedFolderSecurity();
  ProtectedFolderSecurity(const ProtectedFolderSecurity&) = delete;
  ProtectedFolderSecurity& operator=(const ProtectedFolderSecurity&) = delete;
  void* get() const { return descriptor_; }  // a PSECURITY_DESCRIPTOR

 private:
  void* descriptor_ = nullptr;
};

}  // namespace quorvel::win32
