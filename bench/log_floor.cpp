/*
 * Records the lengths of the main log's writes, or reads them from a log or a list, and replays
 * them as bare file operations whose time can be set against the program's own logging.
 */
#include "log_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace quorvel::bench {

void WriteLengthRecorder::Written(const std::wstring& path, std::string_view bytes) {
  if (path == MainLogPath()) lengths.push_back(static_cast<uint32_t>(bytes.size()));
}

bool WriteAlone(const std::filesystem::path& file, const std::vector<uint32_t>& lengths) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write("\xFF\xFE", 2);
    if (!out) return false;
  }
  // max_element has no element to return for an empty list, so that case is handled apart. The
  // longest length sizes one buffer that every write takes its bytes from.
  const uint32_t longest = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
  const std::string text(longest, 'x');
  bool written = true;
  for (const uint32_t length : lengths) {
    const int fd = ::open(file.c_str(), O_RDWR);
    if (fd < 0) return false;
    char mark[2];
    // A failed step skips the rest of this append, and written stands last so that an earlier
    // failure sticks while later appends are still made.
    written = ::read(fd, mark, 2) == 2 && ::lseek(fd, 0, SEEK_END) >= 0 &&
              ::write(fd, text.data(), length) == static_cast<ssize_t>(length) && written;
    ::close(fd);
  }
  return written;
}

std::vector<uint32_t> LineLengthsOfLog(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<uint32_t> lengths;
  size_t start = bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0 ? 2 : 0;
  // Steps by whole UTF-16 units. For the mark, "A", CR, LF, the match is at byte 4 and the length
  // 4 + 4 - 2 = 6; text after the last CR LF is not counted.
  for (size_t i = start; i + 3 < bytes.size(); i += 2) {
    if (bytes.compare(i, 4, std::string("\r\0\n\0", 4)) != 0) continue;
    lengths.push_back(static_cast<uint32_t>(i + 4 - start));
    start = i + 4;
    i += 2;
  }
  return lengths;
}

std::vector<uint32_t> RecordedWriteLengths(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<uint32_t> lengths;
  std::string line;
  while (std::getline(in, line)) {
    // Nine digits at most keep the value within uint32_t, and one bad line discards the whole
    // list.
    if (line.empty() || line.size() > 9 || line.find_first_not_of("0123456789") != std::string::npos) return {};
    lengths.push_back(static_cast<uint32_t>(std::stoul(line)));
  }
  return lengths;
}

}  // namespace quorvel::bench
