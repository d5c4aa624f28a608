// The floor under the program's logging: the same number of writes of the
// same lengths, each one open, read of the byte-order mark, seek to the end,
// append and close, and nothing else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "log/log.h"

namespace quorvel::bench {

// Drops every write.
class DroppedWrites final : public LogDiversion {
 public:
  void Written(const std::wstring&, std::string_view) override {}
};

// Keeps the length of every write meant for the main log and drops the bytes.
class WriteLengthRecorder final : public LogDiversion {
 public:
  void Written(const std::wstring& path, std::string_view bytes) override;
  std::vector<uint32_t> lengths;
};

// Makes file hold only the byte-order mark, then appends one write of each
// length to it. False when the file cannot be written.
bool WriteAlone(const std::filesystem::path& file, const std::vector<uint32_t>& lengths);

// The byte length of every line (ending in CR LF) of a UTF-16 log file; empty
// when it cannot be read.
std::vector<uint32_t> LineLengthsOfLog(const std::filesystem::path& file);

// The lengths in a file of one decimal length a line, as quorvel-sim evaluate
// --record-log-writes writes them; empty when it cannot be read or holds
// anything else.
std::vector<uint32_t> RecordedWriteLengths(const std::filesystem::path& file);

}  // namespace quorvel::bench
