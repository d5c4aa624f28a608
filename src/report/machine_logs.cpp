/*
 * Gathers log files and matching JPG files from the given paths and reads their bytes into memory.
 * A folder is first resolved to the one that holds the logs, then listed one level deep, filtered
 * by name and read in sorted order. A file given by itself is read whatever its name. A failure
 * adds a line to problems and the work goes on with the next path.
 */
#include "report/machine_logs.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "text/wide_text.h"

namespace quorvel::report {
namespace {

namespace fs = std::filesystem;

// Names are compared in capitals, so the case used on disk does not matter. A bare ".log" is
// refused, as something must stand before the ending.
bool Wanted(const std::wstring& name) {
  const std::wstring upper = ToUpper(name);
  const bool log = upper.size() > 4 && upper.substr(upper.size() - 4) == L".LOG";
  const bool shot = StartsWith(upper, L"MVCD_ITEM_") && upper.size() > 4 && upper.substr(upper.size() - 4) == L".JPG";
  return log || shot;
}

bool HasLogs(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = ToUpper(it->path().filename().wstring());
    if (name == L"MVCDPROC.LOG" || name == L"MVDEBUG.LOG") return true;
  }
  return false;
}

// The folder holding the logs: the folder itself, or its Windows folder.
fs::path WindowsFolder(const fs::path& folder) {
  if (HasLogs(folder)) return folder;
  // Where the file system tells cases apart, each spelling is a different folder. The first that
  // holds a log wins; if none does, the given folder itself is listed.
  for (const wchar_t* sub : {L"C/Windows", L"c/windows", L"C/WINDOWS", L"drive_c/windows", L"prefix/drive_c/windows",
                             L"Windows", L"windows"}) {
    const fs::path candidate = folder / fs::path(sub);
    if (HasLogs(candidate)) return candidate;
  }
  return folder;
}

bool ReadFile(const fs::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void Add(const fs::path& path, CollectedLogs& logs) {
  InputFile file;
  file.name = path.filename().wstring();
  file.path = path.wstring();
  if (!ReadFile(path, file.bytes)) {
    logs.problems.push_back(L"cannot read " + file.path);
    return;
  }
  logs.files.push_back(std::move(file));
}

}  // namespace

CollectedLogs CollectLogs(const std::vector<fs::path>& paths) {
  CollectedLogs logs;
  for (const fs::path& given : paths) {
    std::error_code error;
    if (fs::is_directory(given, error)) {
      const fs::path folder = WindowsFolder(given);
      if (logs.folder.empty()) logs.folder = folder;
      std::vector<fs::path> found;
      for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && Wanted(it->path().filename().wstring())) found.push_back(it->path());
      }
      if (error) logs.problems.push_back(L"cannot list " + folder.wstring());
      // A directory is listed in no promised order; sorting gives the same order on each run.
      std::sort(found.begin(), found.end());
      for (const fs::path& path : found) Add(path, logs);
    } else if (fs::exists(given, error)) {
      // A bare file name has an empty parent path, so a later path can still set the folder.
      if (logs.folder.empty()) logs.folder = given.parent_path();
      Add(given, logs);
    } else {
      logs.problems.push_back(L"no such file or folder: " + given.wstring());
    }
  }
  return logs;
}

}  // namespace quorvel::report
