#include "platform/sim/sim_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>
#include <vector>

#include "text/wide_text.h"

namespace fs = std::filesystem;

namespace quorvel::sim {
namespace {

constexpr uint32_t kErrorReadFault = 30;

// Writes every byte (a write may take fewer than asked) and closes the file;
// false when a write or the close failed. The file is closed either way.
bool WriteAllAndClose(int fd, std::string_view bytes) {
  bool written = true;
  while (written && !bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    written = put > 0;
    if (written) bytes.remove_prefix(static_cast<size_t>(put));
  }
  return ::close(fd) == 0 && written;
}

// Whether the host name, upper-cased as Windows compares names, is upper; an
// ASCII name (nearly every one) is compared in place, without a copy.
bool NameMatchesUpper(const char* name, const std::wstring& upper) {
  size_t i = 0;
  for (; name[i] != '\0'; ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) return ToUpper(FromUtf8(name)) == upper;
    if (i >= upper.size() || ToUpperChar(static_cast<wchar_t>(c)) != upper[i]) return false;
  }
  return i == upper.size();
}

// The first entry of the host folder, in the order the folder gives them,
// whose name is upper when upper-cased; nothing when there is none or the
// folder cannot be read.
std::optional<fs::path> FindInFolderNoCase(const fs::path& folder, const std::wstring& upper) {
  DIR* const dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<fs::path> found;
  while (const dirent* entry = ::readdir(dir)) {
    const char* name = entry->d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (NameMatchesUpper(name, upper)) {
      found = folder / name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::vector<std::wstring> SplitComponents(std::wstring_view rest) {
  std::vector<std::wstring> parts;
  std::wstring current;
  for (wchar_t c : rest) {
    if (c == L'\\' || c == L'/') {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

}  // namespace

SimFileSystem::SimFileSystem(fs::path root, SystemErrors& errors) : root_(std::move(root)), errors_(errors) {}

SimFileSystem::HeldListings::HeldListings(SimFileSystem& files) : files_(files) {
  std::lock_guard lock(files_.listingMutex_);
  ++files_.listingHolds_;
}

SimFileSystem::HeldListings::~HeldListings() {
  std::lock_guard lock(files_.listingMutex_);
  if (--files_.listingHolds_ == 0) files_.listings_.clear();
}

size_t SimFileSystem::FolderReadings() const {
  std::lock_guard lock(listingMutex_);
  return folderReadings_;
}

void SimFileSystem::RecordAppends(const fs::path& hostFile) {
  std::lock_guard lock(recordMutex_);
  recordedHost_ = hostFile.native();
  recordedAppends_.clear();
  recording_ = true;
}

std::vector<uint32_t> SimFileSystem::RecordedAppends() const {
  std::lock_guard lock(recordMutex_);
  return recordedAppends_;
}

void SimFileSystem::FolderListing::Add(const fs::path& entry) {
  const std::string name = entry.filename().string();
  exact.insert(name);
  byUpper.try_emplace(ToUpper(FromUtf8(name)), entry);
}

std::optional<fs::path> SimFileSystem::FindEntryNoCase(const fs::path& folder, const std::wstring& name) const {
  std::error_code ec;
  const fs::path exact = folder / ToUtf8(name);
  std::lock_guard lock(listingMutex_);
  if (listingHolds_ > 0) {
    auto held = listings_.find(folder);
    if (held == listings_.end()) {
      // A name there as it is spelt needs no reading of its folder: most
      // folders of a medium are looked into once, for one name.
      if (fs::exists(exact, ec)) return exact;
      held = listings_.emplace(folder, FolderListing()).first;
      ++folderReadings_;
      for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) held->second.Add(it->path());
    }
    if (held->second.exact.count(exact.filename().string()) != 0) return exact;
    const auto found = held->second.byUpper.find(ToUpper(name));
    if (found == held->second.byUpper.end()) return std::nullopt;
    return found->second;
  }
  if (fs::exists(exact, ec)) return exact;
  ++folderReadings_;
  return FindInFolderNoCase(folder, ToUpper(name));
}

void SimFileSystem::NoteCreated(const fs::path& hostPath) {
  std::lock_guard lock(listingMutex_);
  if (listingHolds_ == 0) return;
  // The entry, and any folders created on the way to it.
  for (fs::path entry = hostPath; entry.has_relative_path(); entry = entry.parent_path()) {
    const auto held = listings_.find(entry.parent_path());
    if (held != listings_.end()) held->second.Add(entry);
  }
}

void SimFileSystem::NoteRemoved(const fs::path& hostPath) {
  ForgetResolutions();
  std::lock_guard lock(listingMutex_);
  // Another spelling of the name may remain: the folder is read again.
  listings_.erase(hostPath.parent_path());
}

std::optional<fs::path> SimFileSystem::KnownResolution(const std::wstring& key) const {
  std::lock_guard lock(resolvedMutex_);
  const auto found = resolved_.find(key);
  if (found == resolved_.end()) return std::nullopt;
  return found->second;
}

std::shared_ptr<const std::string> SimFileSystem::KnownHostName(const std::wstring& key) const {
  std::lock_guard lock(resolvedMutex_);
  if (lastName_ != nullptr && key == lastKey_) return lastName_;
  const auto found = resolvedNames_.find(key);
  if (found == resolvedNames_.end()) return nullptr;
  lastKey_ = key;
  lastName_ = found->second;
  return found->second;
}

std::shared_ptr<const std::string> SimFileSystem::HostNameOf(const std::wstring& path) const {
  if (auto known = KnownHostName(path)) return known;
  const auto host = HostPath(path);
  return std::make_shared<const std::string>(host ? host->native() : std::string());
}

void SimFileSystem::KeepResolution(const std::wstring& key, const fs::path& host) const {
  std::lock_guard lock(resolvedMutex_);
  resolved_.insert_or_assign(key, host);
  resolvedNames_.insert_or_assign(key, std::make_shared<const std::string>(host.native()));
  lastName_.reset();
}

void SimFileSystem::ForgetResolutions() const {
  std::lock_guard lock(resolvedMutex_);
  resolved_.clear();
  resolvedNames_.clear();
  lastName_.reset();
}

void SimFileSystem::MapDrive(wchar_t letter, fs::path hostFolder) {
  ForgetResolutions();
  std::lock_guard lock(mutex_);
  mappedDrives_[ToUpperChar(letter)] = std::move(hostFolder);
}

bool SimFileSystem::IsMappedDrive(wchar_t letter) const {
  std::lock_guard lock(mutex_);
  return mappedDrives_.count(ToUpperChar(letter)) != 0;
}

fs::path SimFileSystem::DriveFolder(wchar_t upperLetter) const {
  const auto mapped = mappedDrives_.find(upperLetter);
  if (mapped != mappedDrives_.end()) return mapped->second;
  return root_ / ToUtf8(std::wstring(1, upperLetter));
}

// A path with its drive whose parts need no work (no "/", no empty, "." or
// ".." part): its full form is itself with the drive letter upper-cased. Nearly
// every path the program and the machine pass around is one.
static bool IsPlainFullPath(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return false;
  const wchar_t drive = ToUpperChar(path[0]);
  if (drive < L'A' || drive > L'Z') return false;
  if (path.size() == 3) return true;
  size_t partStart = 3;
  for (size_t i = 3; i <= path.size(); ++i) {
    if (i < path.size() && path[i] == L'/') return false;
    if (i < path.size() && path[i] != L'\\') continue;
    const size_t length = i - partStart;
    if (length == 0) return false;
    if (path[partStart] == L'.' && (length == 1 || (length == 2 && path[partStart + 1] == L'.'))) return false;
    partStart = i + 1;
  }
  return true;
}

std::optional<std::wstring> SimFileSystem::FullPath(const std::wstring& windowsPath) const {
  if (IsPlainFullPath(windowsPath)) {
    std::wstring out = windowsPath;
    out[0] = ToUpperChar(out[0]);
    return out;
  }
  std::wstring current;
  {
    std::lock_guard lock(mutex_);
    current = currentFolder_;
  }
  std::wstring absolute;
  if (windowsPath.size() >= 2 && windowsPath[1] == L':') {
    absolute = windowsPath;
  } else if (!windowsPath.empty() && (windowsPath[0] == L'\\' || windowsPath[0] == L'/')) {
    absolute = current.substr(0, 2) + windowsPath;
  } else {
    absolute = current + L"\\" + windowsPath;
  }
  // Only a letter names a drive. Anything else would pick a host folder beside
  // or above the machine's root ("..:", "/:"), outside the sandbox.
  const wchar_t drive = absolute.empty() ? L'\0' : ToUpperChar(absolute[0]);
  if (absolute.size() < 2 || absolute[1] != L':' || drive < L'A' || drive > L'Z') return std::nullopt;
  std::vector<std::wstring> kept;
  for (auto& part : SplitComponents(std::wstring_view(absolute).substr(2))) {
    if (part == L".") continue;
    if (part == L"..") {
      if (kept.empty()) return std::nullopt;
      kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::wstring out(1, drive);
  out += L":";
  for (auto& part : kept) out += L"\\" + part;
  if (kept.empty()) out += L"\\";
  return out;
}

std::optional<fs::path> SimFileSystem::HostPath(const std::wstring& windowsPath) const {
  // A path that names its drive means the same whatever the current folder.
  const bool namesDrive = windowsPath.size() >= 3 && windowsPath[1] == L':' &&
                          (windowsPath[2] == L'\\' || windowsPath[2] == L'/');
  if (namesDrive) {
    if (auto known = KnownResolution(windowsPath)) return known;
  }
  const auto full = FullPath(windowsPath);
  if (!full) return std::nullopt;
  if (!namesDrive) {
    if (auto known = KnownResolution(*full)) return known;
  }
  // A plain path's folder, resolved before, leaves only the last name to look
  // for: the program asks again and again after files that are not there, in
  // folders that are (a medium's language file). The folder's resolution is
  // kept as any other of a path whose every component exists.
  const bool plain = namesDrive && IsPlainFullPath(windowsPath);
  const size_t lastSlash = plain ? windowsPath.rfind(L'\\') : std::wstring::npos;
  const bool inFolder = plain && lastSlash > 2 && lastSlash + 1 < windowsPath.size();
  fs::path host;
  std::wstring_view rest = std::wstring_view(*full).substr(2);
  if (auto folder = inFolder ? KnownResolution(windowsPath.substr(0, lastSlash)) : std::nullopt) {
    host = std::move(*folder);
    rest = std::wstring_view(*full).substr(lastSlash + 1);
  } else {
    std::lock_guard lock(mutex_);
    host = DriveFolder((*full)[0]);
  }
  const std::vector<std::wstring> parts = SplitComponents(rest);
  bool exists = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (exists) {
      if (auto found = FindEntryNoCase(host, parts[i])) {
        host = *found;
        continue;
      }
      exists = false;
      if (inFolder && i + 1 == parts.size() && i > 0) KeepResolution(windowsPath.substr(0, lastSlash), host);
    }
    host /= ToUtf8(parts[i]);
  }
  if (exists) KeepResolution(namesDrive ? windowsPath : *full, host);
  return host;
}

std::optional<fs::path> SimFileSystem::ExistingFile(const std::wstring& path) { return ExistingHostFile(HostPath(path)); }

std::optional<fs::path> SimFileSystem::ExistingHostFile(const std::optional<fs::path>& host) {
  std::error_code ec;
  const fs::file_type type = host ? fs::status(*host, ec).type() : fs::file_type::not_found;
  if (type == fs::file_type::regular) return host;
  if (type == fs::file_type::directory) {
    errors_.SetLastError(kErrorAccessDenied);
  } else if (host && fs::is_directory(host->parent_path(), ec)) {
    errors_.SetLastError(kErrorFileNotFound);
  } else {
    errors_.SetLastError(kErrorPathNotFound);
  }
  return std::nullopt;
}

std::optional<fs::path> SimFileSystem::FileInExistingFolder(const std::wstring& path) {
  const auto host = HostPath(path);
  std::error_code ec;
  // An existing file has its folder; only a missing name needs it looked at.
  const fs::file_type type = host ? fs::status(*host, ec).type() : fs::file_type::not_found;
  if (type == fs::file_type::regular) return host;
  if (!host || !fs::is_directory(host->parent_path(), ec)) {
    errors_.SetLastError(kErrorPathNotFound);
    return std::nullopt;
  }
  if (type == fs::file_type::directory) {
    errors_.SetLastError(kErrorAccessDenied);
    return std::nullopt;
  }
  return host;
}

bool SimFileSystem::Exists(const std::wstring& path) {
  // A program's log is looked at before each of its lines: a path resolved
  // before is known by its host name (see HostPath), and one look tells a
  // regular file.
  const std::shared_ptr<const std::string> host = KnownHostName(path);
  struct stat st {};
  if (host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  return ExistingFile(path).has_value();
}

// An empty file is a file replaced by nothing: made or cut, with the same errors.
bool SimFileSystem::CreateEmpty(const std::wstring& path) { return ReplaceFile(path, std::string_view()); }

bool SimFileSystem::ReplaceFile(const std::wstring& path, std::string_view bytes) {
  const auto host = HostPath(path);
  std::error_code ec;
  if (!host) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  fs::create_directories(host->parent_path(), ec);
  if (!ec) NoteCreated(host->parent_path());
  const int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    errors_.SetLastError(fs::is_directory(*host, ec) ? kErrorAccessDenied : kErrorPathNotFound);
    return false;
  }
  NoteCreated(*host);
  const bool cut = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
  if (!WriteAllAndClose(fd, bytes) || !cut) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  return true;
}

bool SimFileSystem::EnsureFile(const std::wstring& path) {
  const auto host = HostPath(path);
  if (!host) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  std::error_code ec;
  fs::create_directories(host->parent_path(), ec);
  if (!ec) NoteCreated(host->parent_path());
  // Opened for appending, an existing file keeps its bytes.
  std::ofstream out(*host, std::ios::binary | std::ios::app);
  if (!out) {
    errors_.SetLastError(fs::is_directory(*host, ec) ? kErrorAccessDenied : kErrorPathNotFound);
    return false;
  }
  NoteCreated(*host);
  return true;
}

bool SimFileSystem::EnsureFolder(const std::wstring& path) {
  const auto host = HostPath(path);
  if (!host) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  std::error_code ec;
  fs::create_directories(*host, ec);
  if (ec || !fs::is_directory(*host, ec)) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  NoteCreated(*host);
  return true;
}

bool SimFileSystem::Append(const std::wstring& path, std::string_view bytes) {
  // An existing file that opens for writing (a folder does not) takes the
  // bytes with one opening; anything else goes through the checks below,
  // which create a missing file and set the error Windows would.
  const std::shared_ptr<const std::string> known = KnownHostName(path);
  const int fd = !known ? -1 : ::open(known->c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd >= 0) {
    const bool written = WriteAllAndClose(fd, bytes);
    if (!written) errors_.SetLastError(kErrorAccessDenied);
    return written;
  }
  const auto host = FileInExistingFolder(path);
  if (!host) return false;
  std::ofstream out(*host, std::ios::binary | std::ios::app);
  if (out.is_open()) NoteCreated(*host);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  return true;
}

bool SimFileSystem::AppendMarked(const std::wstring& path, std::string_view mark, std::string_view bytes,
                                 Unmarked unmarked) {
  // Anything but an existing file that opens (a missing file or folder, a
  // folder of that name, a file that cannot be read or written) goes through
  // the checks of the base version, which set the error Windows would.
  // A path that names its drive and was resolved before is known by that
  // name (see HostPath); any other is resolved now.
  const std::shared_ptr<const std::string> host = HostNameOf(path);
  const std::string& hostName = *host;
  const int fd = hostName.empty() ? -1 : ::open(hostName.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Files::AppendMarked(path, mark, bytes, unmarked);
  std::string head(mark.size(), '\0');
  const ssize_t got = ::read(fd, head.data(), head.size());
  if (got < 0) {
    ::close(fd);
    return Files::AppendMarked(path, mark, bytes, unmarked);
  }
  head.resize(static_cast<size_t>(got));
  std::string marked;
  std::string_view out;
  if (!BytesToAppend(head, mark, bytes, unmarked, marked, out)) {
    ::close(fd);
    return false;
  }
  bool written = ::lseek(fd, 0, SEEK_END) >= 0;
  if (written && recording_.load(std::memory_order_relaxed)) {
    std::lock_guard lock(recordMutex_);
    if (hostName == recordedHost_) recordedAppends_.push_back(static_cast<uint32_t>(out.size()));
  }
  if (written) {
    written = WriteAllAndClose(fd, out);
  } else {
    ::close(fd);
  }
  if (!written) errors_.SetLastError(kErrorAccessDenied);
  return written;
}

bool SimFileSystem::AppendToMarkedFile(const std::wstring& path, std::string_view mark,
                                       const std::function<std::string()>& line) {
  const std::shared_ptr<const std::string> known = KnownHostName(path);
  const int fd = !known ? -1 : ::open(known->c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  // The file's end, where the line goes; a pipe, which has none and whose
  // reading would wait, goes the long way. (A look at the file's type here
  // would cost as much as the rest of the write.)
  const off_t end = ::lseek(fd, 0, SEEK_END);
  std::string head(mark.size(), '\0');
  size_t got = 0;
  bool read = end >= 0;
  while (read && got < head.size()) {
    const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, static_cast<off_t>(got));
    read = n >= 0;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (!read) {
    ::close(fd);
    return false;
  }
  head.resize(got);
  if (!head.empty() && head != mark) {
    ::close(fd);
    return true;
  }
  std::string out = head.empty() ? std::string(mark) : std::string();
  out += line();
  off_t at = end;
  std::string_view left = out;
  bool written = true;
  while (written && !left.empty()) {
    const ssize_t put = ::pwrite(fd, left.data(), left.size(), at);
    written = put > 0;
    if (written) {
      left.remove_prefix(static_cast<size_t>(put));
      at += put;
    }
  }
  if (::close(fd) != 0 || !written) errors_.SetLastError(kErrorAccessDenied);
  return true;
}

bool SimFileSystem::ReadHead(const std::wstring& path, size_t maxBytes, std::string& out) {
  // A regular file that opens is read with that one opening, no more than
  // asked for; anything else goes through the checks below.
  {
    const std::shared_ptr<const std::string> known = KnownHostName(path);
    const int fd = !known ? -1 : ::open(known->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      out.assign(maxBytes, '\0');
      size_t got = 0;
      int failure = 0;
      while (got < maxBytes) {
        const ssize_t n = ::read(fd, out.data() + got, maxBytes - got);
        if (n < 0) failure = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
      }
      ::close(fd);
      // A folder opens for reading too, and only its reading fails.
      if (failure == 0) {
        out.resize(got);
        return true;
      }
      out.clear();
      if (failure != EISDIR) {
        errors_.SetLastError(kErrorReadFault);
        return false;
      }
    }
  }
  const auto host = ExistingFile(path);
  if (!host) return false;
  std::ifstream in(*host, std::ios::binary);
  if (!in) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  out.assign(maxBytes, '\0');
  in.read(out.data(), static_cast<std::streamsize>(maxBytes));
  if (in.bad()) {
    // The file opened but reading it failed: Windows reports a read fault.
    out.clear();
    errors_.SetLastError(kErrorReadFault);
    return false;
  }
  out.resize(static_cast<size_t>(in.gcount()));
  return true;
}

bool SimFileSystem::ReadAll(const std::wstring& path, std::string& out) {
  const auto host = ExistingFile(path);
  if (!host) return false;
  std::error_code ec;
  const auto size = fs::file_size(*host, ec);
  return !ec && ReadHead(path, static_cast<size_t>(size), out);
}

std::optional<FileStamp> SimFileSystem::Stamp(const std::wstring& path) {
  // One look at the file gives both figures; only a file that is not there
  // (or not a file) needs the checks that name the error. A cached catalog is
  // looked at before every value read from it: a path resolved before is
  // known by its host name, as in AppendMarked.
  // A name not known before is resolved once, for the look and the checks:
  // the program asks again and again after an INI file that is not there.
  const std::shared_ptr<const std::string> known = KnownHostName(path);
  const std::optional<fs::path> resolved = known ? std::nullopt : HostPath(path);
  const std::string hostName = known ? *known : resolved ? resolved->native() : std::string();
  struct stat st {};
  if (hostName.empty() || ::stat(hostName.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (known) {
      ExistingFile(path);
    } else {
      ExistingHostFile(resolved);
    }
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.size = static_cast<uint64_t>(st.st_size);
  stamp.lastWrite = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
  return stamp;
}

bool SimFileSystem::Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) {
  const auto source = ExistingFile(from);
  if (!source) return false;
  const auto target = FileInExistingFolder(to);
  if (!target) return false;
  std::error_code ec;
  if (failIfExists && fs::exists(*target, ec)) {
    errors_.SetLastError(80);  // ERROR_FILE_EXISTS
    return false;
  }
  fs::copy_file(*source, *target, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  NoteCreated(*target);
  return true;
}

bool SimFileSystem::Delete(const std::wstring& path) {
  const auto host = ExistingFile(path);
  if (!host) return false;
  if (IsHeld(*host)) {
    errors_.SetLastError(kErrorSharingViolation);
    return false;
  }
  std::error_code ec;
  fs::remove(*host, ec);
  NoteRemoved(*host);
  if (ec) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  return true;
}

bool SimFileSystem::CreateFolder(const std::wstring& path) {
  const auto host = HostPath(path);
  std::error_code ec;
  if (!host) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  if (fs::exists(*host, ec)) {
    errors_.SetLastError(kErrorAlreadyExists);
    return false;
  }
  if (!fs::is_directory(host->parent_path(), ec)) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  if (!fs::create_directory(*host, ec)) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  NoteCreated(*host);
  return true;
}

bool SimFileSystem::CreateProtectedFolder(const std::wstring& path) {
  if (!CreateFolder(path)) return false;
  const auto host = HostPath(path);
  std::lock_guard lock(protectionMutex_);
  protected_.insert(*host);
  return true;
}

bool SimFileSystem::CreateNewFile(const std::wstring& path, std::string_view bytes) {
  const auto host = HostPath(path);
  std::error_code ec;
  if (!host || !fs::is_directory(host->parent_path(), ec)) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  // O_EXCL refuses any name that is there, a link that leads nowhere included.
  const int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    errors_.SetLastError(errno == EEXIST ? kErrorFileExists : kErrorAccessDenied);
    return false;
  }
  NoteCreated(*host);
  std::string_view out = bytes;
  bool reportedShort = false;
  {
    std::lock_guard lock(protectionMutex_);
    const auto shortened = shortNewFiles_.find(*host);
    if (shortened != shortNewFiles_.end()) {
      out = out.substr(0, std::min(out.size(), shortened->second.keptBytes));
      reportedShort = shortened->second.reported && out.size() < bytes.size();
      shortNewFiles_.erase(shortened);
    }
  }
  if (!WriteAllAndClose(fd, out)) {
    errors_.SetLastError(kErrorWriteFault);
    return false;
  }
  if (reportedShort) {
    errors_.SetLastError(kErrorDiskFull);
    return false;
  }
  return true;
}

bool SimFileSystem::IsHeld(const fs::path& host) const {
  std::lock_guard lock(protectionMutex_);
  return held_.count(host) != 0;
}

bool SimFileSystem::RemoveHostTree(const fs::path& host) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(host, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::directory) {
    bool emptied = true;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(host, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    for (const auto& entry : entries) emptied = RemoveHostTree(entry) && emptied;
    if (!emptied) return false;
  } else if (IsHeld(host)) {
    errors_.SetLastError(kErrorSharingViolation);
    return false;
  }
  // A link is removed as itself, never what it leads to.
  if (!fs::remove(host, ec) || ec) {
    errors_.SetLastError(kErrorAccessDenied);
    return false;
  }
  NoteRemoved(host);
  std::lock_guard lock(protectionMutex_);
  protected_.erase(host);
  return true;
}

bool SimFileSystem::RemoveTree(const std::wstring& path) {
  const auto host = HostPath(path);
  if (!host) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  return RemoveHostTree(*host);
}

bool SimFileSystem::OrdinaryUserCanChange(const std::wstring& path) const {
  const auto host = HostPath(path);
  if (!host) return false;
  std::lock_guard lock(protectionMutex_);
  for (fs::path at = *host; at.has_relative_path(); at = at.parent_path()) {
    if (protected_.count(at) != 0) return false;
  }
  return true;
}

bool SimFileSystem::IsProtectedFolder(const std::wstring& path) const {
  const auto host = HostPath(path);
  std::error_code ec;
  if (!host || !fs::is_directory(*host, ec)) return false;
  std::lock_guard lock(protectionMutex_);
  return protected_.count(*host) != 0;
}

void SimFileSystem::HoldOpen(const std::wstring& path) {
  const auto host = HostPath(path);
  if (!host) return;
  std::lock_guard lock(protectionMutex_);
  held_.insert(*host);
}

void SimFileSystem::LetGo(const std::wstring& path) {
  const auto host = HostPath(path);
  if (!host) return;
  std::lock_guard lock(protectionMutex_);
  held_.erase(*host);
}

void SimFileSystem::ShortenNextNewFile(const std::wstring& path, size_t keptBytes, bool reported) {
  const auto host = HostPath(path);
  if (!host) return;
  std::lock_guard lock(protectionMutex_);
  shortNewFiles_[*host] = ShortWrite{keptBytes, reported};
}

std::wstring SimFileSystem::CurrentFolder() {
  std::lock_guard lock(mutex_);
  return currentFolder_;
}

bool SimFileSystem::SetCurrentFolder(const std::wstring& path) {
  const auto full = FullPath(path);
  const auto host = HostPath(path);
  std::error_code ec;
  if (!full || !host || !fs::is_directory(*host, ec)) {
    errors_.SetLastError(kErrorPathNotFound);
    return false;
  }
  std::lock_guard lock(mutex_);
  currentFolder_ = *full;
  return true;
}

}  // namespace quorvel::sim
