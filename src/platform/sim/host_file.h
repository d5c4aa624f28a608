// Whole files of the host (profiles, .reg files, a medium's catalog), read
// without exceptions: a file that opens but fails while it is read (such as
// /proc/self/mem) is refused with the system's reason like one that does not
// open at all.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel::sim {

// The bytes of a regular file. False, with the reason when asked for, when the
// path names no regular file or reading it fails before its end.
bool ReadHostFile(const std::filesystem::path& path, std::string& bytes, std::string* reason = nullptr);
// The same checks and reading, keeping nothing: whether ReadHostFile would
// succeed, and why not.
bool HostFileReadable(const std::filesystem::path& path, std::string* reason = nullptr);

}  // namespace quorvel::sim
