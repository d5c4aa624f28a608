#include "fuzz_support.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdlib>

#include "log/log.h"
#include "shell/process_reset.h"
#include "text/wide_text.h"

namespace quorvel::fuzz {

std::vector<std::wstring> WideFields(const uint8_t* data, size_t size, size_t count) {
  std::wstring text = FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  for (wchar_t& c : text) c = static_cast<wchar_t>(static_cast<uint32_t>(c) & 0xFFFF);
  std::vector<std::wstring> fields;
  size_t start = 0;
  while (fields.size() + 1 < count) {
    const size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) break;
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  fields.push_back(start <= text.size() ? text.substr(start) : std::wstring());
  fields.resize(count);
  return fields;
}

std::vector<std::string_view> SplitFiles(const uint8_t* data, size_t size, size_t count) {
  constexpr std::string_view kSeparator = "\n####\n";
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> files;
  size_t start = 0;
  while (files.size() + 1 < count) {
    const size_t end = all.find(kSeparator, start);
    if (end == std::string_view::npos) break;
    files.push_back(all.substr(start, end - start));
    start = end + kSeparator.size();
  }
  files.push_back(all.substr(start));
  files.resize(count);
  return files;
}

namespace {

namespace fs = std::filesystem;

// Where the machines' drives live. A folder in memory when the host has one:
// a target that writes a machine's files for every input spends most of its
// time on a disk's journal otherwise, and nothing there needs to outlive the run.
fs::path MachinesFolder() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

fs::path ProcessFolder(const char* suffix) {
  return MachinesFolder() / ("quorvel-fuzz-" + std::to_string(getpid()) + suffix);
}

void RemoveProcessFolders() {
  std::error_code ec;
  fs::remove_all(ProcessFolder(""), ec);
  fs::remove_all(ProcessFolder("-host"), ec);
}

bool InMemory(const fs::path& folder) {
  struct statfs info {};
  return ::statfs(folder.c_str(), &info) == 0 && info.f_type == TMPFS_MAGIC;
}

// The machines' folder as it was last laid out: every entry with what a
// change to it would alter. In memory a folder's size counts its entries, so
// an entry added anywhere below (a new one lies in a folder that was there)
// or removed shows as a changed size; a file's bytes show in its size. The
// machine's file system writes nothing else there: a file is made to exist,
// never written, while a machine is described.
struct LaidOut {
  struct Entry {
    fs::path path;
    ino_t inode;
    off_t size;
    nlink_t links;
    mode_t mode;
  };
  std::string startFiles;  // what it was laid out for
  std::vector<Entry> entries;
  bool valid = false;

  bool StillHolds(const std::string& wanted) const {
    if (!valid || wanted != startFiles) return false;
    for (const Entry& e : entries) {
      struct stat st {};
      if (::lstat(e.path.c_str(), &st) != 0 || st.st_ino != e.inode || st.st_size != e.size ||
          st.st_nlink != e.links || st.st_mode != e.mode) {
        return false;
      }
    }
    return true;
  }

  void Record(const fs::path& root, std::string wanted) {
    entries.clear();
    valid = InMemory(root);
    startFiles = std::move(wanted);
    if (!valid) return;  // elsewhere every machine starts from an emptied folder
    std::error_code ec;
    const auto add = [&](const fs::path& path) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) {
        valid = false;
        return;
      }
      entries.push_back(Entry{path, st.st_ino, st.st_size, st.st_nlink, st.st_mode});
    };
    add(root);
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) add(it->path());
    if (ec) valid = false;
  }
};

}  // namespace

void WriteHostFile(const fs::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put <= 0) break;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  ::close(fd);
}

fs::path FreshMachine::HostFolder() {
  static const fs::path folder = [] {
    fs::path made = ProcessFolder("-host");
    std::error_code ec;
    fs::create_directories(made, ec);
    return made;
  }();
  return folder;
}

FreshMachine::FreshMachine(const std::vector<StartFile>& startFiles) {
  static LaidOut laidOut;
  static const bool cleanUp = [] { return std::atexit(RemoveProcessFolders) == 0; }();
  (void)cleanUp;
  root_ = ProcessFolder("");
  std::string wanted;
  for (const auto& [path, bytes] : startFiles) {
    wanted += ToUtf8(path);
    wanted += '\0';
    wanted += std::to_string(bytes.size());
    wanted += '\0';
    wanted += bytes;
    wanted += '\0';
  }
  const bool reuse = laidOut.StillHolds(wanted);
  if (!reuse) {
    std::error_code ec;
    fs::remove_all(root_, ec);
    fs::create_directories(root_ / "C" / "Windows");
    fs::create_directories(root_ / "D");
  }
  machine_ = std::make_unique<sim::SimMachine>(root_);
  if (!reuse) {
    for (const auto& [path, bytes] : startFiles) WriteFile(path, bytes);
    laidOut.Record(root_, std::move(wanted));
  }
  scope_ = std::make_unique<ScopedPlatform>(machine_->platform());
  ResetLogFacility();
  ResetProcessGlobals();
}

FreshMachine::~FreshMachine() {
  scope_.reset();
  machine_.reset();
}

void FreshMachine::WriteFile(const std::wstring& windowsPath, std::string_view bytes) {
  const auto host = machine_->files.HostPath(windowsPath);
  if (!host) return;
  std::error_code ec;
  if (!fs::is_directory(host->parent_path(), ec)) fs::create_directories(host->parent_path(), ec);
  WriteHostFile(*host, bytes);
}

}  // namespace quorvel::fuzz
