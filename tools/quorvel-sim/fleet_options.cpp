/*
 * Turns the words of the fleet and fleet merge commands into FleetOptions. ParseFleetOptions walks
 * the words once, handing values that need more than a copy to ParsePositive, ParseShard and
 * TakeMatrixWords, and then checks the options against each other. Those last checks come after
 * the loop because the options may stand in any order. A refusal goes through Fail, which prints
 * the message and returns false, so that a caller can return its result directly; options may be
 * partly filled by then.
 */
#include "fleet_options.h"

#include <cstdio>

namespace quorvel::sim_tool {
namespace {

bool Fail(bool merge, const std::string& message) {
  std::fprintf(stderr, "quorvel-sim fleet%s: %s\n", merge ? " merge" : "", message.c_str());
  return false;
}

// Six digits at most keep std::stoi from throwing or overflowing. "0" is stored but refused, "007"
// gives 7, and a sign or a space is refused.
bool ParsePositive(const std::string& text, int& value) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value > 0;
}

// Splits at the first slash: "2/5" gives index 2 and count 5, "6/5" fails the last comparison, and
// "1/2/3" fails because "2/3" is not all digits.
bool ParseShard(const std::string& text, FleetOptions& options) {
  const size_t slash = text.find('/');
  return slash != std::string::npos && ParsePositive(text.substr(0, slash), options.shardIndex) &&
         ParsePositive(text.substr(slash + 1), options.shardCount) && options.shardIndex <= options.shardCount;
}

bool IsMatrixWord(const std::string& word) { return word.rfind("--", 0) != 0 && word.find('=') != std::string::npos; }

// "--matrix base=X model=A,B" as separate words, or the base and axes in one word.
void TakeMatrixWords(const std::string& first, const std::vector<std::string>& args, size_t& i,
                     std::vector<std::string>& words) {
  // Leaves i on the last word taken, so the caller's ++i moves on to the next option. Runs of
  // spaces in first give empty words, which are dropped.
  size_t start = 0;
  while (start < first.size()) {
    const size_t end = first.find(' ', start);
    const std::string word = first.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!word.empty()) words.push_back(word);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  while (i + 1 < args.size() && IsMatrixWord(args[i + 1])) words.push_back(args[++i]);
}

}  // namespace

bool ParseFleetOptions(const std::vector<std::string>& args, bool merge, FleetOptions& options) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (name == "--install" && !merge) {
      options.install = true;
      continue;
    }
    if (name.rfind("--", 0) != 0) {
      if (!merge) return Fail(merge, "unexpected word " + name);
      options.mergeFiles.emplace_back(name);
      continue;
    }
    // --install under merge gets here too and is refused as unknown, like the other options that
    // merge does not have.
    const bool known = name == "--format" || name == "--out" ||
                       (!merge && (name == "--medium" || name == "--machines" || name == "--matrix" ||
                                   name == "--baseline" || name == "--jobs" || name == "--shard" || name == "--root"));
    if (!known) return Fail(merge, "unknown option " + name);
    if (i + 1 >= args.size()) return Fail(merge, name + " needs a value");
    const std::string& value = args[++i];
    if (name == "--format") {
      if (value != "text" && value != "markdown" && value != "html" && value != "csv" && value != "json") {
        return Fail(merge, "--format is one of text, markdown, html, csv, json, not " + value);
      }
      options.format = value;
    } else if (name == "--out") {
      options.out = value;
    } else if (name == "--medium") {
      options.medium = value;
    } else if (name == "--machines") {
      options.machines = value;
    } else if (name == "--matrix") {
      TakeMatrixWords(value, args, i, options.matrix);
    } else if (name == "--baseline") {
      options.baseline = value;
    } else if (name == "--root") {
      options.root = value;
    } else if (name == "--jobs") {
      if (!ParsePositive(value, options.jobs)) return Fail(merge, "--jobs needs a number above 0, not " + value);
    } else if (name == "--shard") {
      if (!ParseShard(value, options)) return Fail(merge, "--shard is I/N with 1 <= I <= N, not " + value);
    }
  }
  if (merge) {
    if (options.mergeFiles.empty()) return Fail(merge, "name the JSON reports of the shares to merge");
    return true;
  }
  if (options.medium.empty()) return Fail(merge, "--medium DIR is required");
  // Equal means both given or both absent, and either way it is unclear which machines to run.
  if (options.machines.empty() == options.matrix.empty()) {
    return Fail(merge, "give either --machines DIR or --matrix AXES");
  }
  std::error_code ec;
  // Folders that were not given are empty and skipped. With ec, a path that cannot be examined
  // counts as not a folder instead of throwing.
  for (const auto& [what, folder] : {std::pair<const char*, std::filesystem::path>{"medium", options.medium},
                                     {"baseline medium", options.baseline}, {"machines folder", options.machines}}) {
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      return Fail(merge, std::string(what) + " " + folder.string() + " is not a folder");
    }
  }
  return true;
}

}  // namespace quorvel::sim_tool
