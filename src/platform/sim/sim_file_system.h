// Windows paths mapped into a sandbox folder on the host: "C:\Windows\x.log"
// is <root>/C/Windows/x.log unless drive C is mapped elsewhere. Existing names
// are found without regard to letter case, as Windows does.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

  // While one of these lives, the names in a host folder are read once and
  // then kept up to date by this file system's own changes, so that giving a
  // machine thousands of files in one folder costs linear time instead of one
  // reading of the folder per lookup. Only for when nothing else changes the
  // sandbox meanwhile, such as while a machine profile is applied.
  class HeldListings {
   public:
    explicit HeldListings(SimFileSystem& files);
    ~HeldListings();
    HeldListings(const HeldListings&) = delete;
    HeldListings& operator=(const HeldListings&) = delete;

   private:
    SimFileSystem& files_;
  };
  // Makes the file exist, with its folders, leaving an existing file as it
  // is; false when the path names a folder or cannot be created.
  bool EnsureFile(const std::wstring& path);
  // Makes the folder exist, with the folders above it; false when a file
  // stands in its place or it cannot be created.
  bool EnsureFolder(const std::wstring& path);
  // How many times the names of a host folder were read (for tests).
  size_t FolderReadings() const;

  // From now on, notes the byte length of every write that AppendMarked makes
  // to the host file (the mark it puts in front counts with its write): the
  // open-append-close writes of a log, the pieces of its lines included, for
  // a measurement of those writes alone.
  void RecordAppends(const std::filesystem::path& hostFile);
  std::vector<uint32_t> RecordedAppends() const;

  // What an ordinary user (one without administrator rights) may do here:
  // change the file or folder the path names, unless a folder made with
  // CreateProtectedFolder holds it (or is it). A file a user plants elsewhere
  // stays the user's to rewrite.
  bool OrdinaryUserCanChange(const std::wstring& path) const;
  // Whether the path names a folder made with CreateProtectedFolder.
  bool IsProtectedFolder(const std::wstring& path) const;
  // Another program keeps the file open without sharing its deletion: Delete
  // and RemoveTree fail on it with ERROR_SHARING_VIOLATION until it lets go.
  void HoldOpen(const std::wstring& path);
  void LetGo(const std::wstring& path);
  // The next CreateNewFile of the path keeps only the first keptBytes of what
  // it is given; reported: its write says so (ERROR_DISK_FULL), else it says
  // all went in.
  void ShortenNextNewFile(const std::wstring& path, size_t keptBytes, bool reported);

  bool Exists(const std::wstring& path) override;
  bool CreateEmpty(const std::wstring& path) override;
  bool Append(const std::wstring& path, std::string_view bytes) override;
  bool ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) override;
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
  // What CreateEmpty and then Append leave, the same errors included: the file
  // holds bytes, with one opening. An earlier file is written over and cut to
  // their length rather than emptied first (a picture saved again and again).
  bool ReplaceFile(const std::wstring& path, std::string_view bytes);
  // A medium program's log line with one opening of the file, as the four
  // steps of its log would write it (see stub::ResumeMachine): a file whose
  // host name is known takes line() when it begins with mark (an empty
  // one gets mark in front) and nothing when it begins with other bytes; true
  // either way. False, with nothing done and no error set, for any other
  // file (a name not resolved yet, one that does not open or read): the four
  // steps then run and set the errors Windows would.
  bool AppendToMarkedFile(const std::wstring& path, std::string_view mark, const std::function<std::string()>& line);
  // An existing log takes the write with one opening of its host file.
  bool AppendMarked(const std::wstring& path, std::string_view mark, std::string_view bytes,
                    Unmarked unmarked) override;

 private:
  std::filesystem::path DriveFolder(wchar_t upperLetter) const;
  // Host path of an existing file; sets the Windows error for what is missing.
  std::optional<std::filesystem::path> ExistingFile(const std::wstring& path);
  // The same for a path resolved already.
  std::optional<std::filesystem::path> ExistingHostFile(const std::optional<std::filesystem::path>& host);
  // Host path whose parent folder exists; sets the Windows error otherwise.
  std::optional<std::filesystem::path> FileInExistingFolder(const std::wstring& path);

  // The entry of folder whose name equals name without regard to case; the
  // exact spelling wins when both exist.
  std::optional<std::filesystem::path> FindEntryNoCase(const std::filesystem::path& folder,
                                                       const std::wstring& name) const;
  // Keeps held listings true after this file system created path (which
  // exists now, with its folders) or removed it.
  void NoteCreated(const std::filesystem::path& hostPath);
  void NoteRemoved(const std::filesystem::path& hostPath);

  // The host path of a Windows path whose every component exists, as resolved
  // before; nothing when it was not resolved yet or a component was missing.
  std::optional<std::filesystem::path> KnownResolution(const std::wstring& key) const;
  // The same as a host file name: a log line's write needs only that, and a
  // path's copy costs one allocation per component. The name is shared, not
  // copied: every write to a log looks it up.
  std::shared_ptr<const std::string> KnownHostName(const std::wstring& key) const;
  // The host file name of a path: the shared one when it was resolved before,
  // else resolved now; empty when the path names no place.
  std::shared_ptr<const std::string> HostNameOf(const std::wstring& path) const;
  void KeepResolution(const std::wstring& key, const std::filesystem::path& host) const;
  void ForgetResolutions() const;

  // Removes the host entry and what is in it, a link as itself, sparing what
  // is held open; false when anything stays.
  bool RemoveHostTree(const std::filesystem::path& host);
  bool IsHeld(const std::filesystem::path& host) const;

  std::filesystem::path root_;
  SystemErrors& errors_;
  // Host paths of the folders CreateProtectedFolder made, and of the files
  // held open by another program.
  mutable std::mutex protectionMutex_;
  std::set<std::filesystem::path> protected_;
  std::set<std::filesystem::path> held_;
  struct ShortWrite {
    size_t keptBytes = 0;
    bool reported = false;
  };
  std::map<std::filesystem::path, ShortWrite> shortNewFiles_;
  std::map<wchar_t, std::filesystem::path> mappedDrives_;
  std::wstring currentFolder_ = L"C:\\";
  mutable std::mutex mutex_;

  mutable std::mutex listingMutex_;
  int listingHolds_ = 0;
  struct FolderListing {
    std::unordered_set<std::string> exact;                             // names as the host spells them
    std::unordered_map<std::wstring, std::filesystem::path> byUpper;  // the first entry of each name
    void Add(const std::filesystem::path& entry);
  };
  mutable std::map<std::filesystem::path, FolderListing> listings_;  // by host folder
  mutable size_t folderReadings_ = 0;

  std::atomic<bool> recording_{false};  // spares every write the lock while nothing is recorded
  mutable std::mutex recordMutex_;
  std::string recordedHost_;
  std::vector<uint32_t> recordedAppends_;

  // Resolutions of paths whose every component exists, by the path as given
  // when it names its drive, else by its full path. This file system's own
  // changes keep them true: a creation only adds names that no spelling of
  // them held (an existing one would have been found), so it changes no
  // resolution of existing components; a removal forgets them all.
  mutable std::mutex resolvedMutex_;
  mutable std::unordered_map<std::wstring, std::filesystem::path> resolved_;
  mutable std::unordered_map<std::wstring, std::shared_ptr<const std::string>> resolvedNames_;  // the same, as host names
  // The host name KnownHostName found last and its key: a log's lines ask
  // for the same name thousands of times in a row, and a comparison of the
  // key costs less than its hash. Emptied whenever resolvedNames_ changes.
  mutable std::wstring lastKey_;
  mutable std::shared_ptr<const std::string> lastName_;
};

}  // namespace quorvel::sim
