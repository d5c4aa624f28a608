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
  bool ReadAll(const std::wstring& path, std::string& out) override;
  std::optional<FileStamp> Stamp(const std::wstring& path) override;
  bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override;
  bool Delete(const std::wstring& path) override;
  bool CreateFolder(const std::wstring& path) override;
  std::wstring CurrentFolder() override;
  bool SetCurrentFolder(const std::wstring& path) override;
};

// Length of the part of path that names its root and is never created as a
// folder: "C:\" (3), "C:" (2), "\\server\share\" (up to and with the
// separator after the share), "\\?\C:\" (7), "\" (1); 0 for a relative path.
size_t PathRootLength(const std::wstring& path);

}  // namespace quorvel::win32
