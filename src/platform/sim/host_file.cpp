#include "platform/sim/host_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace quorvel::sim {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool Refuse(std::string* reason, const std::string& why) {
  if (reason != nullptr) *reason = why;
  return false;
}

// Opens a regular file and reads it to its end, keeping the bytes in kept
// when it is given; false with the reason when it is no regular file or a
// read fails.
bool ReadThrough(const fs::path& path, std::string* reason, std::string* kept) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return Refuse(reason, "not found");
  if (ec) return Refuse(reason, ec.message());
  if (status.type() == fs::file_type::directory) return Refuse(reason, "is a folder, not a file");
  // A FIFO or a device would block or never end.
  if (status.type() != fs::file_type::regular) return Refuse(reason, "is not a regular file");
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return Refuse(reason, std::strerror(errno));
  if (kept != nullptr) {
    kept->clear();
    // Room for the size the file has now, made once: a catalog or a registry
    // is megabytes, which growing piece by piece would copy over and over.
    struct stat opened {};
    if (::fstat(fileno(file.get()), &opened) == 0 && opened.st_size > 0) {
      kept->reserve(static_cast<size_t>(opened.st_size));
    }
  }
  char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (kept != nullptr) kept->append(buffer, got);
  }
  if (std::ferror(file.get())) return Refuse(reason, errno != 0 ? std::strerror(errno) : "read error");
  return true;
}

}  // namespace

bool ReadHostFile(const fs::path& path, std::string& bytes, std::string* reason) {
  return ReadThrough(path, reason, &bytes);
}

bool HostFileReadable(const fs::path& path, std::string* reason) { return ReadThrough(path, reason, nullptr); }

}  // namespace quorvel::sim
