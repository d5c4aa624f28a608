// Windows paths mapped into a sandbox folder on the host: "C:\Windows\x.log"
// is <root>/C/Windows/x.log unless drive C is mapped elsewhere. Existing names
// are found without regard to letter case, as Windows does.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/system_errors.h"

namespace quorvel::sim {

class SimFileSystem final : public Files {
 public:
  SimFileSystem(std::filesystem::path root, SystemErrors& errors);

  // Makes a drive letter stand for a host folder (a medium, say).
  void MapDrive(wchar_t letter, std::filesystem::path hostFolder);
  bool IsMappedDrive(wchar_t letter) const;

  // The host path a Windows path resolves to: existing components are matched
  // without regard to case, missing ones keep the given spelling. Empty when the
  // path cannot be understood (no drive, or ".." above the root).
  std::optional<std::filesystem::path> HostPath(const std::wstring& windowsPath) const;

  // The Windows path made absolute against the current folder, with "." and ".." resolved.
  std::optional<std::wstring> FullPath(const std::wstring& windowsPath) const;

  bool Exists(const std::wstring& path) override;
  bool CreateEmpty(const std::wstring& path) override;
  bool Append(const std::wstring& path, std::string_view bytes) override;
  bool ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) override;
  bool ReadAll(const std::wstring& path, std::string& out) override;
  std::optional<FileStamp> Stamp(const std::wstring& path) override;
  bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override;
  bool Delete(const std::wstring& path) override;
  bool CreateFolder(const std::wstring& path) override;
  std::wstring CurrentFolder() override;
  bool SetCurrentFolder(const std::wstring& path) override;

 private:
  std::filesystem::path DriveFolder(wchar_t upperLetter) const;
  // Host path of an existing file; sets the Windows error for what is missing.
  std::optional<std::filesystem::path> ExistingFile(const std::wstring& path);
  // Host path whose parent folder exists; sets the Windows error otherwise.
  std::optional<std::filesystem::path> FileInExistingFolder(const std::wstring& path);

  std::filesystem::path root_;
  SystemErrors& errors_;
  std::map<wchar_t, std::filesystem::path> mappedDrives_;
  std::wstring currentFolder_ = L"C:\\";
  mutable std::mutex mutex_;
};

}  // namespace quorvel::sim
