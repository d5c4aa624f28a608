#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// What identifies one version of a file on disk: a file rewritten with other
// content changes at least one of the two.
struct FileStamp {
  uint64_t size = 0;
  uint64_t lastWrite = 0;  // platform units; only compared for equality
  bool operator==(const FileStamp&) const = default;
};

// The file operations the system uses, on Windows paths. Failures set the
// thread's last error code (see SystemErrors) as the Windows calls do.
class Files {
 public:
  virtual ~Files() = default;
  // True when the path names an existing file (not a folder).
  virtual bool Exists(const std::wstring& path) = 0;
  // Creates every missing folder of the path, then creates or truncates the file.
  virtual bool CreateEmpty(const std::wstring& path) = 0;
  // Appends the bytes in one write, creating the file when it is missing.
  virtual bool Append(const std::wstring& path, std::string_view bytes) = 0;
  // Reads at most maxBytes from the start of the file.
  virtual bool ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) = 0;
  virtual bool ReadAll(const std::wstring& path, std::string& out) = 0;
  virtual std::optional<FileStamp> Stamp(const std::wstring& path) = 0;
  virtual bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) = 0;
  virtual bool Delete(const std::wstring& path) = 0;
  // Creates one folder whose parent exists (CreateDirectoryW): false with
  // ERROR_ALREADY_EXISTS when the name exists, ERROR_PATH_NOT_FOUND when the
  // parent is missing.
  virtual bool CreateFolder(const std::wstring& path) = 0;
  // Creates one new folder whose parent exists, that only administrators and
  // the system may change: an explicit DACL that inherits nothing from the
  // parent and is handed down to what is made in it (everyone else may read
  // and run). False with ERROR_ALREADY_EXISTS when the name exists: an
  // existing folder is never taken over.
  virtual bool CreateProtectedFolder(const std::wstring& path) = 0;
  // Creates a file that does not exist yet (CREATE_NEW) and writes the bytes
  // in one write. False with ERROR_FILE_EXISTS when the name exists; a write
  // that takes fewer bytes is a failure (the file is then left as it is).
  virtual bool CreateNewFile(const std::wstring& path, std::string_view bytes) = 0;
  // Removes what the path names: a folder with everything in it, a file, or a
  // link (a junction or a symbolic link is removed itself; what it points to
  // is never entered). True when nothing is there any more, missing from the
  // start included; false with the error of what could not be removed.
  virtual bool RemoveTree(const std::wstring& path) = 0;
  virtual std::wstring CurrentFolder() = 0;
  virtual bool SetCurrentFolder(const std::wstring& path) = 0;

  // How a log file takes a write that must start with a byte-order mark.
  enum class Unmarked {
    kRefuse,  // a missing file, or one that begins with other bytes, takes nothing
    kAppend,  // a missing file is created; bytes go after whatever is there
  };
  // Appends bytes to a log file whose first bytes are mark, putting mark in
  // front when the file is empty (or, with kAppend, missing). The result, and
  // the last error of a failure, are those of checking the file, reading its
  // head and appending, as this base version does with the calls above; a file
  // system that can do it with one opening of the file overrides it, since
  // every log line pays it.
  virtual bool AppendMarked(const std::wstring& path, std::string_view mark, std::string_view bytes,
                            Unmarked unmarked);

 protected:
  // For an override of AppendMarked that has read the file's head: false when
  // the file begins with other bytes and unmarked refuses it; else out is what
  // to append (bytes, behind mark when the file is empty; scratch then holds it).
  static bool BytesToAppend(std::string_view head, std::string_view mark, std::string_view bytes, Unmarked unmarked,
                            std::string& scratch, std::string_view& out);
};

}  // namespace quorvel
