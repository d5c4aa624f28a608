/*
 * Tells whether a run added to its main log by comparing the file's size before and after. The
 * object must be made before the run and Problem asked after it; both use the host path found at
 * construction. WriteRecordedAppends is separate and writes a list of lengths as text.
 */
#include "main_log_check.h"

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace quorvel::sim_tool {

MainLogCheck::MainLogCheck(sim::SimFileSystem& files)
    : host_(files.HostPath(L"C:\\Windows\\MvCDProc.log").value_or(fs::path())) {
  std::error_code ec;
  // With no log yet the size stays 0, so a first byte already counts as growth.
  if (fs::is_regular_file(host_, ec)) sizeBefore_ = fs::file_size(host_, ec);
}

std::string MainLogCheck::Problem() const {
  std::error_code ec;
  const fs::file_type type = fs::status(host_, ec).type();
  if (type == fs::file_type::directory) return "a folder has its name";
  if (type != fs::file_type::regular) return "it is not a file the program can write (a device or a broken link)";
  if (fs::file_size(host_, ec) > sizeBefore_) return std::string();
  char mark[2] = {0, 0};
  std::ifstream(host_, std::ios::binary).read(mark, 2);
  if (sizeBefore_ >= 2 && (mark[0] != '\xFF' || mark[1] != '\xFE')) {
    return "it does not begin with the UTF-16 mark FF FE, and the program writes no line into such a file";
  }
  return "nothing could be appended to it (a full disk or no write permission)";
}

bool WriteRecordedAppends(const fs::path& file, const std::vector<uint32_t>& lengths) {
  FILE* out = std::fopen(file.c_str(), "w");
  if (out == nullptr) return false;
  bool written = true;
  for (const uint32_t length : lengths) written = std::fprintf(out, "%u\n", length) > 0 && written;
  // fclose writes out what is still buffered and can be the first to fail, and it stands first so
  // that the file is closed even after a failed line.
  return std::fclose(out) == 0 && written;
}

}  // namespace quorvel::sim_tool
