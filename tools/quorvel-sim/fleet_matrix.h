// A fleet made from one machine profile and axes: every model, Windows, word
// size and language named, in every combination that exists (no 64-bit
// Windows 2000), each written as a profile of its own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::sim_tool {

struct MatrixAxes {
  std::filesystem::path base;
  // Each axis in the order given; an axis left out keeps the base's value.
  std::vector<std::string> models, oses, bits, langs;
  // The base's word size, which an OS axis without a bits axis keeps.
  bool baseIs64 = true;
};

// Words such as "base=FILE", "model=M-540,M-560", "os=xp,7", "bits=32,64",
// "lang=0409,0407". False with a message when a word or value is not understood.
bool ParseMatrixAxes(const std::vector<std::string>& words, MatrixAxes& axes, std::string& error);

// The Windows an OS axis may name, in the order docs/fleet.md lists them.
const std::vector<std::string>& MatrixOsNames();

struct MatrixMachine {
  std::string name;  // "M-540 7 64-bit 0409", with the axes given only
  std::map<std::string, std::string> axes;  // "model", "os", "bits", "lang" as given
  // The profile keys the axes set: [OS] keys (in order) and the board's product.
  std::vector<std::pair<std::string, std::string>> osKeys;
  std::string product;  // empty: the base's
};

// Every combination that exists, models outermost, languages innermost.
std::vector<MatrixMachine> ExpandMatrix(const MatrixAxes& axes);

// The base profile's text with the machine's keys in place of the base's:
// the [OS] keys and [Board] Product the axes set, every other line as it was,
// and the .reg files the base names relative to its folder named by their
// full path, so that the new profile may live elsewhere.
std::wstring MatrixProfileText(const std::wstring& baseText, const std::filesystem::path& baseFolder,
                               const MatrixMachine& machine);

}  // namespace quorvel::sim_tool
