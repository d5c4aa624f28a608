// The options of quorvel-sim fleet and fleet merge.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::sim_tool {

struct FleetOptions {
  std::filesystem::path medium, machines, baseline, out, root;
  std::vector<std::string> matrix;  // the words of --matrix
  bool install = false;
  int jobs = 0;                     // 0: one per core
  std::string format = "text";
  int shardIndex = 0, shardCount = 0;  // --shard I/N; 0/0 without
  std::vector<std::filesystem::path> mergeFiles;  // fleet merge FILE...
};

// False after a message on standard error.
bool ParseFleetOptions(const std::vector<std::string>& args, bool merge, FleetOptions& options);

}  // namespace quorvel::sim_tool
